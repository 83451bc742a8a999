/*
 * Fills the hook tables that let project files carry images, box turtles, an icon and button panel
 * state without calling the graphics code directly. The hooks must be installed before a project
 * that needs them is read or written.
 */
#include "shell/project_graphics.h"

#include <QIcon>
#include <QPixmap>

#include <span>
#include <string>
#include <string_view>

#include "buttons/button_panel.h"
#include "files/project/project_icon.h"
#include "files/project/project_reader.h"
#include "graphics/boxes/box_turtles.h"
#include "graphics/images/image_values.h"
#include "graphics/images/phase_bitmaps.h"
#include "platform/bitmap_files.h"
#include "platform/codec/byte_streams.h"
#include "shell/main_window.h"

namespace kestrando {

namespace {

// On success used receives the number of bytes consumed, so the caller can step past the phase. On
// failure the result is Nil and used is unchanged.
TValue ReadPhase(std::string_view bytes, bool mask, size_t& used)
{
    TMemoryReader in(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    TPhaseData phase;
    if (!ReadPhaseBitmaps(in, phase, mask ? 1 : 0))
        return Nil;
    used = size_t(in.Position());
    return MakePhase(phase);
}

bool WritePhase(TValue phase, std::string& bytes)
{
    TMemoryWriter out;
    // The phase goes to its own buffer first, so a failure leaves bytes untouched.
    if (WritePhaseBitmaps(out, PhaseData(phase)) == 0)
        return false;
    bytes.append(reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size());
    return true;
}

// The picture with the mask's white pixels transparent.
QPixmap IconPixmap(const TDib& picture, const TDib& mask)
{
    // The format needs an alpha channel, because the value 0 written below means fully
    // transparent. Pixels beyond a smaller mask stay as they are.
    QImage image = ImageOfDib(picture).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height() && y < mask.Height; ++y)
        for (int x = 0; x < image.width() && x < mask.Width; ++x)
            if (mask.At(x, y) != 0)
                image.setPixel(x, y, 0);
    return QPixmap::fromImage(image);
}

void ShowIcon(const TProjectIcon* icon)
{
    if (!MainWindowPtr)
        return;
    // Left null when there is no project icon, which makes the main window restore its own.
    QIcon shown;
    if (icon) {
        shown.addPixmap(IconPixmap(icon->Picture, icon->Mask));
        // LargeMask must be present whenever LargePicture is.
        if (icon->LargePicture)
            shown.addPixmap(IconPixmap(*icon->LargePicture, *icon->LargeMask));
    }
    MainWindowPtr->SetMainWindowIcon(shown);
}

}  // namespace

void InstallProjectGraphicsHooks()
{
    ProjectImageHooks.ReadPhase = ReadPhase;
    ProjectImageHooks.WritePhase = WritePhase;
    ProjectTurtleHooks.RedrawBox = RedrawBox;
    ProjectIconHooks.Show = ShowIcon;
    ProjectButtonHooks.Shown = [] { return ButtonPanelPtr && ButtonPanelPtr->Shown(); };
    ProjectButtonHooks.GeometrySet = [] { return GetButtonPanelGeometry().GeometrySet; };
}

}  // namespace kestrando
