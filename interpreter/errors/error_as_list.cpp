/*
 * Turns the last error into a list: a user error hands over its own message, while other codes
 * have their template cut at blanks. The words are then joined from last to first, because Cons
 * adds at the front.
 */
#include "interpreter/errors/error_as_list.h"

#include <string_view>
#include <vector>

#include "interpreter/errors/error_context.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "texts/error_texts.h"

namespace kestrando {

TValue ErrorAsList()
{
    if (LastErrorCode == UserErrorCode) {
        const TValue message = UserErrorMessage;
        // Handed over once; a second call for the same error would return nil.
        UserErrorMessage = Nil;
        return message;
    }
    TErrorText texts;
    LookupErrorMessage(texts, LastErrorCode);
    const std::string_view text = texts.Template ? texts.Template : "";
    if (!text.empty() && text.front() == '*')
        return EmptyList;

    std::vector<std::string_view> words;
    for (size_t start = 0; start <= text.size();) {
        const size_t blank = std::min(text.find(' ', start), text.size());
        // Blanks in a row give no empty word. At the end of the text, blank equals its size and
        // start moves past it, which ends the loop.
        if (blank > start)
            words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    LocalRoot result;
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        if (*it == "#h") {
            if (IsList(SavedErrorDatum)) {
                // With the datum [a b], "#h" adds a and b, "#H" adds [a b]; an empty datum adds
                // nothing for "#h".
                if (!IsEmptyList(SavedErrorDatum))
                    result = AppendCopy(SavedErrorDatum, result);
            } else {
                result = Cons(0, SavedErrorDatum, result);
            }
        } else if (*it == "#H") {
            result = Cons(0, SavedErrorDatum, result);
        } else if (*it == "#p") {
            LocalRoot word = MakeWord(ErrorText);
            result = Cons(0, word, result);
        } else {
            LocalRoot word = MakeWord(*it);
            result = Cons(0, word, result);
        }
    }
    return NilToEmptyList(result);
}

}  // namespace kestrando
