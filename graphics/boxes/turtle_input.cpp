/*
 * Lets the user type a line into a frameless field over the turtle and gives it back as a list.
 * readlistturtle takes the starting text and width from the value stack, LookOf derives place,
 * colours and font from the turtle, and TInputTurtleDialog shows the field. The dialog accepts a
 * text once it parses without error, and the accepted text is parsed again for the result. Any
 * other end gives the empty list.
 */
#include "graphics/boxes/turtle_input.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "console/console_host.h"
#include "graphics/graph_window.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "graphics/value_text.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/reader/reader.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/real6.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "platform/code_page.h"
#include "platform/logo_colours.h"
#include "windows/exec_dialog.h"
#include "windows/logo_dialog.h"

namespace kestrando {

namespace {

constexpr int InputTextId = 101;
// Bounds both the starting text and what can be typed.
constexpr int InputTextLimit = 254;
constexpr int DefaultInputWidth = 50;
constexpr int MaxInputWidth = 2048;

// The button lies outside the visible area but is still the default one, so Enter in the field
// presses it.
constexpr std::array<TControlTemplate, 2> InputTurtleControls = {{
    {InputTextId, ControlKind::Edit, 0, 0, 0, 40, 12},
    {IDOK, ControlKind::DefaultButton, 0, -100, -100, 10, 10},
}};
constexpr TDialogTemplate InputTurtleTemplate{0, 0, 0, 40, 12, InputTurtleControls};

QColor ColourOf(TColourValue c)
{
    const TColourValue rgb = ColourToRgb(c);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// The field's look: where its centre lies on the screen, its colours and font.
struct TInputLook {
    QPoint Centre;
    QColor Text = Qt::black;
    QColor Background = Qt::black;
    std::optional<QFont> Font;
};

TInputLook LookOf(TValue turtle)
{
    TInputLook look;
    TPoint point{PageOrigin.X, PageOrigin.Y};
    if (turtle != Nil) {
        const TTurtle& t = Turtle(turtle);
        // Clamping keeps far positions within what an int and the picture arithmetic can hold. Y
        // is subtracted because turtle heights grow upwards and picture rows downwards: 50 above
        // an origin row of 500 is row 450.
        point.X += int(std::lround(std::clamp<long double>(FromReal6(t.PosX), -30000, 30000)));
        point.Y -= int(std::lround(std::clamp<long double>(FromReal6(t.PosY), -30000, 30000)));
        look.Text = ColourOf(TurtlePenRgb(turtle));
        // The value 255 selects the turtle's own FillRgb; others are looked up as Logo colours.
        look.Background =
            t.FillColour == 255 ? QColor(t.FillRgb[0], t.FillRgb[1], t.FillRgb[2]) : ColourOf(LogoColour(t.FillColour));
        // Without a face name Font stays empty and the field keeps its default font.
        if (t.LabelFace.Length != 0) {
            QFont font(CodePageToQString(std::string_view(t.LabelFace.Chars, t.LabelFace.Length)));
            // Converts 72 to 96 units per inch, so a size of 12 gives 16 pixels. The sign is
            // dropped, and at least 1 is kept because Qt refuses a pixel size of 0.
            font.setPixelSize(std::max(1, std::abs(int(t.LabelSize)) * 96 / 72));
            font.setWeight(QFont::Weight(std::clamp<int>(t.LabelWeight, 1, 1000)));
            font.setItalic(t.LabelItalic != 0);
            look.Font = font;
        }
    }
    if (TGraphWindow* graph = CurrentGraphWindow())
        look.Centre = graph->PictureToScreen(point);
    // Text in the colour of its background could not be read. The palette's base colour is tried
    // first, and its text colour if that matches too: white on white under a light palette ends as
    // white on black. The all-black look without a turtle passes through here as well.
    if (look.Text == look.Background)
        look.Background = QPalette().color(QPalette::Base);
    if (look.Text == look.Background)
        look.Background = QPalette().color(QPalette::Text);
    return look;
}

// Alt and Space alone are swallowed.
class TInputField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Alt itself and Space pressed with Alt stop here; a plain Space is typed as usual.
        if (event->key() == Qt::Key_Alt || (event->key() == Qt::Key_Space && (event->modifiers() & Qt::AltModifier)))
            return;
        QLineEdit::keyPressEvent(event);
    }
};

class TInputTurtleDialog final : public TLogoDialog {
public:
    TInputTurtleDialog(QWidget* parent, std::string text, int width, const TInputLook& look)
        : TLogoDialog(parent), text_(std::move(text)), width_(width), look_(look)
    {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        BuildDialogTemplate(*this, InputTurtleTemplate);
        // The template's plain edit gives way to a TInputField under the same object name, because
        // the key handling needs the subclass.
        delete DialogControl(*this, InputTextId);
        if (auto* ok = qobject_cast<QPushButton*>(DialogControl(*this, IDOK)))
            connect(ok, &QPushButton::clicked, this, [this] { Command(IDOK); });
        field_ = new TInputField(this);
        field_->setObjectName(QString::number(InputTextId));
    }

    void SetupWindow() override
    {
        field_->setMaxLength(InputTextLimit);
        field_->setText(CodePageToQString(text_));
        // The font has to be set before the height is measured from it.
        if (look_.Font)
            field_->setFont(*look_.Font);
        QPalette palette = field_->palette();
        palette.setColor(QPalette::Text, look_.Text);
        palette.setColor(QPalette::Base, look_.Background);
        field_->setPalette(palette);
        // A font 16 high gives 16 + 4 + 7 = 27.
        const int height = field_->fontMetrics().height() + 2 * 2 + 7;
        setFixedSize(width_, height);
        field_->setGeometry(0, 0, width_, height);
        // The window is centred on the turtle: at 50 by 27 its corner lies 25 left of the centre
        // and 13 above.
        move(look_.Centre - QPoint(width_ / 2, height / 2));
        field_->setFocus();
    }

    bool CanClose() override
    {
        const std::string typed = QStringToCodePage(field_->text());
        // Parsed just to find errors; the list itself is made after the dialog has ended.
        ParseText(typed);
        if (ErrorCode != 0) {
            // The error is cleared so that it does not outlast the dialog, and the text stays in
            // the field to be corrected.
            SetError(0);
            HostBeep();
            field_->setFocus();
            return false;
        }
        // Set only after a clean parse, so an empty value tells readlistturtle that nothing was
        // accepted.
        accepted_ = typed;
        return true;
    }

    const std::optional<std::string>& Accepted() const { return accepted_; }

private:
    std::string text_;
    int width_;
    TInputLook look_;
    TInputField* field_ = nullptr;
    std::optional<std::string> accepted_;
};

TValue readlistturtle(TTurtleArguments& a)
{
    if (!CheckTurtleInputCount(a.Count, 0, 2))
        return Nil;
    int width = DefaultInputWidth;
    if (a.Count == 2) {
        // The last input lies on top of the stack, so the width is popped before the text.
        LocalRoot widthValue = PopValue();
        width = ValueToIntegerInRange(widthValue, 1, MaxInputWidth);
        if (ErrorCode != 0) {
            // The text is still on the stack and has to go too, or it would be left behind after
            // the error.
            PopValue();
            return Nil;
        }
    }
    std::string text;
    if (a.Count >= 1) {
        LocalRoot initial = PopValue();
        if (IsArray(initial)) {
            SetError(NotAllowedValue, initial);
            return Nil;
        }
        text = IsList(initial) ? FormatValueText(initial, InputTextLimit) : getstring(initial);
        // The field's limit is applied here as well, since getstring is given none.
        if (text.size() > size_t(InputTextLimit))
            text.resize(size_t(InputTextLimit));
    }
    TGraphWindow* graph = CurrentGraphWindow();
    TInputTurtleDialog dialog(graph ? graph->window() : nullptr, text, width, LookOf(ToldTurtles()));
    if (ExecDialog(dialog) != IDOK || !dialog.Accepted())
        return EmptyList;
    // An empty line parses to nil, which becomes the empty list.
    return NilToEmptyList(ParseText(*dialog.Accepted()));
}

}  // namespace

void InstallTurtleInput()
{
    // Own leaves the inputs on the value stack, where the handler counts and pops them itself.
    SetTurtleHandler(CodeOf(TPrimitiveCode::ReadListTurtle), TTurtleInputs::Own, readlistturtle);
}

}  // namespace kestrando
