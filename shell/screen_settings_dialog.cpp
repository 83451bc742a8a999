/*
 * Lets the user edit the page size, layout flags, text rows and prompt in a dialog built from a
 * fixed control table. SetupWindow gathers the values now in force and puts them in the controls
 * through Show, which the defaults button uses as well. Nothing flows back until CanClose reads
 * the controls, checks the numbers and fills the settings object the caller passed in.
 */
#include "shell/screen_settings_dialog.h"

#include <QCheckBox>
#include <QLineEdit>

#include <array>
#include <optional>

#include "console/console_window.h"
#include "graphics/page_size.h"
#include "interpreter/reader/reader_input.h"
#include "platform/code_page.h"
#include "shell/help_window.h"
#include "windows/beep.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

// These ids tie the control table to the lookups in EditOf and BoxOf, so a number changed here
// must stay unique in the table.
constexpr int WidthEdit = 102;
constexpr int HeightEdit = 104;
constexpr int CentredBox = 105;
constexpr int ScrollableBox = 106;
constexpr int RowsEdit = 108;
constexpr int PromptEdit = 113;
constexpr int DefaultsButton = 111;
constexpr int HelpButton = 132;
constexpr uint16_t DefaultRows = 6;
constexpr uint32_t MainWindowHelpTopic = 521;

// The size must match the rows: an extra row does not compile, but a missing one leaves a
// zero-filled entry at the end.
constexpr std::array<TControlTemplate, 16> Controls = {{
    {109, ControlKind::GroupBox, 46, 6, 4, 150, 62},
    {101, ControlKind::Static, 64, 12, 18, 50, 10},
    {WidthEdit, ControlKind::Edit, 0, 64, 16, 40, 12},
    {103, ControlKind::Static, 65, 12, 32, 50, 10},
    {HeightEdit, ControlKind::Edit, 0, 64, 30, 40, 12},
    {CentredBox, ControlKind::CheckBox, 66, 12, 46, 60, 12},
    {ScrollableBox, ControlKind::CheckBox, 67, 80, 46, 70, 12},
    {110, ControlKind::GroupBox, 47, 6, 70, 150, 44},
    {107, ControlKind::Static, 68, 12, 84, 50, 10},
    {RowsEdit, ControlKind::Edit, 0, 64, 82, 40, 12},
    {112, ControlKind::Static, 69, 12, 98, 50, 10},
    {PromptEdit, ControlKind::Edit, 0, 64, 96, 60, 12},
    {IDOK, ControlKind::DefaultButton, 1, 164, 8, 50, 14},
    {IDCANCEL, ControlKind::Button, 2, 164, 26, 50, 14},
    {DefaultsButton, ControlKind::Button, 45, 164, 44, 50, 14},
    {HelpButton, ControlKind::Button, 5, 164, 62, 50, 14},
}};
constexpr TDialogTemplate GstsDialog = {44, 30, 30, 222, 120, Controls};

// The cast gives null when the id belongs to another kind of control, and the callers use the
// result untested, so pass ids of edits here and of check boxes to BoxOf.
QLineEdit* EditOf(const QWidget& dialog, int id) { return qobject_cast<QLineEdit*>(DialogControl(dialog, id)); }
QCheckBox* BoxOf(const QWidget& dialog, int id) { return qobject_cast<QCheckBox*>(DialogControl(dialog, id)); }

// An unsigned number, as the edit control reads it.
std::optional<uint32_t> NumberIn(const QWidget& dialog, int id)
{
    // Blank text, letters, a minus sign or a value above 4294967295 make the conversion fail,
    // which is how a real 0 is told apart from no number.
    bool ok = false;
    const uint32_t value = EditOf(dialog, id)->text().trimmed().toUInt(&ok);
    return ok ? std::optional<uint32_t>(value) : std::nullopt;
}

bool InPageRange(uint32_t side) { return side >= uint32_t(MinPageSide) && side <= uint32_t(MaxPageSide); }

}  // namespace

// The reference is kept and written in CanClose, so the caller's settings must outlive the dialog.
TScreenSettingsDialog::TScreenSettingsDialog(QWidget* parent, TScreenSettings& settings)
    : TLogoDialog(parent, GstsDialog), settings_(settings)
{
}

void TScreenSettingsDialog::Show(const TScreenSettings& settings)
{
    EditOf(*this, WidthEdit)->setText(QString::number(settings.PictureWidth));
    EditOf(*this, HeightEdit)->setText(QString::number(settings.PictureHeight));
    EditOf(*this, RowsEdit)->setText(QString::number(settings.TextRows));
    BoxOf(*this, CentredBox)->setChecked(settings.Centred);
    BoxOf(*this, ScrollableBox)->setChecked(settings.Scrollable);
    EditOf(*this, PromptEdit)->setText(CodePageToQString(settings.Prompt.substr(0, PromptLimit)));
}

void TScreenSettingsDialog::SetupWindow()
{
    // Set before Show fills the field, so the limit holds for typing as well as for the first
    // text.
    EditOf(*this, PromptEdit)->setMaxLength(PromptLimit);
    const TPageSize page = GetPictureSize();
    TScreenSettings current;
    current.PictureWidth = uint16_t(page.Width);
    current.PictureHeight = uint16_t(page.Height);
    current.Centred = page.Centred;
    current.Scrollable = page.Scrollable;
    // Without a text window there is nothing to measure, and the default of 6 rows is shown.
    current.TextRows = uint16_t(ConsoleWindowPtr ? ConsoleWindowPtr->GetVisibleRows() : DefaultRows);
    current.Prompt = Prompt;
    Show(current);
}

void TScreenSettingsDialog::Command(int id)
{
    if (id == DefaultsButton) {
        const TPageSize page = DefaultPictureSize();
        // The values go by position, in the order the members of TScreenSettings are declared.
        // This changes just the controls, so the user can still edit them before closing.
        Show({uint16_t(page.Width), uint16_t(page.Height), DefaultRows, page.Centred, page.Scrollable, "? "});
    } else if (id == HelpButton) {
        ShowHelpTopicFor(MainWindowHelpTopic);
    } else {
        TLogoDialog::Command(id);
    }
}

bool TScreenSettingsDialog::CanClose()
{
    settings_.Centred = BoxOf(*this, CentredBox)->isChecked();
    settings_.Scrollable = BoxOf(*this, ScrollableBox)->isChecked();
    // Each number is read only if the one before it was valid. A value in rows therefore proves
    // that width and height hold one too, which makes the dereferences in the test below valid.
    const std::optional<uint32_t> width = NumberIn(*this, WidthEdit);
    const std::optional<uint32_t> height = width ? NumberIn(*this, HeightEdit) : std::nullopt;
    const std::optional<uint32_t> rows = height ? NumberIn(*this, RowsEdit) : std::nullopt;
    if (!rows || !InPageRange(*width) || !InPageRange(*height)) {
        MessageBeep();
        return false;
    }
    settings_.PictureWidth = uint16_t(*width);
    settings_.PictureHeight = uint16_t(*height);
    // Clamped before narrowing: 70000 rows become 65535, where a bare cast would wrap to 4464.
    settings_.TextRows = uint16_t(std::min<uint32_t>(*rows, 0xFFFF));
    settings_.Prompt = QStringToCodePage(EditOf(*this, PromptEdit)->text()).substr(0, PromptLimit);
    return TLogoDialog::CanClose();
}

std::unique_ptr<TScreenSettingsDialog> CreateScreenSettingsDialog(QWidget* parent, TScreenSettings& settings)
{
    return std::make_unique<TScreenSettingsDialog>(parent, settings);
}

}  // namespace kestrando
