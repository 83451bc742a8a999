/*
 * Shows fatal messages on standard error and, once ShowFatalErrorBox is set, in the error box too.
 * InstallInternalErrorText routes InternalError through here, while FatalStartupError shows its
 * text and leaves through EndProgram, so the exit procedures run.
 */
#include "interpreter/base/fatal_error_messages.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "interpreter/base/exit_procedures.h"
#include "interpreter/base/fatal_errors.h"
#include "texts/ui_strings.h"

namespace kestrando {

void (*ShowFatalErrorBox)(const std::string& text) = nullptr;
uint16_t SavedProtectCount = 0;

namespace {

constexpr uint16_t InternalErrorMessage = 62;
constexpr uint16_t StartupErrorMessage = 61;
constexpr size_t InternalErrorTextLimit = 31;

void Show(const std::string& text)
{
    // Written and flushed first, so the text is out before the box can block.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (ShowFatalErrorBox)
        ShowFatalErrorBox(text);
}

void ShowInternalError(uint16_t code) { Show(InternalErrorText(code)); }

}  // namespace

std::string InternalErrorText(uint16_t code)
{
    const std::string_view format = MessageString(InternalErrorMessage);
    std::string text;
    const size_t mark = format.find("%d");
    if (mark == std::string_view::npos) {
        text = std::string(format) + " " + std::to_string(code);
    } else {
        // Replaces the first mark alone: "Error %d!" with code 7 becomes "Error 7!". A text
        // without a mark gets the code after a blank.
        text = std::string(format.substr(0, mark)) + std::to_string(code) + std::string(format.substr(mark + 2));
    }
    if (text.size() > InternalErrorTextLimit)
        text.resize(InternalErrorTextLimit);
    return text;
}

void InstallInternalErrorText() { InternalErrorDisplay = ShowInternalError; }

void FatalStartupError()
{
    Show(std::string(MessageString(StartupErrorMessage)));
    EndProgram(99);
}

}  // namespace kestrando
