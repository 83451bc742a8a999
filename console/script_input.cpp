/*
 * Feeds the console from a script held as a queue of lines, loaded on first use and shortened as
 * it is worked through. Both entry points first run the directives at the front of the queue;
 * FeedScriptLine then types one plain line. They do nothing without a script or a console window,
 * while a directive runs, or while input waits.
 */
#include "console/script_input.h"

#include "console/console_window.h"
#include "interpreter/base/exit_procedures.h"
#include "platform/code_page.h"
#include "windows/script_directives.h"

#include <QFile>
#include <QString>

#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

namespace kestrando {

namespace {

std::optional<std::deque<std::string>> LoadScript()
{
    const char* name = std::getenv("KESTRANDO_SCRIPT");
    // No name means no script at all, while a file that cannot be opened gives an empty script,
    // which ends the program at the first feed.
    if (!name || !*name)
        return std::nullopt;
    std::deque<std::string> lines;
    QFile file(QString::fromLocal8Bit(name));
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList all = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (QString line : all) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            lines.push_back(QStringToCodePage(line));
        }
        // A newline at the end of the file leaves one empty piece after the split, which is not a
        // line of the script.
        if (!lines.empty() && lines.back().empty())
            lines.pop_back();
    }
    return lines;
}

std::optional<std::deque<std::string>>& Script()
{
    static std::optional<std::deque<std::string>> script = LoadScript();
    return script;
}

// True while directives run: a directive that pumps must not start the next ones itself.
bool RunningDirectives = false;

// Runs the directives that come next; false when typed input waits meanwhile.
bool RunDirectives(std::deque<std::string>& script)
{
    RunningDirectives = true;
    const auto done = [](bool result) {
        RunningDirectives = false;
        return result;
    };
    while (!script.empty() && IsScriptDirective(script.front())) {
        const std::string directive = CodePageToUtf8(script.front());
        script.pop_front();
        RunScriptDirective(directive);
        // The directive may have closed the console window or left input for it, so both are
        // tested after each one.
        if (!ConsoleWindowPtr || ConsoleWindowPtr->InputWaiting())
            return done(false);
    }
    return done(true);
}

}  // namespace

void FeedScriptDirectives()
{
    auto& script = Script();
    if (!script || RunningDirectives || !ConsoleWindowPtr || ConsoleWindowPtr->InputWaiting())
        return;
    if (RunDirectives(*script) && script->empty())
        EndProgram(0);
}

void FeedScriptLine()
{
    auto& script = Script();
    if (!script || RunningDirectives || !ConsoleWindowPtr || ConsoleWindowPtr->InputWaiting())
        return;
    // A directive's own keys are read before the next line is typed.
    if (!RunDirectives(*script))
        return;
    if (script->empty())
        EndProgram(0);
    ConsoleWindowPtr->TypeText(script->front() + '\r');
    script->pop_front();
}

}  // namespace kestrando
