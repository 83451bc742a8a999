/*
 * Lets Logo programs read and change the interpreter's shared folder strings.
 * InstallFolderPrimitives ties the primitive codes to handlers, which take their inputs off the
 * value stack, turn a kind word into a folder string with FolderOfKind and leave changes to
 * SetFolderFromInput. Errors travel in ErrorCode while the handler returns Nil. A change of
 * ScreenFolder goes through SetScreenFolder, because PictureFolder has to follow it.
 */
#include "interpreter/io/folder_primitives.h"

#include <string>

#include "interpreter/base/error_state.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/io/folders.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {

namespace {

// After a failed count check the inputs still lie on the value stack; taking them off keeps it
// balanced.
void DropInputs(uint8_t count)
{
    for (unsigned n = 0; n < count; ++n)
        PopValue();
}

void SetScreenFolder(TValue value)
{
    SetFolderFromInput(value, ScreenFolder);
    // PictureFolder may point to ProjectFolder until now. It moves only when the new folder was
    // accepted, so a rejected word leaves it where it was.
    if (ErrorCode == 0)
        PictureFolder = &ScreenFolder;
}

TValue setpath(uint16_t, uint8_t count)
{
    if (CheckInputCount(count, 1, 2)) {
        DropInputs(count);
        return Nil;
    }
    // The last input lies on top, so with two inputs the folder comes off before the kind.
    LocalRoot folder = PopValue();
    if (count == 1) {
        SetFolderFromInput(folder, ProjectFolder);
        return Nil;
    }
    LocalRoot kind = PopValue();
    std::string* target = FolderOfKind(kind);
    if (target == &ScreenFolder)
        SetScreenFolder(folder);
    else if (target)
        SetFolderFromInput(folder, *target);
    return Nil;
}

TValue path(uint16_t, uint8_t count)
{
    if (CheckInputCount(count, 0, 1)) {
        DropInputs(count);
        return Nil;
    }
    if (count == 0)
        return MakeWord(ProjectFolder);
    LocalRoot kind = PopValue();
    std::string* folder = FolderOfKind(kind);
    if (!folder)
        return Nil;
    // For the screen kind the answer is the folder PictureFolder points to, which can be
    // ProjectFolder.
    return MakeWord(folder == &ScreenFolder ? *PictureFolder : *folder);
}

TValue loadpath(uint16_t, uint8_t count)
{
    if (CheckInputCount(count, 0, 1)) {
        DropInputs(count);
        return Nil;
    }
    if (count == 0)
        return MakeWord(LoadPath);
    LocalRoot name = PopValue();
    if (CheckWordNotArray(name))
        return Nil;
    const std::string text = getstring(name);
    // With LoadPath c:\logo the input pic gives c:\logo\pic; an empty word gives LoadPath alone.
    return MakeWord(text.empty() ? LoadPath : LoadPath + "\\" + text);
}

TValue SetKindFolder(uint16_t code, uint8_t)
{
    LocalRoot value = PopValue();
    switch (static_cast<TPrimitiveCode>(code)) {
    case TPrimitiveCode::SetDemoPath:
        SetFolderFromInput(value, DemoFolder);
        break;
    case TPrimitiveCode::SetExercisePath:
        SetFolderFromInput(value, ProblemFolder);
        break;
    case TPrimitiveCode::SetShapePath:
        SetFolderFromInput(value, ImageFolder);
        break;
    case TPrimitiveCode::SetSoundPath:
        SetFolderFromInput(value, SoundFolder);
        break;
    // Of the codes registered for this handler only ScreenFolder is left here.
    default:
        SetScreenFolder(value);
        break;
    }
    return Nil;
}

}  // namespace

void InstallFolderPrimitives()
{
    static constexpr TFileRow Rows[] = {
        {TPrimitiveCode::SetDemoPath, SetKindFolder},
        {TPrimitiveCode::SetExercisePath, SetKindFolder},
        {TPrimitiveCode::SetShapePath, SetKindFolder},
        {TPrimitiveCode::SetSoundPath, SetKindFolder},
        {TPrimitiveCode::ScreenFolder, SetKindFolder},
        {TPrimitiveCode::SetPath, setpath},
        {TPrimitiveCode::Path, path},
        {TPrimitiveCode::LoadPath, loadpath},
    };
    SetFileHandlers(Rows);
}

}  // namespace kestrando
