/*
 * Shows a help request as one line of text in a small window. Both public functions fill a message
 * text with the topic number or the word and pass it to ShowHelpText, which owns the single window
 * and reuses it while it is open.
 */
#include "shell/help_window.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/logo_windows.h"
#include "windows/yes_no_dialogs.h"

#include <string>

namespace kestrando {

namespace {

constexpr uint16_t HelpCaption = 5;
constexpr uint16_t HelpTopicText = 96;
constexpr uint16_t HelpWordText = 97;

void ShowHelpText(const QString& text)
{
    // Closing the window deletes it together with its child label, and QPointer then becomes null.
    // The next request sees this and builds both again instead of using a dead window.
    static QPointer<TLogoTopWindow> window;
    static QPointer<QLabel> label;
    if (!window) {
        window = new TLogoTopWindow(MainAppWindow());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(CodePageToQString(UiString(HelpCaption)).remove('&'));
        label = new QLabel(window);
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(label);
        window->setFixedSize(320, 80);
    }
    label->setText(text);
    window->show();
    window->raise();
}

}  // namespace

void ShowHelpTopicFor(uint32_t topic)
{
    ShowHelpText(CodePageToQString(FormatText(UiString(HelpTopicText), std::to_string(topic))));
}

void ShowHelpKeyword(std::string_view word)
{
    ShowHelpText(CodePageToQString(FormatText(UiString(HelpWordText), word)));
}

}  // namespace kestrando
