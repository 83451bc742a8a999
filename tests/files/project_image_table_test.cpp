#include "files/project/project_reader.h"

#include <gtest/gtest.h>

#include <span>

#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/startup/interpreter_startup.h"
#include "interpreter/values/list_building.h"
#include "interpreter/workspace/workspace.h"
#include "platform/codec/dib.h"

namespace kestrando {

namespace {

std::string Long(uint32_t n)
{
    return {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
}

// A phase decoded without bitmaps of its own, as far as its BMP goes.
TValue ReadPhase(std::string_view bytes, bool, size_t& used)
{
    TMemoryReader in(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    const auto colour = ReadDib(in);
    if (!colour)
        return Nil;
    used = size_t(in.Position());
    const TValue phase = MakeImageHolder(0, 0);
    ImagePhase(phase).Width = uint16_t(colour->Width);
    ImagePhase(phase).Height = uint16_t(colour->Height);
    return phase;
}

std::string OnePixelImage()
{
    const TDib dib{1, 1, false, {0xFF0000}};
    TMemoryWriter out;
    WriteDib(out, dib);
    return std::string("\x01\0\0\x01\x01\0", 6) +
           std::string(reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size());
}

// The header, an image table of three sections (the second cut short) and variables vn holding
// image n.
std::string ThreeImages()
{
    std::string file = Long(53) + char(1) + Long(0x4E2) + std::string(40, '\0') + Long(53);
    file[9 + 9] = 3;  // the layout byte
    const std::string image = OnePixelImage();
    for (const std::string& payload : {image, image.substr(0, 30), image})
        file += Long(uint32_t(file.size() + 5 + payload.size())) + char(10) + payload;
    for (char n = 1; n <= 3; ++n) {
        const std::string payload = std::string("\0\x02v", 3) + char('0' + n) + "\x65" + char(n) + '\0';
        file += Long(uint32_t(file.size() + 5 + payload.size())) + char(6) + payload;
    }
    return file + Long(uint32_t(file.size() + 5)) + char(0);
}

class ProjectImageTable : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(InitHeap());
        StartInterpreter();
        ProjectImageHooks.ReadPhase = ReadPhase;
    }
    static TValue ValueOf(const char* name)
    {
        const TValue symbol = FindWord(name);
        if (symbol == Nil)
            return Nil;
        const TValue value = Symbol(symbol).Value;
        return value;
    }
};

// A tolerant load keeps the images before one it cannot read and takes the references past them
// as the empty list; a normal load fails.
TEST_F(ProjectImageTable, AnImageThatCannotBeReadEndsTheTable)
{
    LoadProjectBytes(ThreeImages(), "three.lgp", ProjectTolerant, 0);
    EXPECT_EQ(ErrorCode, 0);
    const TValue first = ValueOf("v1");
    ASSERT_NE(first, Nil);
    EXPECT_EQ(TagOf(first), TTag::Atom);
    EXPECT_EQ(Atom(first).Kind, ArrayKind + 1);
    EXPECT_EQ(ValueOf("v2"), EmptyList);
    EXPECT_EQ(ValueOf("v3"), EmptyList);
    EraseAll(true);
    SetError(0, Nil);
    LoadProjectBytes(ThreeImages(), "three.lgp", 0, 0);
    EXPECT_NE(ErrorCode, 0);
    SetError(0, Nil);
}

}  // namespace

}  // namespace kestrando
