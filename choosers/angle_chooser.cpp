#include "choosers/angle_chooser.h"

#include <QFont>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "choosers/chooser_buttons.h"
#include "choosers/chooser_request.h"
#include "choosers/sample_choosers.h"
#include "choosers/validating_edit.h"
#include "interpreter/values/number_parse.h"
#include "platform/code_page.h"
#include "windows/exec_dialog.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr int AngleEdit = 104;
constexpr int DialControl = 121;
constexpr int DialSize = 131;
constexpr int Centre = 65;
constexpr int SnapRadius = 48;
constexpr uint16_t AngleHelpTopic = 704;
constexpr size_t EditTextLimit = 21;

constexpr std::array<TControlTemplate, 6> Controls = {{
    {AngleEdit, ControlKind::Edit, 0, 100, 6, 50, 12},
    {DialControl, ControlKind::Custom, 0, 6, 6, 88, 88},
    {ChooserRun, ControlKind::DefaultButton, 0, 100, 26, 50, 14},
    {ChooserInsert, ControlKind::Button, 0, 100, 44, 50, 14},
    {ChooserCancel, ControlKind::Button, 0, 100, 62, 50, 14},
    {ChooserNothing, ControlKind::Button, 0, 100, 80, 50, 14},
}};
constexpr TDialogTemplate AngleTemplate = {0, 40, 40, 156, 100, Controls};

QPoint PointAt(long double direction, double radius)
{
    const double a = double((direction - 90) * std::numbers::pi_v<long double> / 180);
    return QPoint(Centre + int(std::lround(radius * std::cos(a))), Centre + int(std::lround(radius * std::sin(a))));
}

bool ReadAngle(std::string_view text, long double& angle) { return !text.empty() && ReadReal(text, angle) == 0; }

bool AcceptsAngle(std::string_view text)
{
    long double angle = 0;
    return text.empty() || text == "-" || (ReadAngle(text, angle) && angle >= -360 && angle <= 360);
}

long double IntoCircle(long double v)
{
    while (v < 0)
        v += 360;
    while (v >= 360)
        v -= 360;
    return v;
}

QLineEdit* Edit(const QWidget& dialog) { return qobject_cast<QLineEdit*>(DialogControl(dialog, AngleEdit)); }

}  // namespace

std::string FormatAngle(long double angle)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3Lf", angle);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text.substr(0, 20);
}

// ---- the dial ----

TAngleDial::TAngleDial(QWidget* parent, TAngleChooser& owner) : QWidget(parent), owner_(owner)
{
    setFixedSize(DialSize, DialSize);
}

void TAngleDial::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    owner_.DrawHand(painter);
}

void TAngleDial::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    grabMouse();
    owner_.TrackMouse(event->position().toPoint());
}

void TAngleDial::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        owner_.TrackMouse(event->position().toPoint());
}

void TAngleDial::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    releaseMouse();
}

// ---- the chooser ----

TAngleChooser::TAngleChooser(QWidget* parent, std::string& text, long double base, long double value, int sign)
    : TLogoDialog(parent, AngleTemplate), resultText_(text), value_(ChooserRunEnabled ? value : 0),
      base_(ChooserRunEnabled ? base : 0), sign_(sign), picture_(new TAngleDial(this, *this))
{
    ReplaceControl(*this, DialControl, picture_);
    picture_->setFixedSize(DialSize, DialSize);
    QLineEdit* edit = ReplaceWithValidatingEdit(*this, AngleEdit, AcceptsAngle);
    connect(edit, &QLineEdit::textChanged, this, [this] { Typed(); });
}

void TAngleChooser::MakeDial()
{
    const QColor window(192, 192, 192);
    dial_ = QImage(DialSize, DialSize, QImage::Format_RGB32);
    dial_.fill(window);
    QPainter painter(&dial_);
    painter.setPen(Qt::black);
    painter.setBrush(window);
    painter.drawEllipse(QRect(QPoint(20, 20), QPoint(110, 110)));
    QFont font;
    font.setPixelSize(9);
    font.setStyleHint(QFont::SansSerif);
    painter.setFont(font);
    for (int n = 0; n < 360; n += 45) {
        painter.setPen(n % 90 == 0 ? QColor(Qt::black) : QColor(128, 128, 128));
        const QString label = QString::number(n);
        const QPoint at = PointAt(base_ + sign_ * n, 56);
        const QRect box = painter.fontMetrics().boundingRect(label);
        const QRect placed(at.x() - box.width() / 2, at.y() - box.height() / 2, box.width(), box.height());
        painter.fillRect(placed, window);
        painter.drawText(placed, Qt::AlignCenter, label);
    }
    painter.setPen(Qt::black);
    painter.drawLine(PointAt(base_, 45), PointAt(base_ + 180, 45));
    painter.drawLine(PointAt(base_ + 90, 45), PointAt(base_ + 270, 45));
    painter.setPen(QColor(192, 192, 192));
    painter.drawLine(PointAt(base_ + 45, 45), PointAt(base_ + 225, 45));
    painter.drawLine(PointAt(base_ + 135, 45), PointAt(base_ + 315, 45));
}

void TAngleChooser::DrawHand(QPainter& painter) const
{
    if (dial_.isNull())
        return;
    painter.drawImage(QPoint(0, 0), dial_);
    painter.setPen(QPen(QBrush(Qt::red), 3));
    painter.drawLine(QPoint(Centre, Centre), PointAt(base_ + sign_ * value_, 43));
}

void TAngleChooser::SetupWindow()
{
    MakeDial();
    SetWindowTextById(this, 30);
    SetupChooserButtons(*this);
    ShowValue();
}

void TAngleChooser::ShowValue()
{
    picture_->update();
    Edit(*this)->setText(QString::fromStdString(FormatAngle(value_)));
}

void TAngleChooser::Typed()
{
    const std::string text = QStringToCodePage(Edit(*this)->text()).substr(0, EditTextLimit);
    long double angle = 0;
    value_ = ReadAngle(text, angle) ? angle : 0;
    picture_->update();
}

void TAngleChooser::TrackMouse(QPoint point)
{
    if (point.x() <= 0 || point.y() <= 0 || point.x() >= DialSize - 1 || point.y() >= DialSize - 1)
        return;
    const int dx = point.x() - Centre;
    const int dy = point.y() - Centre;
    if (dx == 0) {
        value_ = dy >= 0 ? sign_ * (180 - base_) : -sign_ * base_;
    } else {
        long double d = std::round(std::atan(double(dy) / dx) * 180 / std::numbers::pi) + 90;
        if (dx < 0)
            d -= 180;
        value_ = sign_ * (d - base_);
        if (dx * dx + dy * dy > SnapRadius * SnapRadius) {
            value_ = IntoCircle(value_);
            value_ = value_ < 22.5L ? 0 : (int(std::trunc(value_ - 22.5L)) / 45 + 1) * 45;
        }
    }
    value_ = IntoCircle(value_);
    ShowValue();
}

bool TAngleChooser::CanClose()
{
    const std::string text = QStringToCodePage(Edit(*this)->text()).substr(0, 20);
    if (text.empty() || text == "-")
        return false;
    resultText_ = FormatAngle(value_);
    return true;
}

void TAngleChooser::Command(int id)
{
    if (id == ChooserRun) {
        if (CanClose())
            done(ChooserRun);
    } else if (id == ChooserNothing) {
        if (ChooserHelp)
            ChooserHelp(AngleHelpTopic);
    } else {
        TLogoDialog::Command(id);
    }
}

int RunAngleChooser(QWidget* parent, std::string& text, long double heading)
{
    TAngleChooser dialog(parent, text, 0, heading, 1);
    return ExecDialog(dialog);
}

}  // namespace kestrando
