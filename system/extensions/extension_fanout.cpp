/*
 * Passes requests of the interpreter and the windows on to the loaded modules, in the order of
 * Extensions. Names and menus go to each module; the language test stops at the first refusal, and
 * the other requests stop at the first module that claims them. Each call into a module goes
 * through CallModule. InstallExtensionFanOut puts the internal functions into the hooks, while the
 * menu, message and chooser functions can also be called directly.
 */
#include "system/extensions/extension_fanout.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "choosers/chooser_request.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "system/extensions/extension_modules.h"
#include "system/extensions/extension_services.h"
#include "texts/error_texts.h"

namespace kestrando {

namespace {

void AddNames()
{
    for (const TExtensionRecord& record : Extensions)
        CallModule([&] {
            record.InitTable(AddNamesService);
            // The module's entry gives no result that is used here; the 0 is there for CallModule
            // to hand back.
            return 0;
        });
}

void AddSecondLanguageNames()
{
    for (const TExtensionRecord& record : Extensions)
        CallModule([&] {
            record.InitTableSecond(AddNamesService);
            return 0;
        });
}

// One module that refuses is enough to fail the test, and later modules are then not asked. With
// no modules loaded the answer is true.
bool TestSecondLanguage()
{
    for (const TExtensionRecord& record : Extensions) {
        if (!CallModule([&] { return record.InitTableTest(TestNamesService); }))
            return false;
    }
    return true;
}

bool SayError(uint8_t dialogs, uint8_t target, void* owner, uint16_t code, uint8_t kind, uint16_t topic)
{
    for (const TExtensionRecord& record : Extensions) {
        // SAYERROR is an optional export, so its pointer is tested before the call. The owner
        // fills two arguments of the module's interface.
        if (record.SayError &&
            CallModule([&] { return record.SayError(dialogs, target, owner, owner, code, kind, topic); }))
            return true;
    }
    return false;
}

bool ErrorRecord(TErrorText& texts, uint16_t code)
{
    for (const TExtensionRecord& record : Extensions) {
        // Each module gets a fresh copy of the current texts. The copy goes back only when the
        // module answers true, so one that writes into it and then declines changes nothing for
        // the next.
        LogoErrorText answer{texts.Template, texts.Detail};
        if (record.GetErrorRecord && CallModule([&] { return record.GetErrorRecord(&answer, code); })) {
            texts = {answer.Template, answer.Detail};
            return true;
        }
    }
    return false;
}

bool ErrorTitle(const char*& title, uint8_t kind)
{
    for (const TExtensionRecord& record : Extensions) {
        if (record.GetErrorTitle && CallModule([&] { return record.GetErrorTitle(&title, kind); }))
            return true;
    }
    return false;
}

std::optional<uint16_t> FindLine(const TErrorLineQuery& query)
{
    for (const TExtensionRecord& record : Extensions) {
        if (!record.FindLine)
            continue;
        // The separate flag tells a found line from none, because the returned number, 0 included,
        // cannot do so by itself.
        uint8_t found = 0;
        const uint16_t answer = CallModule([&] {
            return record.FindLine(query.WhileReadingItem, query.PreviousClass, query.Frames, query.Lines,
                                   query.CurrentCell, query.LastCell, 0, &found);
        });
        if (found)
            return answer;
    }
    // Reached when no module set found; the empty optional leaves the search to the caller.
    return std::nullopt;
}

}  // namespace

void ExtensionsInitMenu(const LogoMenuApi& menu)
{
    for (const TExtensionRecord& record : Extensions)
        CallModule([&] {
            record.InitMenu(&menu);
            return 0;
        });
}

bool ExtensionsReactMessage(LogoCommandMessage& message)
{
    for (const TExtensionRecord& record : Extensions) {
        if (CallModule([&] { return record.ReactMessage(&message); }))
            return true;
    }
    return false;
}

uint8_t ExtensionsChooser(LogoHandle window, uint16_t code, LogoString& text, const uint8_t (&flags)[5],
                          LogoValue datum, bool& answered)
{
    answered = false;
    for (const TExtensionRecord& record : Extensions) {
        // Reset for each module, so that a claim can only come from the one just asked.
        uint8_t moduleAnswered = 0;
        const uint8_t result = CallModule([&] {
            // A module with NEWCHOOSERS gets the datum as well; CHOOSERS has no argument for it.
            return record.NewChoosers ? record.NewChoosers(window, code, &text, flags[0], flags[1], flags[2], flags[3],
                                                           flags[4], datum, &moduleAnswered)
                                      : record.Choosers(window, code, &text, flags[0], flags[1], flags[2], flags[3],
                                                        flags[4], &moduleAnswered);
        });
        if (moduleAnswered) {
            answered = true;
            return result;
        }
    }
    // With answered still false, this 0 means that no module took the request, not that a chooser
    // was cancelled.
    return 0;
}

namespace {

// A chooser request as the modules take it: the text counted, the flags as bytes.
bool ChooseInModules(QWidget* parent, uint16_t code, std::string& text, const TChooserFlags& flags, TValue datum,
                     bool& result)
{
    LogoString counted{};
    // The first byte holds the length, so at most 255 bytes fit: a text of 300 bytes is passed as
    // a count of 255 and its first 255 bytes.
    const size_t n = std::min<size_t>(text.size(), 255);
    counted[0] = static_cast<unsigned char>(n);
    std::memcpy(counted + 1, text.data(), n);
    const uint8_t bytes[5] = {flags.OfferCommandList, flags.AppendReturn, flags.RunAllowed, flags.InsertAllowed,
                              flags.Restricted};
    bool answered = false;
    result = ExtensionsChooser(parent, code, counted, bytes, datum, answered) != 0;
    // The modules edit the counted copy. The caller's text is replaced only when one of them
    // answered, so an unclaimed request keeps the full text even where the copy was cut.
    if (answered)
        text.assign(reinterpret_cast<const char*>(counted + 1), counted[0]);
    return answered;
}

}  // namespace

void InstallExtensionFanOut()
{
    ExtensionsChooserHook = ChooseInModules;
    PrimitiveNameHooks.ExtensionsAddNames = AddNames;
    PrimitiveNameHooks.ExtensionsAddSecondLanguageNames = AddSecondLanguageNames;
    PrimitiveNameHooks.ExtensionsTestSecondLanguage = TestSecondLanguage;
    ErrorReportHooks.ExtensionsSayError = SayError;
    ExtensionsFindLine = FindLine;
    // The hooks above are plain assignments and can be repeated, but these two lists grow. The
    // static initializer runs once, so a second install does not add the answerers twice.
    static const bool answerersAdded = [] {
        ErrorRecordAnswerers.emplace_back(ErrorRecord);
        ErrorTitleAnswerers.emplace_back(ErrorTitle);
        return true;
    }();
    (void)answerersAdded;
}

}  // namespace kestrando
