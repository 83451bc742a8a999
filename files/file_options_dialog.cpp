/*
 * Provides two dialogs that edit a TFileDialogOptions record, one for parts and modes and one for
 * the description, and derives a reduced record for source files. Both dialogs keep a reference to
 * the caller's record, so it has to outlive them; SetupWindow copies the record into the controls
 * and CanClose copies the controls back. Box k stands for bit k of Parts or Modes, the everything
 * box being bit 0 of Parts. While the dialog is open, EverythingToggled and PartToggled keep the
 * everything box in step with the part boxes.
 */
#include "files/file_options_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <array>

#include "files/file_dialog_help.h"
#include "files/project/project_preview.h"
#include "native/ascii_case.h"
#include "native/code_page_case.h"
#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr int PartCount = 5;
constexpr int ModeCount = 4;
constexpr uint16_t InfoCaptionText = 144;
constexpr uint16_t OpenHelpTopic = 578;
constexpr uint16_t SaveHelpTopic = 579;

// The part boxes both option dialogs start with, the dialog's own controls, then OK, Cancel and
// Help.
template <std::size_t N>
constexpr std::array<TControlTemplate, 10 + N> WithPartControls(const std::array<TControlTemplate, N>& own)
{
    // Ten entries are common to both dialogs: seven for the parts in front and three buttons at
    // the end. With N = 4 the dialog's own controls fill slots 7 to 10 and the buttons 11 to 13.
    std::array<TControlTemplate, 10 + N> controls = {{
        {EverythingBox, ControlKind::CheckBox, 57, 6, 6, 100, 10},
        {1103, ControlKind::GroupBox, 58, 6, 18, 100, 66},
        {FirstPartBox, ControlKind::CheckBox, 59, 12, 28, 90, 10},
        {FirstPartBox + 1, ControlKind::CheckBox, 60, 12, 39, 90, 10},
        {FirstPartBox + 2, ControlKind::CheckBox, 61, 12, 50, 90, 10},
        {FirstPartBox + 3, ControlKind::CheckBox, 62, 12, 61, 90, 10},
        {FirstPartBox + 4, ControlKind::CheckBox, 63, 12, 72, 90, 10},
    }};
    for (std::size_t i = 0; i < N; ++i)
        controls[7 + i] = own[i];
    controls[7 + N] = {IDOK, ControlKind::DefaultButton, 1, 210, 6, 56, 14};
    controls[8 + N] = {IDCANCEL, ControlKind::Button, 2, 210, 24, 56, 14};
    controls[9 + N] = {FileDialogHelpButton, ControlKind::Button, 5, 210, 42, 56, 14};
    return controls;
}

constexpr auto OpenControls = WithPartControls<4>({{
    {FirstModeBox, ControlKind::CheckBox, 78, 112, 6, 90, 10},
    {FirstModeBox + 1, ControlKind::CheckBox, 79, 112, 18, 90, 10},
    {FirstModeBox + 2, ControlKind::CheckBox, 80, 112, 30, 90, 10},
    {FirstModeBox + 3, ControlKind::CheckBox, 165, 112, 42, 90, 10},
}});
constexpr TDialogTemplate OpenTemplate = {77, 30, 30, 271, 92, OpenControls};

constexpr auto SaveControls = WithPartControls<7>({{
    {FirstModeBox, ControlKind::CheckBox, 82, 112, 6, 90, 10},
    {FirstModeBox + 1, ControlKind::CheckBox, 83, 112, 18, 90, 10},
    {FirstModeBox + 2, ControlKind::CheckBox, 84, 112, 30, 90, 10},
    {1104, ControlKind::Static, 85, 6, 92, 50, 9},
    {TitleEdit, ControlKind::Edit, 0, 58, 90, 146, 12},
    {1105, ControlKind::Static, 11, 6, 106, 50, 9},
    {ShortTextEdit, ControlKind::Edit, 0, 58, 104, 60, 12},
}});
constexpr TDialogTemplate SaveTemplate = {81, 30, 30, 271, 122, SaveControls};

constexpr std::array<TControlTemplate, 5> InfoControls = {{
    {InfoName, ControlKind::Static, 0, 6, 6, 200, 9},
    {InfoFileLine, ControlKind::Static, 0, 6, 17, 200, 9},
    {InfoDescription, ControlKind::MultiLineEdit, 0, 6, 30, 200, 60},
    {IDOK, ControlKind::DefaultButton, 1, 210, 6, 56, 14},
    {IDCANCEL, ControlKind::Button, 2, 210, 24, 56, 14},
}};
constexpr TDialogTemplate InfoTemplate = {0, 30, 30, 271, 96, InfoControls};

QCheckBox* Box(const QWidget& dialog, int id) { return qobject_cast<QCheckBox*>(DialogControl(dialog, id)); }

QLineEdit* Edit(const QWidget& dialog, int id) { return qobject_cast<QLineEdit*>(DialogControl(dialog, id)); }

bool EveryPartChecked(const QWidget& dialog)
{
    // Boxes hidden by SetupWindow do not count. isVisibleTo tells whether a box would show
    // together with the dialog, so the answer is also right before the dialog is on screen.
    for (int k = 0; k < PartCount; ++k)
        if (const QCheckBox* box = Box(dialog, FirstPartBox + k); box && box->isVisibleTo(&dialog) && !box->isChecked())
            return false;
    return true;
}

// The name without folder and extension, its first letter upper-cased.
std::string ShownName(const std::string& name)
{
    // "work\demo.lgp" gives "Demo". Without a "\" rfind gives npos, and adding 1 wraps to 0, so
    // the whole name is taken; without a "." the second cut likewise keeps everything.
    std::string shown = name.substr(name.rfind('\\') + 1);
    shown = shown.substr(0, shown.rfind('.'));
    if (!shown.empty())
        shown[0] = char(UpCaseChar(uint8_t(shown[0])));
    return shown;
}

}  // namespace

TFileDialogOptions SourceFileOptions(const TFileDialogOptions& caller)
{
    TFileDialogOptions copy;
    copy.Parts = PartProcedures | PartVariables | PartPropertyLists;
    copy.PartBoxes = 6;
    copy.ModeBoxes = 3;
    copy.DisabledParts = PartEverything | PartPicture | PartTurtles;
    // 7 greys bury, merge and run startup, the three boxes shown. If the caller leaves bury
    // enabled, 6 greys only the other two and the caller's bury setting is carried over; otherwise
    // no mode is set.
    copy.DisabledModes = 7;
    if (!(caller.DisabledModes & ModeBury)) {
        copy.DisabledModes = 6;
        copy.Modes = caller.Modes & ModeBury;
    }
    return copy;
}

TFileOptionsDialog::TFileOptionsDialog(QWidget* parent, TFileDialogOptions& options, bool save)
    : TLogoDialog(parent, save ? SaveTemplate : OpenTemplate), options_(options), save_(save)
{
}

void TFileOptionsDialog::SetupWindow()
{
    // The everything bit checks all the part boxes, whatever their own bits say.
    const bool everything = options_.Parts & PartEverything;
    for (int k = 0; k <= PartCount; ++k) {
        // For k = 2 this is box 106, which stands for 1 << 2 = 4, PartProcedures.
        QCheckBox* box = Box(*this, k == 0 ? EverythingBox : FirstPartBox + k - 1);
        // The count includes the everything box, so 6 shows it and all five parts.
        box->setVisible(k < options_.PartBoxes);
        box->setChecked(everything || (options_.Parts >> k & 1));
        box->setEnabled(!(options_.DisabledParts >> k & 1));
    }
    for (int k = 0; k < ModeCount; ++k) {
        QCheckBox* box = Box(*this, FirstModeBox + k);
        // The save template has only three mode boxes, so the fourth is not found there.
        if (!box)
            continue;
        box->setVisible(k < options_.ModeBoxes);
        box->setChecked(options_.Modes >> k & 1);
        box->setEnabled(!(options_.DisabledModes >> k & 1));
    }
    // Connected only after the boxes have their first state, so that setting them above does not
    // run the two handlers.
    connect(Box(*this, EverythingBox), &QCheckBox::toggled, this, &TFileOptionsDialog::EverythingToggled);
    for (int k = 0; k < PartCount; ++k)
        connect(Box(*this, FirstPartBox + k), &QCheckBox::toggled, this, &TFileOptionsDialog::PartToggled);
    if (save_) {
        // This limits what can be typed; CanClose cuts once more after the conversion to the code
        // page.
        Edit(*this, TitleEdit)->setMaxLength(int(TitleLimit));
        Edit(*this, TitleEdit)->setText(CodePageToQString(options_.Title.value_or("")));
        Edit(*this, ShortTextEdit)->setMaxLength(int(ShortTextLimit));
        Edit(*this, ShortTextEdit)->setText(CodePageToQString(options_.ShortText.value_or("")));
    }
}

void TFileOptionsDialog::Command(int id)
{
    // Help is handled here and does not reach the base class.
    if (id == FileDialogHelpButton)
        AskFileDialogHelp(save_ ? SaveHelpTopic : OpenHelpTopic);
    else
        TLogoDialog::Command(id);
}

// Checking it checks every part; unchecking it is undone while every part is still checked.
void TFileOptionsDialog::EverythingToggled(bool checked)
{
    if (checked) {
        for (int k = 0; k < PartCount; ++k) {
            QCheckBox* box = Box(*this, FirstPartBox + k);
            // Without the blocker the first box checked would run PartToggled, which would uncheck
            // the everything box again because other parts are still unchecked.
            const QSignalBlocker quiet(box);
            box->setChecked(true);
        }
    } else if (EveryPartChecked(*this)) {
        // This runs EverythingToggled once more with true, which checks the parts with their
        // signals blocked and so ends there. When PartToggled has unchecked the everything box,
        // some visible part is unchecked and this branch is not taken.
        Box(*this, EverythingBox)->setChecked(true);
    }
}

// Unchecking a part unchecks the everything box; checking the last unchecked part checks it.
void TFileOptionsDialog::PartToggled() { Box(*this, EverythingBox)->setChecked(EveryPartChecked(*this)); }

bool TFileOptionsDialog::CanClose()
{
    // Hidden and greyed boxes are read like the others, so the state SetupWindow gave them goes
    // back into the record. Procedures and variables alone give 4 + 8 = 12.
    uint16_t parts = 0;
    for (int k = 0; k <= PartCount; ++k)
        if (Box(*this, k == 0 ? EverythingBox : FirstPartBox + k - 1)->isChecked())
            parts = uint16_t(parts | 1u << k);
    uint16_t modes = 0;
    // A mode that has no box in the template comes back as 0.
    for (int k = 0; k < ModeCount; ++k)
        if (const QCheckBox* box = Box(*this, FirstModeBox + k); box && box->isChecked())
            modes = uint16_t(modes | 1u << k);
    options_.Parts = parts;
    options_.Modes = modes;
    if (save_) {
        // Title and short text are present in the record after this, even when the fields are
        // empty.
        options_.Title = QStringToCodePage(Edit(*this, TitleEdit)->text()).substr(0, TitleLimit);
        options_.ShortText = QStringToCodePage(Edit(*this, ShortTextEdit)->text()).substr(0, ShortTextLimit);
    }
    return true;
}

TFileInfoDialog::TFileInfoDialog(QWidget* parent, TFileDialogOptions& options, std::string name, bool read)
    : TLogoDialog(parent, InfoTemplate), options_(options), name_(std::move(name)), read_(read)
{
}

void TFileInfoDialog::SetupWindow()
{
    std::string title = options_.Title.value_or("");
    std::string description = options_.Description.value_or("");
    std::string fileLine;
    // A failed read clears all three texts, so that the record's own title and description are not
    // shown for the named file.
    if (read_ && !ReadProjectInfo(name_, title, description, fileLine)) {
        title.clear();
        description.clear();
        fileLine.clear();
    }
    // Without a title the caption is the message text, " - " and the shortened file name.
    setWindowTitle(CodePageToQString(
        !title.empty() ? title : std::string(MessageText(InfoCaptionText)) + " - " + ShownName(name_)));
    SetWindowText(DialogControl(*this, InfoName), CodePageToQString(LowerAToZ(name_.substr(name_.rfind('\\') + 1))));
    SetWindowText(DialogControl(*this, InfoFileLine), CodePageToQString(fileLine));
    auto* text = qobject_cast<QPlainTextEdit*>(DialogControl(*this, InfoDescription));
    // The limit is applied to the code page text, before it is converted for display.
    text->setPlainText(CodePageToQString(description.substr(0, DescriptionLimit)));
    text->setReadOnly(read_);
}

bool TFileInfoDialog::CanClose()
{
    // In read mode the texts belong to the file on disk, so the record's description is left as it
    // was.
    if (!read_) {
        const auto* text = qobject_cast<QPlainTextEdit*>(DialogControl(*this, InfoDescription));
        options_.Description = QStringToCodePage(text->toPlainText()).substr(0, DescriptionLimit);
    }
    return true;
}

}  // namespace kestrando
