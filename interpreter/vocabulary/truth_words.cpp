/*
 * Converts between C++ booleans and the truth words of the language, leaving all spelling to the
 * symbols and keyword texts of the primitive names.
 */
#include "interpreter/vocabulary/truth_words.h"

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"

namespace kestrando {

TValue TruthWord(bool value)
{
    const TValue symbol = SymbolOfCode(value ? CodeOf(TPrimitiveCode::True) : CodeOf(TPrimitiveCode::False),
                                       NameLanguage == SecondLanguage ? SelectSecondLanguage : 0);
    if (symbol != Nil)
        return Symbol(symbol).Name;
    // Reached when the code has no symbol under that selector; this fallback is English whatever
    // NameLanguage says.
    return MakeWord(value ? "true" : "false");
}

bool ReadTruthWord(TValue value, bool& result)
{
    // 0 is a valid answer meaning false, so the test is for >= 0; -1 goes on to the keyword
    // comparisons.
    if (const int known = TruthOfKeywordName(value); known >= 0) {
        result = known == 1;
        return true;
    }
    if (IsKeyword(value, CodeOf(TPrimitiveCode::True))) {
        result = true;
        return true;
    }
    if (IsKeyword(value, CodeOf(TPrimitiveCode::False))) {
        result = false;
        return true;
    }
    SetError(NotTrueOrFalse, value);
    result = false;
    return false;
}

}  // namespace kestrando
