#include "buttons/button_properties_dialog.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "buttons/button_panel.h"
#include "buttons/button_picture.h"
#include "buttons/button_previews.h"
#include "choosers/chooser_request.h"
#include "choosers/image_chooser.h"
#include "choosers/shape_choice.h"
#include "editor/memory_window.h"
#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/roots.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/output/command_text.h"
#include "interpreter/reader/reader.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/workspace.h"
#include "platform/code_page.h"
#include "platform/raster_target.h"
#include "texts/ui_strings.h"
#include "windows/beep.h"
#include "windows/exec_dialog.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr int CaptionEdit = 101;
constexpr int CommandEdit = 104;
constexpr int TextRadio = 113;
constexpr int PictureRadio = 114;
constexpr int HiddenRadio = 116;
constexpr int MoreButton = 131;
constexpr int Separator = 900;
constexpr std::array<int, 4> PlaceEdits = {106, 108, 110, 112};
constexpr std::array<int, 4> SizeControls = {109, 110, 111, 112};
constexpr int FileButton = 115;
constexpr int EditButton = 118;
constexpr int FacesButton = 119;
constexpr std::array<int, 3> PictureButtons = {FileButton, EditButton, FacesButton};
// The variable through which the memory window edits a picture.
constexpr std::string_view EditVariable = "intern.edit";
constexpr std::array<int, 2> Previews = {121, 122};
constexpr int CaptionMargin = 8;
constexpr uint16_t CaptionText = 78;
constexpr uint16_t PromptText = 79;
constexpr uint16_t CaptionBuffer = 32;

constexpr std::array<TControlTemplate, 25> ButtonControls = {{
    {102, ControlKind::Static, 0, 8, 6, 204, 10},
    {117, ControlKind::Static, 152, 8, 21, 60, 10},
    {CaptionEdit, ControlKind::Edit, 0, 70, 19, 142, 12},
    {103, ControlKind::Static, 153, 8, 37, 60, 10},
    {CommandEdit, ControlKind::Edit, 0, 70, 35, 142, 12},
    {TextRadio, ControlKind::RadioButton, 154, 8, 52, 62, 12},
    {PictureRadio, ControlKind::RadioButton, 155, 72, 52, 66, 12},
    {HiddenRadio, ControlKind::RadioButton, 156, 140, 52, 72, 12},
    {121, ControlKind::Custom, 0, 8, 68, 36, 36},
    {122, ControlKind::Custom, 0, 50, 68, 36, 36},
    {115, ControlKind::Button, 21, 92, 68, 60, 14, CS_DISABLED},
    {118, ControlKind::Button, 157, 92, 86, 60, 14, CS_DISABLED},
    {119, ControlKind::Button, 158, 156, 68, 56, 14, CS_DISABLED},
    {IDOK, ControlKind::DefaultButton, 1, 8, 108, 50, 14},
    {IDCANCEL, ControlKind::Button, 2, 64, 108, 50, 14},
    {MoreButton, ControlKind::Button, 53, 162, 108, 50, 14},
    {Separator, ControlKind::Static, 0, 0, 128, 220, 1},
    {105, ControlKind::Static, 18, 8, 136, 24, 10},
    {106, ControlKind::Edit, 0, 34, 134, 40, 12},
    {107, ControlKind::Static, 19, 112, 136, 24, 10},
    {108, ControlKind::Edit, 0, 138, 134, 40, 12},
    {109, ControlKind::Static, 64, 8, 152, 24, 10},
    {110, ControlKind::Edit, 0, 34, 150, 40, 12},
    {111, ControlKind::Static, 65, 112, 152, 24, 10},
    {112, ControlKind::Edit, 0, 138, 150, 40, 12},
}};

constexpr TDialogTemplate OtazkaBut = {0, 40, 40, 220, 170, ButtonControls};

std::string CaptionOf(int buttonNumber)
{
    return std::string(MessageString(CaptionText)) + ' ' + std::to_string(buttonNumber);
}

void ShowControl(QWidget& dialog, int id, bool shown)
{
    if (QWidget* control = DialogControl(dialog, id))
        control->setVisible(shown);
}

void EnableControl(QWidget& dialog, int id, bool enabled)
{
    if (QWidget* control = DialogControl(dialog, id))
        control->setEnabled(enabled);
}

bool IsChecked(QWidget& dialog, int id)
{
    const auto* radio = qobject_cast<QRadioButton*>(DialogControl(dialog, id));
    return radio && radio->isChecked();
}

// A number of the place fields: a signed 16-bit integer.
bool FieldNumber(const QLineEdit* edit, int16_t& value)
{
    bool ok = false;
    const int n = edit ? edit->text().trimmed().toInt(&ok) : 0;
    if (!ok || n < -32768 || n > 32767)
        return false;
    value = static_cast<int16_t>(n);
    return true;
}

int TextPixelWidth(const std::string& text)
{
    return QFontMetrics(PanelFont()).horizontalAdvance(CodePageToQString(text));
}

}  // namespace

TButtonPropertiesDialog::TButtonPropertiesDialog(QWidget* parent, TPanelButtonRecord& record, int buttonNumber)
    : TQuestionDialog(parent, OtazkaBut, CaptionOf(buttonNumber), MessageString(PromptText), record.Caption,
                      CaptionBuffer),
      record_(record), pictureMode_(record.Picture != Nil),
      hidden_(record.ApplyGeometry && record.Dx == 0), opening_{record.X, record.Y, record.Dx, record.Dy}
{
}

QLineEdit* TButtonPropertiesDialog::Field(int id) const { return qobject_cast<QLineEdit*>(DialogControl(*this, id)); }

void TButtonPropertiesDialog::SetupWindow()
{
    TQuestionDialog::SetupWindow();
    fullHeight_ = height();
    if (auto* radio = qobject_cast<QRadioButton*>(DialogControl(*this, pictureMode_ ? PictureRadio : TextRadio)))
        radio->setChecked(true);
    if (auto* radio = qobject_cast<QRadioButton*>(DialogControl(*this, HiddenRadio)); radio && hidden_)
        radio->setChecked(true);
    if (pictureMode_ || hidden_)
        EnableControl(*this, MoreButton, false);
    else if (QWidget* separator = DialogControl(*this, Separator))
        setFixedHeight(separator->y());
    if (QLineEdit* command = Field(CommandEdit)) {
        command->setMaxLength(static_cast<int>(ButtonCommandLimit));
        std::string text = record_.Command;
        if (text.ends_with('\r'))
            text.pop_back();
        command->setText(CodePageToQString(text));
    }
    for (size_t n = 0; n < PlaceEdits.size(); ++n)
        if (QLineEdit* edit = Field(PlaceEdits[n]))
            edit->setText(QString::number(opening_[n]));
    if (hidden_)
        ShowMode(HiddenRadio);
    ShowMode(pictureMode_ ? PictureRadio : TextRadio);
    if (hidden_)
        ShowMode(HiddenRadio);
    for (const int id : Previews)
        if (QWidget* preview = DialogControl(*this, id))
            preview->installEventFilter(this);
    for (const int id : {TextRadio, PictureRadio, HiddenRadio})
        if (auto* radio = qobject_cast<QRadioButton*>(DialogControl(*this, id)))
            connect(radio, &QRadioButton::toggled, this, [this, id](bool on) {
                if (on)
                    ShowMode(id);
            });
    if (QLineEdit* caption = Edit())
        connect(caption, &QLineEdit::textChanged, this, &TButtonPropertiesDialog::CaptionChanged);
}

void TButtonPropertiesDialog::ShowMode(int radio)
{
    if (radio != HiddenRadio)
        pictureMode_ = radio == PictureRadio;
    const bool pictures = radio == PictureRadio;
    for (const int id : Previews)
        ShowControl(*this, id, pictures);
    for (const int id : SizeControls)
        ShowControl(*this, id, !pictures);
    for (const int id : PictureButtons)
        EnableControl(*this, id, pictures);
    EnableControl(*this, CaptionEdit, radio == TextRadio);
    DrawButtonPreviews();
}

void TButtonPropertiesDialog::DrawButtonPreviews()
{
    for (const int id : Previews)
        if (QWidget* preview = DialogControl(*this, id))
            preview->update();
}

bool TButtonPropertiesDialog::eventFilter(QObject* watched, QEvent* event)
{
    const int id = watched->objectName().toInt();
    if (event->type() != QEvent::Paint || (id != Previews[0] && id != Previews[1]))
        return TQuestionDialog::eventFilter(watched, event);
    auto* preview = static_cast<QWidget*>(watched);
    const unsigned phase = id == Previews[0] ? 1 : 2;
    QImage area = NewColourBitmap(preview->width(), preview->height());
    if (pictureMode_ && !IsChecked(*this, HiddenRadio) && phase <= PhaseCount(record_.Picture))
        DrawPhaseCentred(area, record_.Picture, phase);
    else
        area.fill(palette().color(QPalette::Window));
    QPainter(preview).drawImage(0, 0, area);
    return true;
}

void TButtonPropertiesDialog::PictureFromFile()
{
    std::string text;
    TPhaseSet phases;
    const int button = ChoosePictureForDialog(*this, IDOK, text, ImageFolder, phases);
    if (button == ChooserCancel || text.empty())
        return;
    // A picture that cannot be built leaves the previous one.
    LocalRoot picture = record_.Picture;
    if (!BuildButtonPicture(text, phases, picture.ref())) {
        ErrorCode = 0;
        MessageBeep();
        return;
    }
    record_.Picture = picture;
    DrawButtonPreviews();
}

void TButtonPropertiesDialog::EditPicture()
{
    if (!MemoryWindowPtr)
        return;
    LocalRoot value = record_.Picture != Nil ? TValue(record_.Picture) : EmptyImage;
    setEnabled(false);
    const bool accepted = MemoryWindowPtr->EditValueAsVariable(EditVariable, value);
    setEnabled(true);
    if (QWidget* ok = DialogControl(*this, IDOK))
        ok->setFocus();
    std::string name(EditVariable);
    MoveToInternShape(name, true);
    RefreshMemoryWindow();
    LocalRoot picture = record_.Picture;
    if (!accepted || !name.starts_with(':') || !BuildButtonPicture(name, {}, picture.ref())) {
        ErrorCode = 0;
        return;
    }
    record_.Picture = picture;
    DrawButtonPreviews();
}

void TButtonPropertiesDialog::MakeFaces()
{
    LocalRoot picture = record_.Picture;
    if (picture == Nil)
        return;
    if (!MakePictureFaces(picture.ref())) {
        MessageBeep();
        return;
    }
    record_.Picture = picture;
    DrawButtonPreviews();
}

void TButtonPropertiesDialog::CaptionChanged()
{
    QLineEdit* caption = Edit();
    const std::string text = QStringToCodePage(caption->text());
    int16_t dx = 0;
    const bool tooWide = FieldNumber(Field(110), dx) && TextPixelWidth(text) > dx - CaptionMargin;
    if (text.size() > ButtonCaptionLimit || tooWide) {
        MessageBeep();
        caption->backspace();
    }
}

void TButtonPropertiesDialog::Command(int id)
{
    if (id == MoreButton) {
        setFixedHeight(fullHeight_);
        EnableControl(*this, MoreButton, false);
        return;
    }
    if (id == FileButton) {
        PictureFromFile();
        return;
    }
    if (id == EditButton) {
        EditPicture();
        return;
    }
    if (id == FacesButton) {
        MakeFaces();
        return;
    }
    TQuestionDialog::Command(id);
}

bool TButtonPropertiesDialog::ReadPlace(std::array<int16_t, 4>& place)
{
    for (size_t n = 0; n < PlaceEdits.size(); ++n) {
        if (!FieldNumber(Field(PlaceEdits[n]), place[n])) {
            MessageBeep();
            if (QLineEdit* edit = Field(PlaceEdits[n]))
                edit->setFocus();
            return false;
        }
    }
    return true;
}

bool TButtonPropertiesDialog::CanClose()
{
    const std::string before = record_.Caption;
    if (!TQuestionDialog::CanClose())
        return false;
    const std::string caption = record_.Caption;
    record_.Caption = before;
    QLineEdit* commandEdit = Field(CommandEdit);
    LocalRoot commandList = ParseString(QStringToCodePage(commandEdit->text()));
    const std::string command = DatumToCommandText(commandList);
    if (ErrorCode != 0 || command.size() > ButtonCommandLimit) {
        ErrorCode = 0;
        MessageBeep();
        commandEdit->setFocus();
        return false;
    }
    std::array<int16_t, 4> place{};
    if (!ReadPlace(place))
        return false;
    std::string printedCaption;
    if (IsChecked(*this, TextRadio)) {
        LocalRoot parsed = ParseString(caption);
        printedCaption = DatumToCommandText(parsed);
        const bool unread = IsEmptyList(parsed) && caption.find_first_not_of(' ') != std::string::npos;
        if (ErrorCode != 0 || unread || printedCaption.size() > ButtonCaptionLimit ||
            TextPixelWidth(printedCaption) > place[2] - CaptionMargin) {
            ErrorCode = 0;
            MessageBeep();
            Edit()->setFocus();
            return false;
        }
    }
    record_.Command = command.empty() ? std::string() : command + '\r';
    record_.ApplyGeometry = record_.ApplyGeometry || place != opening_;
    record_.X = place[0];
    record_.Y = place[1];
    record_.Dx = place[2];
    record_.Dy = place[3];
    if (IsChecked(*this, HiddenRadio)) {
        // A hidden button keeps its caption and picture, as setbuttons does.
        record_.ApplyGeometry = true;
        record_.X = record_.Y = record_.Dx = record_.Dy = 0;
        if (!pictureMode_)
            record_.Caption = caption;
    } else if (IsChecked(*this, TextRadio)) {
        record_.Caption = printedCaption;
        record_.Picture = Nil;
    } else {
        record_.Caption.clear();
        if (record_.Picture != Nil) {
            const TPhaseData phase = PhaseData(PhaseOf(record_.Picture, 1));
            record_.Dx = static_cast<int16_t>(phase.Width);
            record_.Dy = static_cast<int16_t>(phase.Height);
            record_.ApplyGeometry = true;
        }
    }
    ErrorCode = 0;
    return true;
}

bool RunButtonPropertiesDialog(QWidget* parent, TPanelButtonRecord& record, int buttonNumber)
{
    TButtonPropertiesDialog dialog(parent, record, buttonNumber);
    return ExecDialog(dialog) == IDOK;
}

}  // namespace kestrando
