/*
 * Moves the page picture and the window settings between a project and the running program. The
 * picture travels through a temporary file, because the routines that save and load it work with
 * file names. Settings are copied directly, and a refused page size leaves the window untouched.
 */
#include "shell/project_page.h"

#include <string>
#include <string_view>

#include "console/console_window.h"
#include "files/project/project_reader.h"
#include "files/project/project_settings.h"
#include "graphics/background.h"
#include "graphics/page_pictures.h"
#include "graphics/page_size.h"
#include "graphics/world_extents.h"
#include "native/file_access.h"
#include "shell/main_window.h"

namespace kestrando {

namespace {

// A temporary file that is deleted when it goes.
class TTemporaryFile {
public:
    TTemporaryFile() { made_ = MakeTempFileName(name_, "LGP"); }
    ~TTemporaryFile()
    {
        if (made_)
            EraseFileByName(name_);
    }
    bool Made() const { return made_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    bool made_ = false;
};

bool WritePagePicture(std::string& bmp)
{
    // Erased by its destructor on each return path below.
    const TTemporaryFile file;
    const TPageSize page = GetPictureSize();
    // The corners are inclusive: a page of 800 by 600 is saved as 0, 0 to 799, 599.
    if (!file.Made() || !SaveScreenRect({0, 0, page.Width - 1, page.Height - 1}, file.Name()))
        return false;
    auto bytes = ReadWholeFile(file.Name());
    if (!bytes)
        return false;
    bmp = std::move(*bytes);
    return true;
}

bool ReadPagePicture(std::string_view bmp)
{
    const TTemporaryFile file;
    // The tests run in order and stop at the first failure, so loading is tried only on a fully
    // written file.
    if (!file.Made() || !WriteWholeFile(file.Name(), bmp) || !LoadScreenPicture(nullptr, file.Name(), 0))
        return false;
    // Drawn after the picture, so that it does not cover the turtles.
    RedrawAllTurtles();
    return true;
}

void ReadWindowSettings(TProjectSettings& s)
{
    const TPageSize page = GetPictureSize();
    s.PageWidth = uint16_t(page.Width);
    s.PageHeight = uint16_t(page.Height);
    s.Centred = page.Centred ? 1 : 0;
    s.Scrollable = page.Scrollable ? 1 : 0;
    s.SpeedBarHidden = SpeedBarHeight == 0 ? 1 : 0;
    s.BackgroundValue = GetBackgroundColour();
    // Without a main window, Layout and TextLines keep the caller's values.
    if (!MainWindowPtr)
        return;
    s.Layout = uint8_t(MainWindowPtr->Layout());
    if (const TConsoleWindow* text = MainWindowPtr->TextWindow())
        s.TextLines = uint16_t(text->GetVisibleRows());
}

// A page of side 0 or past the limit is refused.
bool ApplyWindowSettings(const TProjectSettings& s)
{
    if (s.PageWidth < MinPageSide || s.PageWidth > MaxPageSide || s.PageHeight < MinPageSide ||
        s.PageHeight > MaxPageSide)
        return false;
    // Done before any window change, so a refusal here changes neither layout nor speed bar.
    if (SetPictureSize({s.PageWidth, s.PageHeight, s.Centred == 1, s.Scrollable == 1}) == 0)
        return false;
    if (MainWindowPtr) {
        // A count of 0 keeps the present height.
        if (s.TextLines != 0)
            MainWindowPtr->SetTextWindowHeight(s.TextLines);
        MainWindowPtr->ShowSpeedBar(s.SpeedBarHidden == 0);
        // Any value other than text or graphics falls back to split.
        if (s.Layout == uint8_t(TLayout::Text))
            MainWindowPtr->LayoutTextScreen();
        else if (s.Layout == uint8_t(TLayout::Graphics))
            MainWindowPtr->LayoutGraphicsScreen();
        else
            MainWindowPtr->LayoutSplitScreen();
    }
    // A nonzero BackgroundValue loses its top four bits: 0xF1000002 becomes 0x01000002. With 0 the
    // Background field is used instead, so 4 becomes 0x01000004.
    SetBackgroundColour(s.BackgroundValue != 0 ? s.BackgroundValue & 0x0FFFFFFF : 0x01000000u + s.Background);
    return true;
}

}  // namespace

void InstallProjectPageHooks()
{
    ProjectWindowHooks.Read = ReadWindowSettings;
    ProjectWindowHooks.Apply = ApplyWindowSettings;
    ProjectPageHooks.Write = WritePagePicture;
    ProjectPageHooks.Read = ReadPagePicture;
}

}  // namespace kestrando
