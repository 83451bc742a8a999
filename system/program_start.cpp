/*
 * Pops the inputs of runprogram, turns the command into text and launches it detached, so Logo
 * does not wait for the program to end.
 */
#include "system/program_start.h"

#include <QProcess>
#include <QStringList>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/output/command_text.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "platform/code_page.h"

namespace kestrando {

namespace {

constexpr int32_t Started = 33;
constexpr int32_t NotFound = 2;
constexpr int32_t LastShowMode = 4;

// Quotes keep blanks inside one argument: edit "a b.txt" yields the program edit and the single
// argument a b.txt. Blank text has no program and counts as not started.
bool StartProgram(const std::string& commandLine)
{
    QStringList words = QProcess::splitCommand(CodePageToQString(commandLine));
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    return QProcess::startDetached(program, words);
}

}  // namespace

TValue runprogram(uint16_t, uint8_t count)
{
    // A wrong count still pops every input, leaving the value stack level.
    if (CheckInputCount(count, 1, 2)) {
        for (unsigned n = 0; n < count; ++n)
            PopValue();
        return Nil;
    }
    // The window of the program started is its own to show.
    if (count == 2)
        PopIntegerInRange(0, LastShowMode);
    // The error check waits until the command is popped too, so a bad show mode leaves nothing
    // behind.
    LocalRoot command = PopValue();
    if (ErrorCode != 0)
        return Nil;
    if (IsArray(command)) {
        SetError(NotAllowedValue, command);
        return Nil;
    }
    const std::string text = DatumToCommandText(command);
    if (ErrorCode != 0)
        return Nil;
    return LongintToAtom(StartProgram(text) ? Started : NotFound);
}

}  // namespace kestrando
