#include "shell/project_graphics.h"

#include <span>
#include <string>
#include <string_view>

#include "files/project/project_reader.h"
#include "graphics/boxes/box_turtles.h"
#include "graphics/images/image_values.h"
#include "graphics/images/phase_bitmaps.h"
#include "platform/codec/byte_streams.h"

namespace kestrando {

namespace {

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
    if (WritePhaseBitmaps(out, PhaseData(phase)) == 0)
        return false;
    bytes.append(reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size());
    return true;
}

}  // namespace

void InstallProjectGraphicsHooks()
{
    ProjectImageHooks.ReadPhase = ReadPhase;
    ProjectImageHooks.WritePhase = WritePhase;
    ProjectTurtleHooks.RedrawBox = RedrawBox;
}

}  // namespace kestrando
