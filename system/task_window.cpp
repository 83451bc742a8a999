/*
 * Shows a task file as a scrolling page of text and pictures in a window of its own, measured in
 * character cells. Init reads the header, settles size and place, and enters the window in a
 * shared list that serves searching, cascading and stepping between windows. The page asks its
 * window for the display lines at each paint or resize, and the window reads the file anew each
 * time, so edits appear without reopening. Closing removes the window from the list, and Qt then
 * deletes it.
 */
#include "system/task_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "graphics/images/image_files.h"
#include "graphics/images/image_values.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/catch_frame.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/values/value_predicates.h"
#include "native/file_names.h"
#include "native/os_paths.h"
#include "platform/bitmap_files.h"
#include "platform/code_page.h"
#include "platform/graphics_objects.h"
#include "platform/system_metrics.h"
#include "system/task_cascade.h"
#include "windows/fonts.h"

namespace kestrando {

namespace {

// Marks a coordinate that is still to be taken from the cascade.
constexpr int CascadeCoordinate = -32768;
constexpr char UntitledTask[] = "\xDAloha ";

// Open windows in the order they were made, which NextWindow follows. The list does not own them;
// a QPointer turns null if its window is deleted without being taken out.
std::vector<QPointer<TTaskWindow>> TaskWindows;

// An unreadable file gives nullopt, while an empty one gives an empty string, so a caller can tell
// them apart.
std::optional<std::string> ReadTaskBytes(const std::string& fileName)
{
    const auto path = OsPath(fileName);
    if (!path)
        return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A bitmap named in a task, from the task folder; null when missing.
QImage TaskBitmap(const std::string& name)
{
    if (name.empty())
        return {};
    std::string fileName = name;
    ExpandFileName(fileName, ProblemFolder, ".bmp");
    const THandle handle = LoadBitmapFile(fileName);
    const QImage* bitmap = handle ? GraphicsObjects().Bitmap(handle) : nullptr;
    // The pixels are copied before the handle is deleted, as the bitmap belongs to the graphics
    // objects.
    QImage image = bitmap ? bitmap->copy() : QImage();
    if (handle)
        DeleteObject(handle);
    return image;
}

// The colour bitmap where the mask is black; transparent elsewhere.
QImage MaskedPhase(const TPhaseData& phase)
{
    const QImage* colour = GraphicsObjects().Bitmap(phase.Colour);
    if (!colour)
        return {};
    QImage shown = colour->convertToFormat(QImage::Format_ARGB32);
    const QImage* mask = phase.Mask ? GraphicsObjects().Bitmap(phase.Mask) : nullptr;
    if (!mask)
        return shown;
    // Only the area shared by both bitmaps is masked; colour pixels beyond the mask's edge stay
    // opaque. A grey value of 128 or more counts as white, and pixel value 0 is fully transparent.
    for (int y = 0; y < shown.height() && y < mask->height(); ++y) {
        for (int x = 0; x < shown.width() && x < mask->width(); ++x) {
            if (qGray(mask->pixel(x, y)) >= 128)
                shown.setPixel(x, y, 0);
        }
    }
    return shown;
}

// The phases a "$" line names, read from the image file of the task folder. A read error
// shows nothing and leaves no error; the image file name of the image primitives is kept.
std::vector<QImage> TaskPhases(const TTaskLine& line)
{
    std::vector<QImage> phases;
    if (line.FileName.empty() || line.PhaseCount == 0)
        return phases;
    // Painting may happen while an error is already recorded, so the error code and datum are
    // saved here and put back at the end. The root keeps the datum alive while the read allocates.
    const TImageFileNameKeeper keeper;
    const uint16_t error = ErrorCode;
    LocalRoot datum = ErrorDatum;
    std::string fileName = line.FileName;
    ExpandFileName(fileName, ProblemFolder, ".lgw");
    ImageFileName = fileName;
    // Armed before the read so that an interpreter error thrown there ends in the catch below
    // instead of leaving the paint event.
    CatchFrameArming arming;
    try {
        // Phases count from 1 in the file and from 0 in the reader: 3 becomes 2, and both 0 and 1
        // become 0.
        LocalRoot image = ReadImagePhases(unsigned(std::max(0, line.FirstPhase - 1)), unsigned(line.PhaseCount));
        if (ErrorCode == 0 && image != Nil && IsArray(image)) {
            for (unsigned n = 1; n <= ArrayLength(image); ++n)
                phases.push_back(MaskedPhase(PhaseData(ArrayItem(image, n))));
        }
    } catch (const CatchFrame&) {
        arming.Recover();
    }
    // Reached after success and after a caught error alike.
    ErrorCode = error;
    ErrorDatum = datum;
    return phases;
}

std::string FileNamePart(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of('\\');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

}  // namespace

// Draws from left to right. With a phase 32 wide and a gap of 4, x goes from 10 to 46 for the next
// one. The phases are loaded from the file at each call.
void DrawPhases(QPainter& painter, QPoint at, const TTaskLine& line)
{
    for (const QImage& phase : TaskPhases(line)) {
        painter.drawImage(at, phase);
        at.rx() += phase.width() + line.Gap;
    }
}

// The client area: the display lines, scrolled by whole lines.
class TTaskPage : public QAbstractScrollArea {
public:
    explicit TTaskPage(TTaskWindow* window) : QAbstractScrollArea(window), window_(window)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setBackgroundRole(QPalette::Base);
        viewport()->setAutoFillBackground(true);
    }

    // The added 1 makes up for the pixel that Init leaves off the client size: 399 pixels at 8 per
    // cell are 50 columns, not 49. VisibleLines works the same way.
    int VisibleColumns() const
    {
        return std::min(int(MaxTaskColumns), (viewport()->width() + 1) / window_->CharacterWidth());
    }
    int VisibleLines() const { return (viewport()->height() + 1) / window_->LineHeight(); }

    // The layout of the file as it is now; the bar's range follows it.
    std::vector<TTaskLine> Layout()
    {
        std::vector<TTaskLine> layout = window_->DisplayLines();
        // The bar counts lines: 40 lines with 15 visible give positions 0 to 25. A task that fits
        // gives 0, which hides the bar.
        const int largest = std::max(0, TaskLineCount(layout) - VisibleLines());
        verticalScrollBar()->setRange(0, largest);
        verticalScrollBar()->setPageStep(std::max(1, VisibleLines()));
        return layout;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The bar's range is refreshed before its value is read, so a file that has become shorter
        // cannot leave the position past its end.
        const std::vector<TTaskLine> layout = Layout();
        QPainter painter(viewport());
        painter.setFont(FixedFontFace());
        painter.setPen(palette().color(QPalette::WindowText));
        const int lineHeight = window_->LineHeight();
        const int margin = window_->CharacterWidth() / 2;
        const int ascent = QFontMetrics(FixedFontFace()).ascent();
        const int position = verticalScrollBar()->value();
        for (const TTaskLine& line : layout) {
            // With position 3 and a line height of 16, row 5 is drawn at y 32.
            const int y = (line.Row - position) * lineHeight;
            // Skips lines wholly outside the view. A tall picture that begins above the top edge
            // has a negative y but is still drawn while its lower rows are visible.
            if (y + line.Rows * lineHeight <= 0 || y >= viewport()->height())
                continue;
            if (line.Kind == TTaskLine::TKind::Text)
                painter.drawText(margin, y + ascent, CodePageToQString(line.Text));
            else if (line.Kind == TTaskLine::TKind::Bitmap)
                painter.drawImage(margin, y, TaskBitmap(line.FileName));
            else
                DrawPhases(painter, QPoint(margin, y), line);
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        QScrollBar* bar = verticalScrollBar();
        // Control combinations are left to the base class and do not scroll here.
        if (event->modifiers() & Qt::ControlModifier) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        switch (event->key()) {
        case Qt::Key_Up:
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_PageUp:
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_Home:
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            break;
        case Qt::Key_End:
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        // Draws at once instead of waiting for the queued update from scrollContentsBy.
        viewport()->repaint();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        // The base class comes first; the layout then uses the new width and height for its
        // columns and scroll range.
        QAbstractScrollArea::resizeEvent(event);
        Layout();
    }

    // Both arguments are ignored: the bar moves in lines, not pixels, so the whole view is painted
    // again from the new position.
    void scrollContentsBy(int, int) override { viewport()->update(); }

private:
    // Not owned. The page is a child of this window and is deleted with it.
    TTaskWindow* window_;
};

// Sets up the page, the measures and the shortcuts; size, place and title are left to Init, which
// also enters the window in the list.
TTaskWindow::TTaskWindow(QWidget* parent, std::string fileName) : TLogoAppWindow(parent), fileName_(std::move(fileName))
{
    // A closed window is deleted by Qt, so a plain pointer to it must not be kept after close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The window class by which the main window tells task windows from others.
    setObjectName(QStringLiteral("TUWindow"));
    const QFontMetrics metrics(FixedFontFace());
    // Both measures are used as divisors, so they must be at least 1.
    cellWidth_ = std::max(1, metrics.averageCharWidth());
    lineHeight_ = std::max(1, metrics.lineSpacing());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps the layout from forcing a minimum size on the window, which may be only a few cells
    // large.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    page_ = new TTaskPage(this);
    // The window's size is in cells, however small.
    page_->setMinimumSize(1, 1);
    layout->addWidget(page_);
    // Focus given to the window passes to the page, where the scrolling keys are handled.
    setFocusProxy(page_);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this), &QShortcut::activated, this, &QWidget::close);
    for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_F6, Qt::ALT | Qt::Key_F6})
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this, &TTaskWindow::NextWindow);
}

// Returns null, with no window made, when the file cannot be read. A given geometry replaces the
// header's values as a whole, flags included; it is not merged with them. The caller has to show
// the window.
TTaskWindow* TTaskWindow::Init(QWidget* parent, const std::string& fileName, const std::optional<TTaskGeometry>& given)
{
    const auto bytes = ReadTaskBytes(fileName);
    if (!bytes)
        return nullptr;
    const std::vector<std::string> lines = TaskFileLines(*bytes);
    const TTaskHeader header = ParseTaskHeader(lines.empty() ? std::string() : lines[0]);
    auto* window = new TTaskWindow(parent, fileName);
    window->notMovable_ = given ? given->NotMovable : header.NotMovable;
    window->noSizingFrame_ = given ? given->NoSizingFrame : header.NoSizingFrame;

    const int cellWidth = window->cellWidth_;
    const int lineHeight = window->lineHeight_;
    // Counted twice, for the two opposite sides.
    const int frame = 2 * SystemMetric(window->noSizingFrame_ ? 5 : 32);
    const int caption = SystemMetric(4);
    const int screenWidth = SystemMetric(0);
    const int screenHeight = SystemMetric(1);
    int columns = given ? given->Columns : header.Columns.value_or(0);
    int rows = given ? given->Lines : header.Lines.value_or(0);
    int x = given ? given->X : header.X.value_or(CascadeCoordinate);
    int y = given ? given->Y : header.Y.value_or(CascadeCoordinate);
    // Zero asks for the default size, whether it was written or stands for a missing header value.
    if (columns == 0)
        columns = DefaultTaskColumns;
    if (rows == 0)
        rows = DefaultTaskLines;
    // The inner max keeps the upper bound from falling below the lower one on a small screen or
    // with a large font, which std::clamp does not allow.
    columns = std::clamp(columns, MinTaskColumns, std::max(MinTaskColumns, (screenWidth - frame) / cellWidth));
    rows = std::clamp(rows, 1, std::max(1, (screenHeight - frame - caption) / lineHeight));
    if (!given) {
        // The cascade mark is passed over, since clamping would turn it into 0. Given coordinates
        // are not clamped, so they may be negative.
        x = x == CascadeCoordinate ? x : std::clamp(x, 0, screenWidth);
        y = y == CascadeCoordinate ? y : std::clamp(y, 0, screenHeight);
    }
    // One missing coordinate is enough to use up a cascade place, but a coordinate that was set
    // keeps its value.
    if (x == CascadeCoordinate || y == CascadeCoordinate) {
        const QPoint next = NextCascadePosition(cellWidth, lineHeight);
        x = x == CascadeCoordinate ? next.x() : x;
        y = y == CascadeCoordinate ? next.y() : y;
    }
    // N lines of N times the line height less one fit without a bar.
    const QSize client(columns * cellWidth - 1, rows * lineHeight - 1);
    const int outerWidth = client.width() + frame;
    const int outerHeight = client.height() + frame + caption;
    // Moves the window back so that its right edge is on the screen: with a width of 400 on a
    // screen of 1024, x 800 becomes 624. A window wider than the screen starts at 0.
    if (x + outerWidth > screenWidth)
        x = std::max(0, screenWidth - outerWidth);
    if (y + outerHeight > screenHeight)
        y = std::max(0, screenHeight - outerHeight);

    const std::string title = header.Title.empty() ? UntitledTask + FileNamePart(fileName) : header.Title;
    window->setWindowTitle(CodePageToQString(title));
    if (window->noSizingFrame_)
        window->setFixedSize(client);
    else
        window->resize(client);
    // Set before the move, because moveEvent sends a window that is not movable back to place_.
    window->place_ = QPoint(x, y);
    window->move(window->place_);
    TaskWindows.emplace_back(window);
    return window;
}

int TTaskWindow::VisibleColumns() const { return page_->VisibleColumns(); }
int TTaskWindow::VisibleLines() const { return page_->VisibleLines(); }
int TTaskWindow::VerticalPosition() const { return page_->verticalScrollBar()->value(); }
int TTaskWindow::LargestPosition() const
{
    // Lays out again first, so that the maximum fits the file and window size of this moment.
    page_->Layout();
    return page_->verticalScrollBar()->maximum();
}
QAbstractScrollArea* TTaskWindow::Page() const { return page_; }

// Reads and lays out the file for the page's present width; an unreadable file gives no lines. The
// callback tells the layout how many text rows a picture takes, which means loading the picture
// just to measure it.
std::vector<TTaskLine> TTaskWindow::DisplayLines() const
{
    const auto bytes = ReadTaskBytes(fileName_);
    if (!bytes)
        return {};
    const int lineHeight = lineHeight_;
    return LayoutTaskBody(TaskFileLines(*bytes), 1, page_->VisibleColumns(), [lineHeight](const TTaskLine& line) {
        int height = 0;
        if (line.Kind == TTaskLine::TKind::Bitmap)
            height = TaskBitmap(line.FileName).height();
        // Phases stand side by side, so the tallest one sets the height.
        for (const QImage& phase : line.Kind == TTaskLine::TKind::Phases ? TaskPhases(line) : std::vector<QImage>())
            height = std::max(height, phase.height());
        // Rounds up to whole rows: 33 pixels at a line height of 16 take 3. A missing picture has
        // height 0 and still takes one row.
        return std::max(1, (height + lineHeight - 1) / lineHeight);
    });
}

void TTaskWindow::changeEvent(QEvent* event)
{
    TLogoAppWindow::changeEvent(event);
    // Minimising closes the window.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, &QWidget::close);
}

void TTaskWindow::closeEvent(QCloseEvent* event)
{
    TLogoAppWindow::closeEvent(event);
    // Taken out at once, since deletion comes later and FindTaskWindow would otherwise still
    // return the closing window.
    std::erase(TaskWindows, this);
    if (QWidget* main = MainAppWindow())
        main->activateWindow();
}

void TTaskWindow::moveEvent(QMoveEvent* event)
{
    TLogoAppWindow::moveEvent(event);
    // The inner move raises another move event, but the position then equals place_ and the
    // recursion ends.
    if (notMovable_ && pos() != place_)
        move(place_);
}

// Moves the window from within the program, even one marked as not movable: place_ is changed
// first, so moveEvent accepts the new position.
void TTaskWindow::MoveTo(QPoint place)
{
    place_ = place;
    showNormal();
    move(place);
    raise();
}

void TTaskWindow::NextWindow()
{
    showNormal();
    const auto self = std::find(TaskWindows.begin(), TaskWindows.end(), this);
    // Looks only at later windows and does not wrap. With A, B and C open, B leads to C, and C
    // leads to the main window.
    for (auto next = self == TaskWindows.end() ? self : std::next(self); next != TaskWindows.end(); ++next) {
        if (*next && (*next)->isVisible()) {
            (*next)->activateWindow();
            return;
        }
    }
    if (QWidget* main = MainAppWindow())
        main->activateWindow();
}

TTaskWindow* FindTaskWindow(const std::string& fileName)
{
    // Null entries go first, as the loop below uses the pointers without a test.
    std::erase_if(TaskWindows, [](const QPointer<TTaskWindow>& w) { return w.isNull(); });
    const QString wanted = CodePageToQString(fileName);
    for (const QPointer<TTaskWindow>& window : TaskWindows) {
        // Names are decoded before they are compared, so upper and lower case also match for
        // letters outside ASCII. The names must otherwise be spelled alike, folder included.
        if (CodePageToQString(window->FileName()).compare(wanted, Qt::CaseInsensitive) == 0)
            return window;
    }
    return nullptr;
}

void CascadeTaskWindows()
{
    // Starts again at the first place, so the windows line up in the order they were opened.
    ResetCascade();
    std::erase_if(TaskWindows, [](const QPointer<TTaskWindow>& w) { return w.isNull(); });
    for (const QPointer<TTaskWindow>& window : TaskWindows)
        window->MoveTo(NextCascadePosition(window->CharacterWidth(), window->LineHeight()));
}

void CloseAllTaskWindows()
{
    // Works on a copy, because closeEvent erases from TaskWindows and would upset a loop over it.
    // The pointers are tested since closing one window may have removed another.
    const std::vector<QPointer<TTaskWindow>> windows = TaskWindows;
    for (const QPointer<TTaskWindow>& window : windows) {
        if (window)
            window->close();
    }
}

}  // namespace kestrando
