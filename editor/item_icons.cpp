/*
 * Draws the icons in code: a page shape in the colour of the kind, whose filling shows the state.
 * The whole table is made on the first request, and later requests copy from it.
 */
#include "editor/item_icons.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace kestrando {

namespace {

constexpr std::array<QRgb, 4> kKindColours = {qRgb(192, 128, 0), qRgb(0, 128, 128), qRgb(0, 0, 192), qRgb(128, 0, 128)};

QIcon MakeIcon(QRgb colour, int state)
{
    QPixmap pixmap(ItemIconSize, ItemIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRect page(2, 1, ItemIconSize - 5, ItemIconSize - 3);
    painter.setPen(QColor::fromRgb(colour));
    painter.setBrush(state == 0 ? QBrush(Qt::white) : QBrush(QColor::fromRgb(colour)));
    painter.drawRect(page);
    // State 2 is filled like state 1, so the white stroke has to come after the page.
    if (state == 2) {
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(page.left() + 3, page.bottom() - 2, page.right() - 2, page.top() + 3);
    }
    return QIcon(pixmap);
}

}  // namespace

QIcon ItemIcon(char kind, char state)
{
    // Made on the first call and not at program start, because a QPixmap needs the
    // QGuiApplication.
    static const std::array<std::array<QIcon, 3>, 4> icons = [] {
        std::array<std::array<QIcon, 3>, 4> made;
        for (std::size_t k = 0; k < made.size(); ++k)
            for (std::size_t s = 0; s < made[k].size(); ++s)
                made[k][s] = MakeIcon(kKindColours[k], static_cast<int>(s));
        return made;
    }();
    // Tested before the characters become indexes: '2' and '3' lead to icons[2][2].
    if (kind < '0' || kind > '3' || state < '1' || state > '3')
        return {};
    return icons[static_cast<std::size_t>(kind - '0')][static_cast<std::size_t>(state - '1')];
}

}  // namespace kestrando
