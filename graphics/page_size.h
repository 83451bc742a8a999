#pragma once

// The page: the picture's size and the two page-layout flags that the main
// window keeps (centred in its area, scroll bars when larger than it).

namespace kestrando {

struct TPageSize {
    int Width = 0;
    int Height = 0;
    bool Centred = true;
    bool Scrollable = false;
};

// The page limits that setgs accepts.
constexpr int MinPageSide = 8;
constexpr int MaxPageSide = 2048;

// The speed bar's current height; unset while there is no speed bar, which
// then counts as shown (40).
extern int (*SpeedBarHeightHook)();

TPageSize GetPictureSize();
// 0 when the page cannot be made, 1 changed, 2 already this size. The flags
// are stored and the layout applied for 1 and 2.
int SetPictureSize(const TPageSize& page);
// The graphics window's default size, its height adjusted for the speed bar;
// centred, not scrollable.
TPageSize DefaultPictureSize();
// False when refused; when the size changed, the turtles are placed in the
// new world and the picture is cleared.
bool ChangePictureSize(const TPageSize& page);

}  // namespace kestrando
