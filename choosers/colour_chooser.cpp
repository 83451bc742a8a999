/*
 * Runs two dialogs that turn a colour choice into Logo text. In TColourChooser the edit, the three
 * bars and the sample show one colour: EditChanged carries typing to the bars, SyncFromBars
 * carries bar moves to the edit, and colour_ holds the value last shown, so that an echo of the
 * same colour stops there. In TTextColourChooser two colour edits and one attribute edit describe
 * the same byte, with the attribute edit as the meeting point that also refreshes the preview. The
 * flags barsLive_ and updating_ hold back half-finished changes while one side fills the other.
 */
#include "choosers/colour_chooser.h"

#include <QLineEdit>
#include <QPainter>

#include <array>
#include <charconv>
#include <optional>

#include "choosers/chooser_request.h"
#include "choosers/validating_edit.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/beep.h"
#include "windows/fonts.h"

namespace kestrando {

namespace {

constexpr int ValueList = 106;
constexpr int ValueEdit = 104;
constexpr int BackgroundList = 110;
constexpr int BackgroundEdit = 108;
constexpr int AttributeEdit = 114;
constexpr int ColourSample = 115;
constexpr int RedBar = 116;
constexpr int TextPreview = 121;
// The colours shown have only their low 24 bits set, so this value differs from all of them, black
// included.
constexpr TColourValue NoColour = 0xFF000000;

constexpr std::array<TControlTemplate, 10> ColourControls = {{
    {ValueList, ControlKind::ListBox, 0, 6, 6, 90, 70},
    {ValueEdit, ControlKind::Edit, 0, 102, 6, 60, 12},
    {ColourSample, ControlKind::Custom, 0, 102, 22, 60, 24},
    {RedBar, ControlKind::ScrollBar, 0, 6, 82, 156, 10},
    {RedBar + 1, ControlKind::ScrollBar, 0, 6, 96, 156, 10},
    {RedBar + 2, ControlKind::ScrollBar, 0, 6, 110, 156, 10},
    {ChooserRun, ControlKind::DefaultButton, 0, 170, 6, 50, 14},
    {ChooserInsert, ControlKind::Button, 0, 170, 24, 50, 14},
    {ChooserCancel, ControlKind::Button, 0, 170, 42, 50, 14},
    {ChooserNothing, ControlKind::Button, 0, 170, 60, 50, 14},
}};
constexpr TDialogTemplate ColourTemplate = {0, 40, 40, 226, 126, ColourControls};

constexpr std::array<TControlTemplate, 10> TextColourControls = {{
    {ValueList, ControlKind::ListBox, 0, 6, 6, 90, 50},
    {ValueEdit, ControlKind::Edit, 0, 102, 6, 40, 12},
    {BackgroundList, ControlKind::ListBox, 0, 6, 62, 90, 50},
    {BackgroundEdit, ControlKind::Edit, 0, 102, 62, 40, 12},
    {AttributeEdit, ControlKind::Edit, 0, 102, 100, 40, 12},
    {TextPreview, ControlKind::Custom, 0, 6, 118, 136, 20},
    {ChooserRun, ControlKind::DefaultButton, 0, 150, 6, 50, 14},
    {ChooserInsert, ControlKind::Button, 0, 150, 24, 50, 14},
    {ChooserCancel, ControlKind::Button, 0, 150, 42, 50, 14},
    {ChooserNothing, ControlKind::Button, 0, 150, 60, 50, 14},
}};
constexpr TDialogTemplate TextColourTemplate = {0, 40, 40, 206, 144, TextColourControls};

QColor QColourOf(TColourValue rgb) { return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb)); }

QLineEdit* Edit(const QWidget& dialog, int id) { return qobject_cast<QLineEdit*>(DialogControl(dialog, id)); }

std::string EditText(const QWidget& dialog, int id) { return QStringToCodePage(Edit(dialog, id)->text()); }

void SetEditText(QWidget& dialog, int id, const std::string& text)
{
    // Setting an equal text again would still move the cursor to the end of the edit, which would
    // disturb someone typing in it.
    if (EditText(dialog, id) != text)
        Edit(dialog, id)->setText(CodePageToQString(text));
}

std::optional<unsigned> WholeNumber(std::string_view text, unsigned hi)
{
    // The typing check lets an empty text through, but an empty text has no value, so it is ruled
    // out first. The check also bounds the number before it is converted.
    if (text.empty() || !AcceptsWholeNumber(text, 0, hi))
        return std::nullopt;
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string RgbText(TColourValue rgb)
{
    return '[' + std::to_string(RedOf(rgb)) + ' ' + std::to_string(GreenOf(rgb)) + ' ' + std::to_string(BlueOf(rgb)) +
           ']';
}

// The list of three bytes: each number after skipping non-digits.
TColourValue ReadRgbText(std::string_view text)
{
    // Numbers not yet typed stay 0, so the bars can follow an unfinished list: "[255 12" reads as
    // 255, 12, 0.
    uint8_t parts[3] = {0, 0, 0};
    // Index 0 is the opening bracket.
    size_t i = 1;
    for (uint8_t& part : parts) {
        while (i < text.size() && (text[i] < '0' || text[i] > '9'))
            ++i;
        unsigned value = 0;
        // The mask keeps the value within a byte at each digit, so a long run of digits cannot
        // overflow.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            value = (value * 10 + unsigned(text[i++] - '0')) & 0xFF;
        part = uint8_t(value);
    }
    return Rgb(parts[0], parts[1], parts[2]);
}

// The text window's colours: message text 119 in the text colour on the background.
class TTextColourPreview : public QWidget {
public:
    TTextColourPreview(QWidget* parent, const QLineEdit& attribute) : QWidget(parent), attribute_(attribute) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const auto v = WholeNumber(QStringToCodePage(attribute_.text()), 255);
        // The high four bits pick the background and the low four the text colour: 31 is
        // background 1 with text 15. Without a valid attribute the area is plain white and no text
        // is drawn.
        painter.fillRect(rect(), v ? QColourOf(LogoColourOfIndex(uint16_t(*v >> 4))) : QColor(Qt::white));
        if (!v)
            return;
        painter.setFont(FixedFontFace());
        painter.setPen(QColourOf(LogoColourOfIndex(uint16_t(*v & 15))));
        painter.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignCenter, CodePageToQString(MessageText(119)));
    }

private:
    // Read afresh at each paint, so the edit must live as long as this widget is painted.
    const QLineEdit& attribute_;
};

}  // namespace

// ---- validators ----

bool AcceptsColourTyping(std::string_view text)
{
    if (text.empty() || text[0] != '[')
        return AcceptsWholeNumber(text, 0, 15);
    int numbers = 0;
    size_t i = 1;
    while (i < text.size()) {
        // The closing bracket is accepted only after three numbers and only as the last character:
        // "[1 2 3]" passes, "[1 2]" does not.
        if (numbers == 3)
            return text[i] == ']' && i + 1 == text.size();
        if (numbers > 0) {
            if (text[i] != ' ')
                return false;
            // A blank just typed after a number is fine while the next number is still to come, as
            // in "[255 ".
            if (++i == text.size())
                return true;
        }
        const size_t start = i;
        unsigned value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            value = value * 10 + unsigned(text[i++] - '0');
        // The length test also catches digit runs long enough to wrap value round to a small
        // number. A bracket followed by a blank fails because no digit was read.
        if (i == start || value > 255 || i - start > 3)
            return false;
        ++numbers;
    }
    return true;
}

bool IsCompleteColourText(std::string_view text)
{
    if (!text.empty() && text[0] != '[')
        return WholeNumber(text, 15).has_value();
    // An empty text reaches this line too and fails on its size. A final bracket is enough to
    // prove three numbers, since the typing check accepts it nowhere else.
    return AcceptsColourTyping(text) && text.size() > 1 && text.back() == ']';
}

// ---- the bars and the sample ----

TColourBar::TColourBar(QWidget* parent, TColourChooser& owner) : TScrollBarControl(parent), owner_(owner)
{
    SetRange(0, 255);
}

void TColourBar::SetPosition(int position)
{
    // The base class stores the position first, because SyncFromBars reads all three bars back.
    // Moves made by the program pass through here as well as the user's.
    TScrollBarControl::SetPosition(position);
    owner_.SyncFromBars();
}

void TColourSample::ShowColour(TColourValue rgb)
{
    rgb_ = rgb;
    ++refills_;
    update();
}

void TColourSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColourOf(rgb_));
}

// ---- the colour chooser ----

TColourChooser::TColourChooser(QWidget* parent, std::string& text, uint16_t code, TColourValue colour)
    : TChooserDialog(parent, text, code, ColourTemplate, code == CodeOf(TPrimitiveCode::SetTextColour) ? 714 : 706),
      colourIndex_(IsPaletteIndex(colour) ? uint8_t(colour & 15) : 255),
      colour_(colour & 0xFFFFFF), bars_{new TColourBar(this, *this), new TColourBar(this, *this),
                                        new TColourBar(this, *this)},
      sample_(new TColourSample(this))
{
    for (int i = 0; i < 3; ++i)
        ReplaceControl(*this, RedBar + i, bars_[i]);
    ReplaceControl(*this, ColourSample, sample_);
    barsLive_ = true;
}

void TColourChooser::SetupWindow()
{
    SetupChooser(25);
    const std::string initial = colourIndex_ == 255 ? RgbText(colour_) : std::to_string(colourIndex_);
    // Must follow the line above, which still needs the colour given. Afterwards the first reading
    // of the edit counts as a change and fills the bars and the sample, even for black.
    colour_ = NoColour;
    AddValueField(
        ValueList, ValueEdit, initial, 0, 15, 4, colourIndex_ == 255 ? -1 : colourIndex_, [](int v) { return v; },
        AcceptsColourTyping);
    EditChanged(ValueEdit);
}

void TColourChooser::EditChanged(int)
{
    const std::string text = EditText(*this, ValueEdit);
    TColourValue colour = colour_;
    // While the edit is empty the last colour stays on show.
    if (text.empty())
        return;
    if (text[0] == '[') {
        colour = ReadRgbText(text);
        colourIndex_ = 255;
    } else if (const auto n = WholeNumber(text, 255); n && *n <= 15) {
        colourIndex_ = uint8_t(*n);
        colour = LogoColourOfIndex(uint16_t(*n)) & 0xFFFFFF;
    }
    if (colour == colour_)
        return;
    colour_ = colour;
    // Each SetPosition calls SyncFromBars. Were it live, the first call would mix the new red with
    // the old green and blue and write that colour over the text being typed.
    barsLive_ = false;
    bars_[0]->SetPosition(RedOf(colour));
    bars_[1]->SetPosition(GreenOf(colour));
    bars_[2]->SetPosition(BlueOf(colour));
    barsLive_ = true;
    sample_->ShowColour(colour_);
}

void TColourChooser::SyncFromBars()
{
    if (!barsLive_)
        return;
    const TColourValue colour =
        Rgb(uint8_t(bars_[0]->GetPosition()), uint8_t(bars_[1]->GetPosition()), uint8_t(bars_[2]->GetPosition()));
    if (colour == colour_)
        return;
    // Stored before the edit is written, so that an EditChanged set off by the new text finds the
    // same colour and returns without moving the bars again.
    colour_ = colour;
    // A colour that is one of the Logo colours is written as its number, any other as a list of
    // three bytes.
    const std::optional<uint8_t> logo = LookupLogoColour(colour);
    SetEditText(*this, ValueEdit, logo ? std::to_string(*logo) : RgbText(colour));
    sample_->ShowColour(colour_);
}

bool TColourChooser::CanClose()
{
    if (!IsCompleteColourText(EditText(*this, ValueEdit))) {
        MessageBeep();
        return false;
    }
    return TChooserDialog::CanClose();
}

void TColourChooser::PaintItem(QPainter& painter, const QRect& rect, int, int value, bool selected)
{
    PaintColourItem(painter, rect, value, selected);
}

// ---- the text-colour chooser ----

TTextColourChooser::TTextColourChooser(QWidget* parent, std::string& text, uint16_t code, uint8_t attribute)
    : TColourIndexChooser(parent, text, code, 0, TextColourTemplate, 714), attribute_(attribute)
{
}

void TTextColourChooser::SetupWindow()
{
    // The attribute is split for the two fields below: 31 gives text colour 31 & 15 = 15 and
    // background 31 >> 4 = 1.
    SetupChooser(137);
    AddValueField(
        ValueList, ValueEdit, std::to_string(attribute_ & 15), 0, 15, 4, attribute_ & 15, [](int v) { return v; },
        AcceptsColourTyping);
    AddValueField(
        BackgroundList, BackgroundEdit, std::to_string(attribute_ >> 4), 0, 15, 4, attribute_ >> 4,
        [](int v) { return v; }, AcceptsColourTyping);
    TValidatingEdit* attribute = ReplaceWithValidatingEdit(
        *this, AttributeEdit, [](std::string_view t) { return AcceptsWholeNumber(t, 0, 255); });
    connect(attribute, &QLineEdit::textChanged, this, [this] { EditChanged(AttributeEdit); });
    ReplaceControl(*this, TextPreview, new TTextColourPreview(this, *attribute));
    // Comes last, when both colour edits are filled and the attribute edit is connected, so that
    // this first change also reaches EditChanged and the preview.
    SyncAttribute();
}

void TTextColourChooser::SyncAttribute()
{
    const auto text = WholeNumber(EditText(*this, ValueEdit), 15);
    const auto background = WholeNumber(EditText(*this, BackgroundEdit), 15);
    // While either colour is missing the attribute keeps its last value. With background 1 and
    // text 15 it becomes 1 * 16 + 15 = 31.
    if (text && background)
        SetEditText(*this, AttributeEdit, std::to_string(*background * 16 + *text));
}

void TTextColourChooser::EditChanged(int editId)
{
    if (updating_)
        return;
    // A change to either colour only rewrites the attribute; the change of that edit then comes
    // back here and updates the preview.
    if (editId != AttributeEdit) {
        SyncAttribute();
        return;
    }
    // Without the flag, going from 31 to 64 would fail halfway: setting the text colour to 0 while
    // the background is still 1 would write 16 over the 64.
    updating_ = true;
    if (const auto v = WholeNumber(EditText(*this, AttributeEdit), 255)) {
        SetEditText(*this, ValueEdit, std::to_string(*v & 15));
        SetEditText(*this, BackgroundEdit, std::to_string(*v >> 4));
    } else {
        SetEditText(*this, ValueEdit, "");
        SetEditText(*this, BackgroundEdit, "");
    }
    updating_ = false;
    if (QWidget* preview = DialogControl(*this, TextPreview))
        preview->update();
}

bool TTextColourChooser::CanClose()
{
    if (!WholeNumber(EditText(*this, ValueEdit), 15) || !WholeNumber(EditText(*this, BackgroundEdit), 15))
        return false;
    // Brings the attribute in line with the two colours just checked, as the result is read from
    // its edit: one number, not two.
    SyncAttribute();
    ResultText = EditText(*this, AttributeEdit).substr(0, 255);
    return true;
}

}  // namespace kestrando
