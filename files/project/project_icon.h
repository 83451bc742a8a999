#pragma once
// The icon section of a project: a picture and mask pair, and optionally a second, larger pair.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/dib.h"

namespace kestrando {

struct TProjectIcon {
    TDib Picture;
    TDib Mask;  // white where the icon is transparent
    std::optional<TDib> LargePicture;
    std::optional<TDib> LargeMask;
};

// The pairs of an icon section's payload; nothing when the first pair, or a second pair that
// begins, cannot be read.
std::optional<TProjectIcon> ReadIconSection(std::string_view payload);

// The payload of the icon section of the project loaded last under its own name; empty for none.
extern std::string ProjectIcon;

// The main window's side, installed by the shell.
struct TProjectIconHooks {
    // The main window shows the icon; nullptr gives it the program's own again.
    void (*Show)(const TProjectIcon* icon) = nullptr;
};
extern TProjectIconHooks ProjectIconHooks;

// The icon written with a project: its own, else a 32 x 32 picture of the page (a BMP file's
// bytes, made only when asked for); empty when there is neither.
std::string IconToWrite(const std::function<std::string_view()>& pageBmp);

// The project has no icon of its own any more.
void ForgetProjectIcon();

}  // namespace kestrando
