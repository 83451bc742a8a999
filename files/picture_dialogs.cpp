/*
 * Adds picture buttons to the shared file dialog, once for opening with a preview and once for
 * saving. Buttons 107 and 113 go through PressedPictureButton, which asks the dialog's CanClose
 * and then ends it with the button's own number. The two Run functions pass that number to Finish,
 * which writes the caller's name and reports the button. The preview is read again whenever the
 * name edit changes or its check box is toggled, so it also follows clicks in the file list.
 */
#include "files/picture_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <array>

#include "files/file_dialog_help.h"
#include "files/project_pictures.h"
#include "native/file_access.h"
#include "native/file_names.h"
#include "platform/bitmap_files.h"
#include "platform/graphics_objects.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr uint16_t PictureCaption = 73;
constexpr uint16_t PictureHelpTopic = 581;
constexpr uint16_t PictureChooserHelpTopic = 718;
constexpr int Border = 1;

// The preview fills the right column from 74 to 130 of the 137 units, so Help stands at 146, 113
// instead, over the drive list, which is hidden.
constexpr std::array<TControlTemplate, 16> OpenControls = WithFileControls(std::array<TControlTemplate, 7>{{
    {PictureOk, ControlKind::DefaultButton, 1, 210, 6, 56, 14},
    {PictureInsert, ControlKind::Button, 4, 210, 24, 56, 14, CS_HIDDEN},
    {IDCANCEL, ControlKind::Button, 2, 210, 42, 56, 14},
    {PreviewBox, ControlKind::CheckBox, 164, 210, 62, 56, 10},
    {PreviewArea, ControlKind::Custom, 0, 210, 74, 56, 56},
    {FileDialogHelpButton, ControlKind::Button, 5, 146, 113, 56, 14},
    {IDOK, ControlKind::Button, 1, 0, 0, 0, 0, CS_HIDDEN},
}});
constexpr TDialogTemplate OpenTemplate = {PictureCaption, 30, 30, 271, 137, OpenControls};

// The 15 after the controls replaces the default text number of the label above the type list.
constexpr std::array<TControlTemplate, 14> SaveControls =
    WithFileControls(std::array<TControlTemplate, 5>{{
                         {PictureOk, ControlKind::DefaultButton, 1, 210, 6, 56, 14},
                         {PictureInsert, ControlKind::Button, 4, 210, 24, 56, 14, CS_HIDDEN},
                         {IDCANCEL, ControlKind::Button, 2, 210, 42, 56, 14},
                         {FileDialogHelpButton, ControlKind::Button, 5, 210, 60, 56, 14},
                         {IDOK, ControlKind::Button, 1, 0, 0, 0, 0, CS_HIDDEN},
                     }},
                     15);
constexpr TDialogTemplate SaveTemplate = {PictureCaption, 30, 30, 271, 137, SaveControls};

// PreviewName relies on this order: index 1 must be the project filter.
std::vector<TFileFilter> PictureFilters() { return {{UiString(163), "*.bmp"}, {UiString(160), "*.lgp"}}; }

// The selected name as the preview reads it: a name that does not exist and has no extension
// gets that of the type.
std::string PreviewName(std::string name, int type)
{
    // For "\pics\cat" the search stops at the backslash, so there is no extension; if no such file
    // exists, type 0 makes it "\pics\cat.bmp". No selection, -1, is treated like type 0.
    const size_t dot = name.find_last_of(".\\");
    if (!FileExists(name) && (dot == std::string::npos || name[dot] == '\\'))
        name += type >= 1 ? ".lgp" : ".bmp";
    return name;
}

// The caller owns the bitmap and must delete it. The result of ReadProjectPicture is not looked
// at: the handle stays 0 unless the call sets it.
THandle ReadPreviewBitmap(const std::string& name)
{
    if (HasExtension(name, ".LGP")) {
        THandle bitmap = 0;
        ReadProjectPicture("#" + name, false, bitmap);
        return bitmap;
    }
    return LoadBitmapFile(name);
}

// A picture scaled by the smaller of the two ratios (never above 1), centred on white.
QImage PreviewOf(const QImage& picture, QSize area)
{
    QImage preview(area, QImage::Format_RGB32);
    preview.fill(Qt::white);
    const QSize inner = area - QSize(2 * Border, 2 * Border);
    // This also keeps the divisions below from dividing by zero.
    if (picture.isNull() || inner.isEmpty())
        return preview;
    // With an area of 100 by 60 the inside is 98 by 58. A picture of 196 by 58 has the ratios 0.5
    // and 1, so it is drawn 98 by 29 at 1, 15.
    const double scale =
        std::min({1.0, double(inner.width()) / picture.width(), double(inner.height()) / picture.height()});
    // A very thin picture keeps at least one pixel: 1000 by 1 in a width of 98 would otherwise
    // round down to no height.
    const QSize size(std::max(1, int(picture.width() * scale)), std::max(1, int(picture.height() * scale)));
    QPainter painter(&preview);
    painter.drawImage(QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size),
                      picture);
    return preview;
}

// A chooser's buttons as it allows them: insert and run, insert; otherwise 107 is OK alone.
void SetUpButtons(QWidget& dialog, const std::optional<TChooserButtons>& chooser)
{
    QWidget* run = DialogControl(dialog, PictureOk);
    QWidget* insert = DialogControl(dialog, PictureInsert);
    // Without a chooser, 107 keeps the label and the default role its template gives it.
    if (!chooser) {
        insert->hide();
        return;
    }
    SetWindowTextById(run, 3);
    run->setEnabled(chooser->Run);
    insert->show();
    insert->setEnabled(chooser->Insert);
    // A disabled button cannot answer as the default, so insert takes over that role.
    if (!chooser->Run) {
        qobject_cast<QPushButton*>(run)->setDefault(false);
        qobject_cast<QPushButton*>(insert)->setDefault(true);
    }
}

// 107 and 113 press OK and end the dialog with their own number.
bool PressedPictureButton(TOpenFileDialog& dialog, int id)
{
    // True means the number was handled, even if CanClose refused and the dialog stays open; the
    // callers then do not pass it on to the base class.
    if (id != PictureOk && id != PictureInsert)
        return false;
    if (dialog.CanClose())
        dialog.done(id);
    return true;
}

// The name need not exist; a folder or a pattern is opened as in the open dialog.
class TSavePictureDialog : public TOpenFileDialog {
public:
    TSavePictureDialog(QWidget* parent, const std::string& folder, std::optional<TChooserButtons> chooser)
        : TOpenFileDialog(parent, SaveTemplate, folder, PictureFilters(), "bmp"), chooser_(chooser)
    {
        SetHelpTopic(chooser ? PictureChooserHelpTopic : PictureHelpTopic);
    }
    void SetupWindow() override
    {
        TOpenFileDialog::SetupWindow();
        // The buttons depend on chooser_ alone, and SetUpButtons must run after the template's
        // controls exist.
        SetUpButtons(*this, chooser_);
    }
    void Command(int id) override
    {
        if (!PressedPictureButton(*this, id))
            TOpenFileDialog::Command(id);
    }
    // A new name is accepted without a check for an existing file. Patterns and existing folders
    // go to the base version, which shows them and returns false.
    bool CanClose() override
    {
        std::string full = TypedPath();
        if (full.empty())
            return false;
        std::string folder = full;
        if (full.find_first_of("*?") != std::string::npos || FolderExists(folder, false))
            return TOpenFileDialog::CanClose();
        // An extension is added only where the last part has none: "\pics\cat" becomes
        // "\pics\cat.bmp" under the first filter, while "\pics\cat.gif" is kept. SelectedExtension
        // leaves out the point, so it is put in here.
        const size_t dot = full.find_last_of(".\\");
        if (dot == std::string::npos || full[dot] == '\\')
            full += '.' + SelectedExtension();
        Chosen = full;
        return true;
    }
    std::string Chosen;

private:
    std::optional<TChooserButtons> chooser_;
};

// Enter presses the hidden OK, which counts as 107.
int Finish(int button, const std::string& path, std::string& name)
{
    // Another result, such as cancel, leaves the caller's name untouched.
    if (button != IDOK && button != PictureOk && button != PictureInsert)
        return IDCANCEL;
    name = PictureNameOfPath(path);
    return button == PictureInsert ? PictureInsert : PictureOk;
}

}  // namespace

std::string PictureNameOfPath(const std::string& path) { return HasExtension(path, ".LGP") ? "#" + path : path; }

TOpenPictureDialog::TOpenPictureDialog(QWidget* parent, const std::string& folder,
                                       std::optional<TChooserButtons> chooser)
    : TOpenFileDialog(parent, OpenTemplate, folder, PictureFilters(), "bmp"), chooser_(chooser)
{
    SetHelpTopic(chooser ? PictureChooserHelpTopic : PictureHelpTopic);
}

void TOpenPictureDialog::SetupWindow()
{
    TOpenFileDialog::SetupWindow();
    SetUpButtons(*this, chooser_);
    auto* box = qobject_cast<QCheckBox*>(DialogControl(*this, PreviewBox));
    // Checked before the signal is connected, so this does not read a preview; the call at the end
    // draws the first one.
    box->setChecked(true);
    connect(box, &QCheckBox::toggled, this, [this] { ShowPreview(); });
    QWidget* area = DialogControl(*this, PreviewArea);
    // The label is a child of the area, which owns it; ShowPreview finds it again through that
    // parent and needs no pointer to it.
    auto* shown = new QLabel(area);
    shown->setGeometry(area->rect());
    connect(qobject_cast<QLineEdit*>(DialogControl(*this, FileNameEdit)), &QLineEdit::textChanged, this,
            [this] { ShowPreview(); });
    ShowPreview();
}

void TOpenPictureDialog::Command(int id)
{
    if (!PressedPictureButton(*this, id))
        TOpenFileDialog::Command(id);
}

// Without a picture the area takes the window colour.
void TOpenPictureDialog::ShowPreview()
{
    QWidget* area = DialogControl(*this, PreviewArea);
    const auto* box = qobject_cast<QCheckBox*>(DialogControl(*this, PreviewBox));
    const std::string typed = TypedPath();
    // The handle stays 0 when the box is off or nothing is typed, and then no file is read.
    THandle bitmap = 0;
    if (box->isChecked() && !typed.empty())
        bitmap = ReadPreviewBitmap(PreviewName(typed, SelectedType()));
    if (const QImage* picture = GraphicsObjects().Bitmap(bitmap)) {
        preview_ = PreviewOf(*picture, area->size());
    } else {
        preview_ = QImage(area->size(), QImage::Format_RGB32);
        preview_.fill(palette().color(QPalette::Window));
    }
    // Deleted only now because PreviewOf draws from the picture behind this handle; preview_ holds
    // pixels of its own. Each call reads a new bitmap, so leaving this out would leak one per
    // keystroke.
    if (bitmap != 0)
        DeleteObject(bitmap);
    if (auto* shown = area->findChild<QLabel*>())
        shown->setPixmap(QPixmap::fromImage(preview_));
}

int RunOpenPictureDialog(QWidget* parent, std::string& name, const std::string& folder,
                         std::optional<TChooserButtons> chooser)
{
    TOpenPictureDialog dialog(parent, folder, chooser);
    const int button = ExecDialog(dialog);
    // The path counts only if an accepting button closed the dialog; Finish ignores it otherwise.
    return Finish(button, dialog.ChosenPath(), name);
}

int RunSavePictureDialog(QWidget* parent, std::string& name, const std::string& folder,
                         std::optional<TChooserButtons> chooser)
{
    TSavePictureDialog dialog(parent, folder, chooser);
    const int button = ExecDialog(dialog);
    // The name is read from Chosen and not from ChosenPath, because the save dialog's own CanClose
    // stores it there.
    return Finish(button, dialog.Chosen, name);
}

}  // namespace kestrando
