#include "shell/project_page.h"

#include <string>
#include <string_view>

#include "files/project/project_reader.h"
#include "graphics/page_pictures.h"
#include "graphics/page_size.h"
#include "graphics/world_extents.h"
#include "native/file_access.h"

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
    const TTemporaryFile file;
    const TPageSize page = GetPictureSize();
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
    if (!file.Made() || !WriteWholeFile(file.Name(), bmp) || !LoadScreenPicture(nullptr, file.Name(), 0))
        return false;
    RedrawAllTurtles();
    return true;
}

}  // namespace

void InstallProjectPageHooks()
{
    ProjectPageHooks.Write = WritePagePicture;
    ProjectPageHooks.Read = ReadPagePicture;
}

}  // namespace kestrando
