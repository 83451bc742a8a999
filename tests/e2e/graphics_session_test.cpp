// Turtle graphics end to end: a fresh program per case, a 640 x 480 page
// first; err shows the error list of a failing instruction list.

#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kestrando {

namespace {

// One entry is one program run: typed follows the setup lines of ExpectGraphics, and name goes
// into each failure message to point at the entry.
struct TGraphicsCase {
    const char* name;
    std::vector<std::string> typed;
    std::vector<std::string> expected;  // lines of the transcript, in order
};

void ExpectGraphics(const TGraphicsCase& c)
{
    // These lines must stay ahead of the case. The first four define err, which runs a list under
    // catch and then shows the error, so a failure becomes a transcript line and the session goes
    // on. The last fixes the page on which the expected positions depend.
    std::vector<std::string> typed = {"to err :l", "catch \"error [run :l]", "show error", "end", "setgs [640 480]"};
    typed.insert(typed.end(), c.typed.begin(), c.typed.end());
    const TSessionResult result = RunSession(typed);
    EXPECT_FALSE(result.TimedOut) << c.name;
    EXPECT_EQ(result.ExitCode, 0) << c.name;
    EXPECT_TRUE(ContainsInOrder(result.Lines(), c.expected)) << c.name << "\ngot:\n" << result.Transcript;
}

}  // namespace

TEST(GraphicsSession, PageSize)
{
    // On the page 100 high, fd 60 passes the top and comes out at 60 - 99 = -39. The error text
    // keeps #a, #b and #c; the values stand in the last list, here the bounds 8 and 2048 and the
    // refused 5. A refused setgs leaves the page alone, and an empty item keeps its old value: [[]
    // 300 [] 1] turns [640 480 1 0] into [640 300 1 1].
    const TGraphicsCase cases[] = {
        {"a larger page", {"setgs [1200 900 0 1] show getgs", "cs fd 400 show ycor"}, {"[1200 900 0 1]", "400"}},
        {"sides out of range",
         {"err [setgs [5 300]]", "show getgs"},
         {"[6 [setgs needs a number from #a to #b, not #c] err 1 setgs [8 2048 5]]", "[640 480 1 0]"}},
        {"empty items keep their values",
         {"setgs [[] 300 [] 1] show getgs", "err [setgs \"big]"},
         {"[640 300 1 1]", "[2 [setgs does not like big as input] err 1 setgs big]"}},
        {"the world follows the page", {"setgs [200 100] fd 60 show ycor"}, {"-39"}},
    };
    for (const TGraphicsCase& c : cases)
        ExpectGraphics(c);
}

TEST(GraphicsSession, TurtleCreation)
{
    // Turtle 0 counts towards the limit: 3999 new names make 4000, the next name fails, but 17 can
    // be made again because it exists. Making a a second time moves it behind b. A failing
    // maketurtle is not undone: x keeps its home [5 6] and n stays listed.
    const TGraphicsCase cases[] = {
        {"options",
         {"(maketurtle \"k [-30 40 270 pu st]) tell \"k show pos show heading show shown? show pen"},
         {"[-30 40]", "270", "true", "penup"}},
        {"a bad option after the home values",
         {"err [(maketurtle \"x [5 6 fd])]", "tell \"x home show pos"},
         {"[2 [maketurtle does not like fd as input] err 1 maketurtle fd]", "[5 6]"}},
        {"tell inside ask",
         {"err [ask \"0 [(maketurtle \"n [tell])]]", "show allturtles"},
         {"[16 [maketurtle cannot be used here] err 1 maketurtle []]", "[0 n]"}},
        {"drawing order and a far home",
         {"(maketurtle \"a) (maketurtle \"b) (maketurtle \"a)", "(maketurtle \"far [1e30 0]) show allturtles",
          "tell \"far show xcor < 321"},
         {"[0 b a far]", "true"}},
        {"the turtle limit",
         {"repeat 3999 [(maketurtle repcount)]", "err [(maketurtle \"new)]", "(maketurtle 17 [3 4]) tell 17 show pos"},
         {"[30 [There are 4000 turtles already] err 1 maketurtle []]", "[3 4]"}},
        {"frame mode words",
         {"err [(maketurtle \"b [setframemode 5])]"},
         {"[2 [maketurtle does not like 5 as input] err 1 maketurtle 5]"}},
    };
    for (const TGraphicsCase& c : cases)
        ExpectGraphics(c);
}

// dotcolour reads the page at the turtle, so the pen is lifted before a move to a probe point; a
// lowered pen would draw there first.
TEST(GraphicsSession, Drawing)
{
    // Two rounds of 60 90 30 90 draw a rectangle from 0 0 to 30 60: 15 30 lies inside and has fill
    // colour 2, 0 30 lies on the edge in colour 0, 45 30 lies outside on 15. Wrapping takes off
    // the height: 300 - 479 = -179 on the whole page, 100 - 120 = -20 between -60 and 60.
    const TGraphicsCase cases[] = {
        {"a filled polygon",
         {"cs setfc 2 polygon [2 [60 90 30 90]] show pos",
          "pu setxy 15 30 show dotcolour setxy 0 30 show dotcolour setxy 45 30 show dotcolour"},
         {"[0 0]", "2", "0", "15"}},
        {"an outline filled inside",
         {"cs pd rt 45 polygonline [4 [50 90]] pu setxy 35 0 setfc 6 fill show dotcolour",
          "setxy 35 50 show dotcolour"},
         {"6", "15"}},
        {"bad descriptions",
         {"err [polygon [9999 [1 0]]]", "err [polygon [2 [5]]]", "polygon [] polygon [10000 [10000 [10000 [0 [1 2]]]]]",
          "show pos"},
         {"[2 [polygon does not like 9999 [1 0] as input] err 1 polygon [9999 [1 0]]]",
          "[2 [polygon does not like 2 [5] as input] err 1 polygon [2 [5]]]", "[0 0]"}},
        {"dots", {"cs setpc 4 dot show dotcolour pu fd 1 show dotcolour"}, {"4", "15"}},
        {"pen words",
         {"setpen \"pe show pen", "err [setpen \"home]", "setpen \"pu show pen"},
         {"penerase", "[2 [setpen does not like home as input] err 1 setpen home]", "penup"}},
        {"patterns and fill settings",
         {"setpattern 3 setfp 5 show (list pattern fp pw)", "setfc [1 2 3] show fc", "err [setfillmode 2]"},
         {"[3 5 1]", "[1 2 3]", "[6 [setfillmode needs a number from #a to #b, not #c] err 1 setfillmode [0 1 2]]"}},
        {"background",
         {"(setbg 9 0) show dotcolour clean show dotcolour", "setbg [10 20 30] show bg show dotcolour",
          "err [(setbg 2 5)]"},
         {"15", "9", "[10 20 30]", "[10 20 30]",
          "[6 [setbg needs a number from #a to #b, not #c] err 1 setbg [0 1 5]]"}},
        {"draw",
         {"setbg 4 draw show bg", "err [ask \"0 [draw]]"},
         {"15", "[16 [draw cannot be used here] err 1 draw []]"}},
        {"window and wrap",
         {"cs window fd 300 wrap show ycor", "cs (wrap [0 0 60 60]) fd 100 show ycor", "err [(wrap [1 2 3])]"},
         {"-179", "-20", "[2 [wrap does not like 1 2 3 as input] err 1 wrap [1 2 3]]"}},
        {"text and stamps draw without error",
         {"tt [hello world] (tt 1 \"x [3 4]) putimage emptyimage", "show pos"},
         {"[0 0]"}},
    };
    for (const TGraphicsCase& c : cases)
        ExpectGraphics(c);
}

TEST(GraphicsSession, TurtleState)
{
    // Phase numbers wrap round the 24 phases of the shape: 50 - 48 = 2 and -2 + 24 = 22. In
    // reorder the empty list stands for the turtles not named, so [[] b] puts b last. A refused
    // pen state or reorder must leave the old value whole, which is why the value is shown again
    // afterwards.
    const TGraphicsCase cases[] = {
        {"resetpalette keeps the turtles' pens",
         {"setpc 4 resetpalette show pc", "resetpalette print \"ok"},
         {"4", "ok"}},
        {"pen state",
         {"setpenstate [pe [1 2 3] 4 2] show penstate", "err [setpenstate [pd 3 1]]", "err [setpenstate [fd 3 1 0]]",
          "show penstate"},
         {"[pe [1 2 3] 4 2]", "[2 [setpenstate does not like pd 3 1 as input] err 1 setpenstate [pd 3 1]]",
          "[2 [setpenstate does not like fd 3 1 0 as input] err 1 setpenstate [fd 3 1 0]]", "[pe [1 2 3] 4 2]"}},
        {"pen state items out of range",
         {"err [setpenstate [pu 16 1 0]]", "err [setpenstate [pu 3 70000 0]]", "err [setpenstate [pu 3 1 5]]",
          "show penstate"},
         {"[6 [setpenstate needs a number from #a to #b, not #c] err 1 setpenstate [0 15 16]]",
          "[6 [setpenstate needs a number from #a to #b, not #c] err 1 setpenstate [0 65535 70000]]",
          "[6 [setpenstate needs a number from #a to #b, not #c] err 1 setpenstate [0 4 5]]", "[pd 0 1 0]"}},
        {"turtle state", {"cs ht setxy 10 20 rt 30 show butlast turtlestate"}, {"[10 20 30 pd ht]"}},
        {"phases",
         {"setframemode \"true setframe 50 show frame setframe -2 show frame", "show count getshape"},
         {"2", "22", "24"}},
        {"drawing order",
         {"(maketurtle \"a) (maketurtle \"b) (maketurtle \"c)", "reorder [[] b] show allturtles",
          "reorder \"c show allturtles", "err [reorder [a zz]]", "show allturtles"},
         {"[0 a c b]", "[c 0 a b]", "[31 [There is no turtle named zz] err 1 reorder zz]", "[c 0 a b]"}},
        {"tints",
         {"setshapecolour 4 show shapecolour stamp setshapecolour [] show shapecolour", "err [setshapecolour 16]"},
         {"4", "[]", "[6 [setshapecolour needs a number from #a to #b, not #c] err 1 setshapecolour [0 15 16]]"}},
    };
    for (const TGraphicsCase& c : cases)
        ExpectGraphics(c);
}

TEST(GraphicsSession, Geometry)
{
    // Headings run clockwise from north: from 10 10 to 20 0 is 10 right and 10 down, so 135.
    // inside? and outside? can both be true, as the shape of a turtle at 0 0 lies across the edge
    // of [0 0 20 20].
    const TGraphicsCase cases[] = {
        {"towards",
         {"setxy 10 10 show towards [20 0]", "(maketurtle \"v [-40 10]) show towards \"v",
          "err [show towards \"nobody]"},
         {"135", "270", "[31 [There is no turtle named nobody] err 1 towards nobody]"}},
        {"rectangles",
         {"cs ht setxy 30 40 show shapepos", "cs st show inside? [0 0 20 20] show outside? [0 0 20 20]",
          "show inside? [200 200 20 20] show (inside? [-5 5] [0 0 20 20])"},
         {"[30 40 0 0]", "true", "true", "false", "false"}},
        {"overlaps",
         {"(maketurtle \"v [0 0 0 st]) tell \"0 st show overlap? \"v show overlap? \"0 show overlapped",
          "err [show overlap? [v nobody]]"},
         {"true", "false", "[v]", "[31 [There is no turtle named nobody] err 1 overlap? nobody]"}},
        {"windows", {"show getwindow", "(window [-20 30 40 10]) show getwindow"}, {"[]", "[-20 30 40 10]"}},
        {"text settings",
         {"err [(setttext [] [10 400 0 0 0 0])]", "setts 10 show getts", "err [printgraphics 5]",
          "show 4 = count textsize \"hello"},
         {"[2 [setttext does not like 10 400 0 0 0 0 as input] err 1 setttext [10 400 0 0 0 0]]", "10",
          "[10 [printgraphics needs true or false, not 5] err 1 printgraphics 5]", "true"}},
    };
    for (const TGraphicsCase& c : cases)
        ExpectGraphics(c);
}

TEST(GraphicsSession, PagePictures)
{
    // Declared ahead of the session and kept to the end of the test, since its destructor deletes
    // the folder with the saved pictures.
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    // part has its top left corner at -10 30; loaded with that corner at 50 50 it moves by 60 and
    // 20. The line from 0 0 to 0 30 then runs from 60 20 to 60 50, so 60 40 reads 2 and 55 40
    // reads 15. Loading p1 without a position also brings back its page size.
    std::vector<std::string> typed = {
        "to err :l",
        "catch \"error [run :l]",
        "show error",
        "end",
        "setgs [200 100] setpc 4 fd 20 savescreen \"p1",
        "cs show dotcolour loadscreen \"p1 show dotcolour",
        "setgs [640 480] cs setpc 2 fd 30 (savescreen \"part [-10 30 20 40])",
        "cs pu (loadscreen \"part [50 50]) setxy 60 40 show dotcolour setxy 55 40 show dotcolour",
        "loadscreen \"p1 show getgs",
        "err [loadscreen \"nosuch]",
        "show getgs"};
    const TSessionResult result = RunSession(typed, options);
    EXPECT_EQ(result.ExitCode, 0);
    const auto lines = result.Lines();
    EXPECT_TRUE(ContainsInOrder(lines, {"15", "4", "2", "15", "[200 100 1 0]"})) << result.Transcript;
    EXPECT_NE(result.Transcript.find("[26 [loadscreen cannot use the file "), std::string::npos) << result.Transcript;
    EXPECT_NE(result.Transcript.find("nosuch.bmp]"), std::string::npos);
    EXPECT_TRUE(ContainsInOrder(lines, {"[200 100 1 0]"}));
    QDirIterator files(home.path(), {"p1.bmp"}, QDir::Files, QDirIterator::Subdirectories);
    // files.next() needs an entry to exist, so the test has to stop here if no picture was
    // written.
    ASSERT_TRUE(files.hasNext());
    // 54 bytes of headers and 100 rows of 200 pixels at 3 bytes; 600 bytes a row need no padding.
    EXPECT_EQ(QFileInfo(files.next()).size(), 60054);
}

// A one-bit BMP file of width x 1 pixels, all black.
std::string WideBitmap(uint32_t width)
{
    // A BMP row is padded to a multiple of 4 bytes: width 2100 gives 2131 / 32 = 66 units, 264
    // bytes. The pixels start after the file header, the info header and two palette entries, at
    // 62.
    const uint32_t row = (width + 31) / 32 * 4, offset = 14 + 40 + 8, size = offset + row;
    std::string bmp;
    // BMP stores its numbers low byte first; shifting gives that order on any host.
    auto put = [&bmp](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp += char((v >> (8 * i)) & 0xFF);
    };
    bmp += "BM";
    put(size, 4);
    put(0, 4);
    put(offset, 4);
    for (uint32_t v : {40u, width, 1u})
        put(v, 4);
    // Planes and bits per pixel take two bytes each; a four-byte value would shift every later
    // field.
    put(1, 2);
    put(1, 2);
    for (uint32_t v : {0u, row, 2835u, 2835u, 2u, 0u})
        put(v, 4);
    put(0x000000, 4);
    put(0xFFFFFF, 4);
    // Zero bits pick palette entry 0, which is black.
    bmp.append(row, '\0');
    return bmp;
}

TEST(GraphicsSession, AWholePageWiderThanAPageMayBeIsRefused)
{
    TSessionOptions options;
    options.Files = {{"projects/wide.bmp", WideBitmap(2100)}, {"projects/fits.bmp", WideBitmap(300)}};
    const TSessionResult result = RunSession({"setgs [640 480] catch \"error [loadscreen \"wide] show first error",
                                              "show getgs loadscreen \"fits show getgs"},
                                             options);
    // The file of width 2100, over the 2048 that setgs allows, leaves the page unchanged. The
    // small one makes it 300 by 1, below the 8 that setgs itself demands.
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"26", "[640 480 1 0]", "[300 1 1 0]"})) << result.Transcript;
}

TEST(GraphicsSession, ShapesFromImageFiles)
{
    TSessionOptions options;
    options.Files = {{"images/readme.txt", "the image folder"}};
    const TSessionResult result =
        RunSession({"setgs [640 480] cs saveimage \"shp getimage [0 0 10 10]",
                    "(maketurtle \"k [10 10 \"shp st]) tell \"k", "show count getshape show pos",
                    "putimage \"shp show error", "catch \"error [(maketurtle \"q [\"nosuch])] show first error"},
                   options);
    // The count of 1 comes from the saved picture, in place of the 24 phases of a new turtle's
    // shape; [] shows that putimage raised no error.
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"1", "[10 10]", "[]", "26"})) << result.Transcript;
}

}  // namespace kestrando
