/*
 * Checks the window and dialog helpers on live Qt widgets. Menus go from a parsed text table
 * through BuildUiMenu into nested QMenu objects, and dialogs go from a constant template through
 * TLogoDialog to ExecDialog, which the dialog seam answers in place of a user. Other tests follow
 * which windows get disabled and enabled again, and how busy levels nest. The main window pointer,
 * the busy level and UserProcedureRunning are process-wide, so each test that changes them puts
 * them back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cstdlib>
#include <memory>

#include "tests/shell/shell_test_support.h"
#include "texts/ui_text_table.h"
#include "windows/busy_cursor.h"
#include "windows/dialog_template.h"
#include "windows/exec_dialog.h"
#include "windows/logo_dialog.h"
#include "windows/logo_windows.h"
#include "windows/message_box.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

using shell_test::EnsureApplication;

class WindowBases : public ::testing::Test {
protected:
    // Qt cannot create a widget before the application object exists, so this has to come before
    // any test body.
    void SetUp() override { EnsureApplication(); }
};

TEST_F(WindowBases, SetWindowTextByIdCutsTo50Characters)
{
    QWidget window;
    QLabel label(&window);
    const QString full = QString::fromLatin1(BuiltInUiTexts().Find(613).value().data());
    // With a text of 50 characters or fewer the comparisons below would hold even if nothing were
    // cut.
    ASSERT_GE(full.size(), 60);
    SetWindowTextById(&window, 613);
    SetWindowTextById(&label, 613);
    EXPECT_EQ(window.windowTitle(), full.left(50));
    EXPECT_EQ(label.text(), full.left(50));
}

// A popup counts as one action of the menu around it, so Outer holds four: One, Inner, the
// separator and Two. The command number travels as the action's data, and +checked and +grayed
// become the checked and disabled states.
TEST_F(WindowBases, MenuBuilderNestsPopups)
{
    const UiTextTable table = UiTextTable::Parse("menu Test\n"
                                                 "  popup &Outer\n"
                                                 "    item 11 +checked One\n"
                                                 "    popup &Inner\n"
                                                 "      item 21 +grayed Deep\\tF2\n"
                                                 "    end\n"
                                                 "    separator\n"
                                                 "    item 12 Two\n"
                                                 "  end\n"
                                                 "  item 31 Top\n"
                                                 "end\n");
    const std::unique_ptr<QMenu> menu = BuildUiMenu(*table.FindMenu("test"));
    const QList<QAction*> top = menu->actions();
    ASSERT_EQ(top.size(), 2);
    QMenu* outer = top[0]->menu();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->title(), "&Outer");
    EXPECT_EQ(top[1]->data().toInt(), 31);
    const QList<QAction*> items = outer->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->data().toInt(), 11);
    EXPECT_TRUE(items[0]->isChecked());
    ASSERT_NE(items[1]->menu(), nullptr);
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->data().toInt(), 12);
    const QList<QAction*> deep = items[1]->menu()->actions();
    ASSERT_EQ(deep.size(), 1);
    EXPECT_EQ(deep[0]->text(), "Deep\tF2");
    EXPECT_FALSE(deep[0]->isEnabled());
    // The search goes down into nested popups: 21 sits two levels deep. A number that no item has
    // gives null.
    EXPECT_EQ(FindMenuItem(*menu, 21), deep[0]);
    EXPECT_EQ(FindMenuItem(*menu, 99), nullptr);

    const std::unique_ptr<QMenu> main = LoadUiMenu("main_menu");
    ASSERT_NE(main, nullptr);
    for (uint16_t command : std::initializer_list<uint16_t>{211, 309, 407, 650})
        EXPECT_NE(FindMenuItem(*main, command), nullptr) << command;
    for (const char* name : {"RUN_TIME", "EMPTY_MENU", "GRMENU", "GRMENU1"})
        EXPECT_NE(LoadUiMenu(name), nullptr) << name;
    // An unknown name gives null, whereas EMPTY_MENU above exists and gives a menu.
    EXPECT_EQ(LoadUiMenu("NOMENU"), nullptr);
}

// The main window with the memory window, a window the memory window owns,
// two task windows (one disabled already) and a plain child control.
struct WindowTree {
    // Declared first so that it exists before the windows made with it as parent. Qt parents
    // delete their children, which is why the raw pointers below are not deleted by this struct.
    TLogoAppWindow main;
    TLogoAppWindow* memory = new TLogoAppWindow(&main);
    TLogoTopWindow* owned = new TLogoTopWindow(memory);
    TLogoAppWindow* task = new TLogoAppWindow(&main);
    TLogoAppWindow* disabledTask = new TLogoAppWindow(&main);
    QPushButton* control = new QPushButton(&main);

    WindowTree()
    {
        for (QWidget* w : std::array<QWidget*, 5>{&main, memory, owned, task, disabledTask})
            w->show();
        // Disabled in advance, so that a test can tell a window that was restored from one that
        // should have been left alone.
        disabledTask->setEnabled(false);
        SetMainAppWindow(&main);
    }
    // Runs before the member main is destroyed, so the global pointer does not outlast the window.
    ~WindowTree() { SetMainAppWindow(nullptr); }
};

// Making the dialog disables the other windows, and destroying it enables them again. The dialog's
// own parent stays enabled, and so does the push button, which is a control and no window. A
// window already disabled beforehand is not enabled at the end.
TEST_F(WindowBases, DialogDisablesTheOtherWindowsAndSkipsDestroyedOnes)
{
    WindowTree tree;
    auto dialog = std::make_unique<TLogoDialog>(&tree.main);
    EXPECT_TRUE(tree.main.isEnabled());
    EXPECT_FALSE(tree.memory->isEnabled());
    EXPECT_FALSE(tree.owned->isEnabled());
    EXPECT_FALSE(tree.task->isEnabled());
    EXPECT_TRUE(tree.control->isEnabled());

    // Destroyed while the dialog still has it among the windows to restore; the reset below must
    // pass over it.
    delete tree.task;
    dialog.reset();
    EXPECT_TRUE(tree.memory->isEnabled());
    EXPECT_TRUE(tree.owned->isEnabled());
    EXPECT_FALSE(tree.disabledTask->isEnabled());
}

// Each list holds just the windows that its own call disabled. The second call finds nothing left
// to disable, so giving back its empty list changes nothing, and only the outer list brings the
// windows back and is emptied by that. The null argument spares no window, so the main window is
// listed too, in first place.
TEST_F(WindowBases, NestedDisablingListsOnlyWhatWasStillEnabled)
{
    WindowTree tree;
    DisabledWindowList outer = DisableAppWindows(nullptr);
    ASSERT_FALSE(outer.empty());
    EXPECT_EQ(outer.front(), &tree.main);
    EXPECT_FALSE(tree.main.isEnabled());
    DisabledWindowList inner = DisableAppWindows(nullptr);
    EXPECT_TRUE(inner.empty());
    EnableAppWindows(inner);
    EXPECT_FALSE(tree.main.isEnabled());
    EnableAppWindows(outer);
    EXPECT_TRUE(tree.main.isEnabled());
    EXPECT_TRUE(outer.empty());
}

// After the id and the kind comes a text number, then position and size in dialog units. Text 1 is
// the "OK" checked below, as number 90 in the dialog template is the title "Stop".
constexpr std::array<TControlTemplate, 4> kControls{{
    {101, ControlKind::Static, 0, 10, 8, 120, 16},
    {102, ControlKind::Edit, 0, 10, 30, 100, 12, CS_DISABLED},
    {1, ControlKind::DefaultButton, 1, 140, 8, 40, 14},
    {2, ControlKind::Button, 2, 140, 28, 40, 14},
}};
constexpr TDialogTemplate kDialog{90, 20, 20, 190, 60, kControls};

TEST_F(WindowBases, TemplatePlacesControlsByDialogUnits)
{
    // Four horizontal units make one base width and eight vertical units one base height. With a
    // base of 6 x 13 the width is 10 * 6 / 4 = 15, and the height 12 * 13 / 8 = 19.5 is rounded to
    // 20.
    EXPECT_EQ(DialogUnitsToPixels(QRect(4, 8, 10, 12), QSize(6, 13)), QRect(6, 13, 15, 20));

    TLogoDialog dialog(nullptr, kDialog);
    // Taken from the dialog's own font, so the expected sizes hold whichever font the platform
    // supplies.
    const QSize base = DialogBaseUnits(dialog.font());
    EXPECT_EQ(dialog.size(), DialogUnitsToPixels(QRect(20, 20, 190, 60), base).size());
    EXPECT_EQ(dialog.windowTitle(), "Stop");
    for (const TControlTemplate& control : kControls) {
        QWidget* widget = DialogControl(dialog, control.id);
        ASSERT_NE(widget, nullptr) << control.id;
        EXPECT_EQ(widget->geometry(), DialogUnitsToPixels(QRect(control.x, control.y, control.cx, control.cy), base))
            << control.id;
    }
    EXPECT_NE(qobject_cast<QLineEdit*>(DialogControl(dialog, 102)), nullptr);
    EXPECT_FALSE(DialogControl(dialog, 102)->isEnabled());
    auto* ok = qobject_cast<QPushButton*>(DialogControl(dialog, 1));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
}

// Fills its text control in SetupWindow rather than in the constructor, so the text shows up in
// the transcript only if ExecDialog has run the setup step.
class MessageDialog : public TLogoDialog {
public:
    MessageDialog() : TLogoDialog(nullptr, kDialog) { }
    void SetupWindow() override { SetWindowText(DialogControl(*this, 101), "Set up\nby number"); }
};

class AutoDialogs : public WindowBases {
protected:
    QString Transcript() const { return seam.Transcript(); }
    // As a member it is constructed before SetUp runs, and so possibly before there is an
    // application object; its constructor must not depend on one.
    shell_test::TAutoDialogSeam seam;
};

TEST_F(AutoDialogs, DefaultButtonAnswersAndTheTranscriptRecordsTheDialog)
{
    MessageDialog dialog;
    EXPECT_EQ(ExecDialog(dialog), IDOK);
    EXPECT_TRUE(dialog.IsSetUp());
    // The line break in the message is recorded as a blank, which keeps each dialog on one line.
    EXPECT_EQ(Transcript(), "[dialog Stop] Set up by number\n");

    // MB_DEFBUTTON2 makes the second button, No, the default. The byte E4 is an ä in the one-byte
    // texts and appears as that Unicode character in the transcript, which grows with each dialog.
    EXPECT_EQ(LogoMessageBox(nullptr, "Kestrando l\xE4uft", "Kestrando", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(LogoMessageBox(nullptr, "Once more?", "Question", MB_OKCANCEL), IDOK);
    EXPECT_EQ(Transcript(), "[dialog Stop] Set up by number\n"
                            "[dialog Kestrando] Kestrando l\u00E4uft\n"
                            "[dialog Question] Once more?\n");
}

// With no default button to press, the run still ends, with IDCANCEL. The dialog has no message
// either, so its line stops after the blank.
TEST_F(AutoDialogs, DialogWithoutDefaultButtonEndsAsCancel)
{
    QDialog dialog;
    dialog.setWindowTitle("Plain");
    EXPECT_EQ(ExecDialog(dialog), IDCANCEL);
    EXPECT_EQ(Transcript(), "[dialog Plain] \n");
}

// The level keeps counting however deep the nesting goes, and the override cursor is gone once the
// level is back at 0. An EndBusy too many leaves it at 0 rather than below.
TEST_F(WindowBases, BusyLevelsNestBeyondTheSavedCursors)
{
    for (int i = 0; i < 12; ++i)
        BeginBusy();
    EXPECT_EQ(BusyLevel(), 12);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    for (int i = 0; i < 12; ++i)
        EndBusy();
    EXPECT_EQ(BusyLevel(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EndBusy();
    EXPECT_EQ(BusyLevel(), 0);

    // While a user procedure runs, a plain BeginBusy is ignored and only the forced form counts.
    // The hook is global and is cleared again before ResetBusyCursor drops both levels at once.
    UserProcedureRunning = [] { return true; };
    BeginBusy();
    EXPECT_EQ(BusyLevel(), 0);
    BeginBusy(true);
    BeginBusy(true);
    EXPECT_EQ(BusyLevel(), 2);
    UserProcedureRunning = nullptr;
    ResetBusyCursor();
    EXPECT_EQ(BusyLevel(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace

}  // namespace kestrando
