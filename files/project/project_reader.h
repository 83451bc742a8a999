#pragma once
// LoadProject: a project file read into the running program under a section mask and mode bits.

#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// Mode bits of LoadProject.
constexpr uint8_t ProjectBury = 1;      // every procedure, variable and property list buried
constexpr uint8_t ProjectMerge = 2;     // name, information, icon and button panel not taken
constexpr uint8_t ProjectSettings = 4;  // the header's settings applied
constexpr uint8_t ProjectTolerant = 8;  // damage passed over where possible

// The project loaded last under its own name: set only when such a load succeeds, so that a
// failed load leaves no project file current.
extern std::string ProjectFileName;
// The project named last; an empty name given to a reader means this one.
extern std::string LastProjectName;
// The sections mask of the project last loaded under its own name.
extern uint16_t LoadedSectionsMask;
// The information section of the project loaded last.
extern std::string ProjectTitle;
extern std::string ProjectInfo2;  // the short text, at most 10 characters
extern std::string ProjectInfo3;
// False (command-line switch S) makes secret procedures load as ordinary ones.
extern bool TakeSecretProcedures;

// The root of the shared empty image of the turtle graphics, which installs it; unset, the
// empty image reads as the empty list.
extern const TValue* ProjectEmptyImage;
TValue EmptyImageOrList();

// What the turtles section needs of the turtle graphics, which installs it; unset, turtles are
// read and dropped.
struct TProjectTurtleHooks {
    // Appends the turtle, replacing one of the same name.
    void (*Insert)(TValue turtle) = nullptr;
    // The turtle of that name, or nil.
    TValue (*Find)(std::string_view name) = nullptr;
    // After the load: every turtle drawn again.
    void (*RedrawAll)() = nullptr;
    // The box of the turtle drawn from the variable of its name; unset, box turtles load as
    // ordinary ones.
    void (*RedrawBox)(TValue turtle) = nullptr;
};
extern TProjectTurtleHooks ProjectTurtleHooks;

// The page picture as a complete BMP file, installed by the turtle graphics side; false when it
// cannot be had or taken.
struct TProjectPageHooks {
    bool (*Write)(std::string& bmp) = nullptr;
    bool (*Read)(std::string_view bmp) = nullptr;
};
extern TProjectPageHooks ProjectPageHooks;

// The bitmaps of image phases, installed by the images side; unset, an image table is damage
// and images other than the template's shape and the empty image are not written.
struct TProjectImageHooks {
    // A phase of the colour BMP and, with mask, the mask BMP at the start of bytes, its width
    // and height those of the bitmap; nil when they cannot be read. used: the bytes taken.
    TValue (*ReadPhase)(std::string_view bytes, bool mask, size_t& used) = nullptr;
    // Appends the phase's colour BMP and, when it has a mask, its mask BMP; false when they
    // cannot be written.
    bool (*WritePhase)(TValue phase, std::string& bytes) = nullptr;
};
extern TProjectImageHooks ProjectImageHooks;

// The button panel, installed by the shell; unset, its section is read but not applied, and
// the writer leaves it out.
struct TProjectButtonHooks {
    bool (*Shown)() = nullptr;
    // Whether setbuttonssize or a project placed the panel; buttonssize then says where.
    bool (*GeometrySet)() = nullptr;
};
extern TProjectButtonHooks ProjectButtonHooks;

void InitProjectReader();

// erall: no project file, information, icon or loaded sections any more.
void ForgetLoadedProject();

// A name without extension gets ".lgp".
void NormaliseProjectName(std::string& name);

// Reads the named file (empty: LastProjectName); error 1050 with the name when it cannot be
// read or is damaged. Mask bit n takes sections of tag n; 0 takes the file's own mask.
void LoadProject(std::string name, uint8_t mode, uint16_t mask);

// The file as named, without a default extension; name is what errors and the project name take.
void LoadProjectFile(const std::string& file, const std::string& name, uint8_t mode, uint16_t mask);

// The same over bytes already read; name is what errors and the project name take.
void LoadProjectBytes(std::string_view bytes, const std::string& name, uint8_t mode, uint16_t mask);

}  // namespace kestrando
