/*
 * Paints the program's bitmaps on request. LoadBitmapResource puts the name in upper case, gives a
 * null image if that name has been removed, and otherwise lets DrawBitmap choose the painting
 * routine. No picture is cached, so each load returns a newly painted image. The pictures with
 * text need Qt's font system, and so a running GUI application.
 */
#include "resources/bitmaps.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace kestrando {

namespace {

constexpr int ButtonWidth = 52;
constexpr int ButtonHeight = 39;

enum class TLook : uint8_t { Normal, Pressed, Disabled };

struct TButtonPicture {
    std::string_view Name;
    std::string_view Label;
    QRgb Colour;
};

// Label colours apply to the normal and pressed forms; the disabled form uses grey instead. The
// names here carry no suffix, as DrawBitmap adds "_S" and "_D" itself.
constexpr std::array<TButtonPicture, 12> ButtonPictures = {{
    {"HELP_ICON", "?", 0xff2060c0},
    {"SAVE_ICON", "Save", 0xff208040},
    {"LOAD_ICON", "Load", 0xff208040},
    {"PROC_ICON", "to", 0xff804020},
    {"GS_ICON", "gs", 0xff404040},
    {"SS_ICON", "ss", 0xff404040},
    {"TS_ICON", "ts", 0xff404040},
    {"PROBL_ICON", "F8", 0xff806000},
    {"LCHOOSER_ICON", "F9", 0xff600080},
    {"CHOOSER_ICON", "F10", 0xff600080},
    {"F11_ICON", "F11", 0xff806000},
    {"STOP_ICON", "Stop", 0xffc00000},
}};

// The names taken out of use, all in upper case because every caller passes them through Upper.
// Being local to the function, the set is built on first use. Names are matched whole: removing
// "SAVE_ICON" leaves "SAVE_ICON_S" available.
std::set<QString>& Removed()
{
    static std::set<QString> removed;
    return removed;
}

// The length is passed along because a string_view need not end in a zero byte.
QString Upper(std::string_view name) { return QString::fromLatin1(name.data(), qsizetype(name.size())).toUpper(); }

// A raised (or, pressed, sunken) button face with its label; grey when disabled.
QImage ButtonPicture(const TButtonPicture& picture, TLook look)
{
    QImage image(ButtonWidth, ButtonHeight, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter painter(&image);
    // Covers columns 1 to 50 and rows 1 to 37, leaving a one-pixel grey margin around the bevel.
    const QRect face(1, 1, ButtonWidth - 2, ButtonHeight - 2);
    const bool pressed = look == TLook::Pressed;
    // Light on the top and left edges looks raised, and swapping the two pens makes the face look
    // sunken. The second pair of lines also overwrites the corners it shares with the first.
    painter.setPen(pressed ? QColor(128, 128, 128) : Qt::white);
    painter.drawLine(face.topLeft(), face.topRight());
    painter.drawLine(face.topLeft(), face.bottomLeft());
    painter.setPen(pressed ? Qt::white : QColor(128, 128, 128));
    painter.drawLine(face.bottomLeft(), face.bottomRight());
    painter.drawLine(face.topRight(), face.bottomRight());
    QFont font = painter.font();
    // A size in pixels keeps the label in proportion to the fixed face whatever the screen
    // resolution.
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(look == TLook::Disabled ? QColor(128, 128, 128) : QColor::fromRgb(picture.Colour));
    // The label shifts one pixel right and down while pressed, so it seems to move with the face.
    painter.drawText(face.translated(pressed ? 1 : 0, pressed ? 1 : 0), Qt::AlignCenter,
                     QString::fromLatin1(picture.Label.data(), qsizetype(picture.Label.size())));
    return image;
}

// A filled box with a white border and centred text, standing in for a picture.
QImage Framed(int width, int height, QColor colour, const QString& text)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height;
    // without the shrinking, the right and bottom edges would fall outside the image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// The arrow of the drag cursor, rows from the top: '#' black, 'o' white, '.' neither.
constexpr std::string_view DragArrow = R"(
#
##
#o#
#oo#
#ooo#
#oooo#
#ooooo#
#oooooo#
#ooooooo#
#oooo#####
#o#oo#
##.#oo#
#..#oo#
....#oo#
....#oo#
.....##
)";

// The drag cursor's picture ("DRAG_C1": the arrow on black) or its mask ("DRAG_C2": black
// on the arrow, white elsewhere), 32 x 32; the caller writes a name on the mask below the
// arrow.
QImage DragCursorBitmap(bool mask)
{
    constexpr int side = 32;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(mask ? Qt::white : Qt::black);
    // The raw string opens with a line break, which would otherwise count as an empty first row.
    std::string_view rest = DragArrow.substr(1);
    for (int y = 0; !rest.empty() && y < side; ++y) {
        // Without a further line break find returns npos, and the minimum makes the row run to the
        // end of the text.
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view row = rest.substr(0, end);
        // Drops the row and its line break; the minimum keeps the cut from passing the end when
        // there is no break.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        for (int x = 0; x < int(row.size()) && x < side; ++x) {
            const char c = row[size_t(x)];
            if (c == '.')
                continue;
            // On the mask both '#' and 'o' turn black, so the arrow's white inside belongs to its
            // shape too.
            image.setPixel(x, y, mask || c == '#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return image;
}

QImage DrawBitmap(const QString& name)
{
    // Whole names are compared, so "LCHOOSER_ICON" is not taken for "CHOOSER_ICON". For example,
    // "SAVE_ICON_D" fails the first two tests of its entry and gives the disabled picture.
    for (const TButtonPicture& picture : ButtonPictures) {
        const QString base = Upper(picture.Name);
        if (name == base)
            return ButtonPicture(picture, TLook::Normal);
        if (name == base + "_S")
            return ButtonPicture(picture, TLook::Pressed);
        if (name == base + "_D")
            return ButtonPicture(picture, TLook::Disabled);
    }
    if (name == "DRAG_C1" || name == "DRAG_C2")
        return DragCursorBitmap(name == "DRAG_C2");
    if (name == "LOGOA" || name == "LOGO")
        return Framed(96, 96, QColor(0, 96, 160), QStringLiteral("Logo"));
    // The first digit is the label and the second the state: 1 is the lighter picture here, 2 the
    // darker one below.
    if (name == "INFO11" || name == "INFO21")
        return Framed(40, 30, QColor(0, 128, 96), name == "INFO11" ? QStringLiteral("1") : QStringLiteral("2"));
    if (name == "INFO12" || name == "INFO22")
        return Framed(40, 30, QColor(0, 64, 48), name == "INFO12" ? QStringLiteral("1") : QStringLiteral("2"));
    return {};
}

}  // namespace

QImage LoadBitmapResource(std::string_view name)
{
    const QString wanted = Upper(name);
    if (Removed().contains(wanted))
        return {};
    return DrawBitmap(wanted);
}

void RemoveBitmapResource(std::string_view name) { Removed().insert(Upper(name)); }

void RestoreBitmapResource(std::string_view name) { Removed().erase(Upper(name)); }

}  // namespace kestrando
