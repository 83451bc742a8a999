/*
 * Builds Qt fonts from requests, measures them and draws text into masks. Construction ends in the
 * private constructor, which settles the character set and calls Measure, so Extent and RenderMask
 * can rely on FMetrics. Measurements share one 1 x 1 device and so do not depend on the screen.
 */
#include "platform/raster_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/code_page.h"
#include "platform/raster_target.h"

namespace kestrando {

namespace {

constexpr int DefaultCellHeight = 16;

// Fonts are measured against a 96-dpi device.
const QImage& MeasuringDevice()
{
    static const QImage device = NewColourBitmap(1, 1);
    return device;
}

int CellHeight(const QFont& face)
{
    const QFontMetrics m(face, &MeasuringDevice());
    return m.ascent() + m.descent();
}

// A face whose character height, or cell height, is the asked one.
void SetHeight(QFont& face, int height)
{
    if (height < 0) {
        face.setPixelSize(-height);
        return;
    }
    const int cell = height == 0 ? DefaultCellHeight : height;
    face.setPixelSize(cell);
    const int got = CellHeight(face);
    // The cell height served as the first pixel size; if ascent plus descent come out taller, the
    // size is scaled down once in proportion. Asked for 16 with 19 measured, it becomes 256 / 19 =
    // 13.
    if (got > cell)
        face.setPixelSize(std::max(1, cell * cell / got));
}

QFont FaceOf(const TLogFont& request)
{
    QFont face = request.FaceName.empty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                          : QFont(CodePageToQString(request.FaceName));
    face.setStyleStrategy(QFont::NoAntialias);
    face.setHintingPreference(QFont::PreferFullHinting);
    // Weight 0 counts as unspecified and gives 400; the clamp keeps other values in the range
    // QFont accepts.
    face.setWeight(QFont::Weight(std::clamp(request.Weight == 0 ? 400 : request.Weight, 1, 1000)));
    face.setItalic(request.Italic != 0);
    face.setUnderline(request.Underline != 0);
    face.setStrikeOut(request.StrikeOut != 0);
    SetHeight(face, request.Height);
    return face;
}

TFont SystemFace(int weight)
{
    TLogFont request;
    request.Weight = weight;
    request.Height = DefaultCellHeight;
    return TFont(request);
}

}  // namespace

TFont::TFont(const TLogFont& request) : TFont(FaceOf(request), request) { }

// Consulted once while a font is constructed, so installing it later does not change existing
// fonts.
uint8_t (*GrantFontCharSet)(const TLogFont& request) = nullptr;

TFont::TFont(const QFont& face, const TLogFont& request) : FFace(face), FRequest(request)
{
    if (GrantFontCharSet)
        FCharSet = GrantFontCharSet(request);
    Measure();
}

TFont TFont::System()
{
    // Built at the first call, which must come after Qt's application object exists.
    static const TFont font = SystemFace(700);
    return font;
}

TFont TFont::SystemFixed()
{
    static const TFont font = [] {
        TLogFont request;
        request.Height = DefaultCellHeight;
        QFont face = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        face.setStyleStrategy(QFont::NoAntialias);
        face.setWeight(QFont::Normal);
        SetHeight(face, request.Height);
        return TFont(face, request);
    }();
    return font;
}

void TFont::Measure()
{
    const QFontMetrics m(FFace, &MeasuringDevice());
    FMetrics.Ascent = m.ascent();
    FMetrics.Descent = m.descent();
    FMetrics.Height = m.ascent() + m.descent();
    FMetrics.InternalLeading = std::max(0, FMetrics.Height - FFace.pixelSize());
    FMetrics.ExternalLeading = std::max(0, m.leading());
    FMetrics.AveCharWidth = m.averageCharWidth();
    FMetrics.MaxCharWidth = m.maxWidth();
}

TTextExtent TFont::Extent(std::string_view text) const
{
    const QFontMetrics m(FFace, &MeasuringDevice());
    return {m.horizontalAdvance(CodePageToQString(text)), FMetrics.Height};
}

QImage TFont::RenderMask(std::string_view text, int x, int y, bool baseline, const TRect& area) const
{
    QImage canvas = NewColourBitmap(area.Width(), area.Height());
    if (canvas.isNull() || area.IsEmpty())
        return NewMonoBitmap(0, 0);
    {
        // The painter's scope closes before the canvas is read, which ends the painting first.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(FFace);
        painter.setPen(Qt::white);
        painter.translate(x - area.Left, y - area.Top);
        // Qt turns clockwise for positive angles, hence the minus: an escapement of 900 gives -90
        // degrees. Rotating after the translation turns the text about the reference point.
        painter.rotate(-FRequest.Escapement / 10.0);
        // drawText expects the baseline, so a reference at the cell's top left moves down by the
        // ascent, along the rotated axes.
        painter.drawText(QPoint(0, baseline ? 0 : FMetrics.Ascent), CodePageToQString(text));
    }
    QImage mask = NewMonoBitmap(area.Width(), area.Height());
    for (int row = 0; row < canvas.height(); ++row) {
        const auto* from = reinterpret_cast<const uint32_t*>(canvas.constScanLine(row));
        uchar* to = mask.scanLine(row);
        // The pen is white, so the low byte alone tells glyph from background.
        for (int col = 0; col < canvas.width(); ++col)
            to[col] = (from[col] & 0xFF) >= 0x80 ? 0xFF : 0;
    }
    return mask;
}

}  // namespace kestrando
