#include "shell/main_window.h"

#include "console/console_window.h"
#include "console/history_dialog.h"
#include "graphics/graph_window.h"
#include "graphics/text_settings.h"
#include "interpreter/base/error_state.h"
#include "shell/logo_application.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace kestrando {

uint8_t RunState = 0;
TMainWindow* MainWindowPtr = nullptr;

namespace {

constexpr int TextWindowRows = 6;

}  // namespace

TMainWindow::TMainWindow(const std::string& title)
{
    MainWindowPtr = this;
    SetMainAppWindow(this);
    setWindowTitle(QString::fromStdString(title));
    textWindow_ = new TConsoleWindow(this, QString(), TextWindowRows);
    // Ctrl+K opens the history of typed lines; its Paste puts the chosen text on the command line.
    auto* history = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    connect(history, &QShortcut::activated, this,
            [this] { RunBufDialog(this, [this] { textWindow_->QueueKey(Qt::Key_Insert, false, true); }); });
    // F9 and Alt+F9 ask the text window for a chooser (the extended keys 67 and 112).
    for (const auto& [keys, code] :
         {std::pair{QKeySequence(Qt::Key_F9), 67}, {QKeySequence(Qt::ALT | Qt::Key_F9), 112}}) {
        auto* chooser = new QShortcut(keys, this);
        connect(chooser, &QShortcut::activated, this, [this, code] { textWindow_->QueueEvent(2, 0, uint16_t(code)); });
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The normal size is the screen inset by an eighth on each side; the window starts maximised.
    setGeometry(screen.adjusted(screen.width() / 8, screen.height() / 8, -screen.width() / 8, -screen.height() / 8));
    setWindowState(Qt::WindowMaximized);
}

TMainWindow::~TMainWindow()
{
    if (MainWindowPtr == this)
        MainWindowPtr = nullptr;
}

void TMainWindow::SetGraphWindow(TGraphWindow* window)
{
    graphWindow_ = window;
    window->SetLayoutRequest([this] { ApplyLayout(); });
    window->SetPageFlagsRequest([this](bool centre, bool scrollBars) {
        centrePage_ = centre;
        pageScrollBars_ = scrollBars;
    });
    TextWindowHooks.SetRows = [](int rows) {
        MainWindowPtr->TextWindow()->SetVisibleRows(rows);
        MainWindowPtr->ApplyLayout();
    };
    TextWindowHooks.Rows = [] { return MainWindowPtr->TextWindow()->GetVisibleRows(); };
    PlaceChildren();
}

void TMainWindow::LayoutSplitScreen()
{
    layout_ = TLayout::Split;
    PlaceChildren();
}

void TMainWindow::LayoutTextScreen()
{
    layout_ = TLayout::Text;
    PlaceChildren();
}

void TMainWindow::LayoutGraphicsScreen()
{
    layout_ = TLayout::Graphics;
    PlaceChildren();
}

void TMainWindow::ApplyLayout() { PlaceChildren(); }

void TMainWindow::EnsureTextWindowShown()
{
    if (layout_ == TLayout::Graphics)
        LayoutSplitScreen();
}

void TMainWindow::PlaceChildren()
{
    const QRect client = rect();
    const int textHeight = std::min(client.height(), textWindow_->sizeHint().height());
    QRect graphArea = client;
    switch (layout_) {
    case TLayout::Split:
        textWindow_->setGeometry(0, client.height() - textHeight, client.width(), textHeight);
        textWindow_->show();
        graphArea.setHeight(client.height() - textHeight);
        break;
    case TLayout::Text:
        textWindow_->setGeometry(client);
        textWindow_->show();
        textWindow_->raise();
        break;
    case TLayout::Graphics:
        textWindow_->hide();
        break;
    }
    if (graphWindow_) {
        graphWindow_->FitGraphWindow(graphArea.width(), std::max(0, graphArea.height()), centrePage_, pageScrollBars_);
        graphWindow_->setVisible(layout_ != TLayout::Text);
    }
}

void TMainWindow::WaitMilliseconds(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms && ErrorCode == 0) {
        QTimer::singleShot(int(std::max<qint64>(1, ms - elapsed.elapsed())), [] {});
        Application->WaitMessages();
    }
}

void TMainWindow::resizeEvent(QResizeEvent* event)
{
    TLogoAppWindow::resizeEvent(event);
    PlaceChildren();
}

void TMainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    PostQuitMessage(0);
}

void SetRunState(uint8_t state)
{
    if (RunState == 3)
        return;
    RunState = state;
}

}  // namespace kestrando
