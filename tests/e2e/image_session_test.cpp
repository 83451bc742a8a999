// Images end to end: a fresh program per case on a 640 x 480 page, an image
// folder and a screen folder in the program folder, which the case may read
// afterwards; err prints the code and the message of a failing instruction list.

#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

namespace kestrando {

namespace {

struct TImageCase {
    const char* name;
    std::vector<std::string> typed;
    std::vector<std::string> expected;  // lines of the transcript, in order
};

// The folder belongs to the caller, so files saved by the session are still there after it has
// ended. The definition of err comes first because the case lines call it.
TSessionResult RunImages(const std::vector<std::string>& lines, const QTemporaryDir& home)
{
    std::vector<std::string> typed = {"to err :l",      "catch \"error [run :l]", "make \"e error",
                                      "print first :e", "print item 2 :e",        "end",
                                      "setgs [640 480]"};
    typed.insert(typed.end(), lines.begin(), lines.end());
    TSessionOptions options;
    options.Home = home.path().toStdString();
    options.Files = {{"images/.keep", ""}, {"screens/.keep", ""}, {"tmp/.keep", ""}};
    // Temporary files go into a folder under home, where a test can count what a session left
    // behind.
    options.Environment = {{"TMPDIR", home.filePath("tmp").toStdString()}};
    return RunSession(typed, options);
}

void ExpectImages(const TImageCase& c, const QTemporaryDir& home)
{
    const TSessionResult result = RunImages(c.typed, home);
    EXPECT_FALSE(result.TimedOut) << c.name;
    EXPECT_EQ(result.ExitCode, 0) << c.name;
    EXPECT_TRUE(ContainsInOrder(result.Lines(), c.expected)) << c.name << "\ngot:\n" << result.Transcript;
}

// For cases that look at the transcript alone: the folder is deleted on return.
void ExpectImages(const TImageCase& c)
{
    QTemporaryDir home;
    ExpectImages(c, home);
}

// A file that cannot be opened gives an empty array, so a missing file shows up as size 0 in the
// callers' size checks.
QByteArray FileBytes(const QTemporaryDir& home, const char* name)
{
    QFile file(home.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(ImageSession, PhasesAndHotSpots)
{
    // getimage takes the reach left, up, right and down of the turtle plus its own dot: [4 1 0 2]
    // gives 4 + 0 + 1 = 5 by 1 + 2 + 1 = 4, with the hot spot at [4 1]. sethotspot leaves :t
    // itself unchanged: after [3 [7 8]] the last call still finds [2 2] in phase 3. Four pairs for
    // three phases are refused.
    const TImageCase cases[] = {
        {"getimage", {"make \"g getimage [4 1 0 2] show imagesize :g show hotspot :g"}, {"[5 4]", "[[4 1]]"}},
        {"sethotspot",
         {"make \"t (word getimage [0 0 0 0] getimage [1 1 1 1] getimage [2 2 2 2])",
          "show hotspot sethotspot :t [3 [7 8]]", "err [sethotspot :t [[1 1] [1 1] [1 1] [1 1]]]",
          "err [sethotspot :t [[1 2] 1 2 [3 4]]]", "show hotspot sethotspot :t [1 2 [3 4]]"},
         {"[[0 0][1 1][7 8]]", "sethotspot does not like [1 1][1 1][1 1][1 1] as input",
          "sethotspot does not like [1 2] 1 2 [3 4] as input", "[[1 2][1 1][2 2]]"}},
        {"sizes of nothing",
         {"show imagesize emptyimage show hotspot emptyimage", "err [getimage [300 0 0 0]]"},
         {"[0 0]", "[]", "getimage does not like 300 0 0 0 as input"}},
        {"mouse cursors",
         {"err [setmc 16]", "setmc getimage [3 3 3 3] setmc [] setmc emptyimage print \"ok"},
         {"setmc needs a number from #a to #b, not #c", "ok"}},
        {"a cursor that cannot be made",
         {"make \"s getimage [3 3 3 3] (image :s \"DESTROY)", "err [setmc :s]",
          "setmc 4 setmc 11 setmc 15 setmc 1 print \"ok"},
         {"5", "setmc cannot be carried out", "ok"}},
    };
    for (const TImageCase& c : cases)
        ExpectImages(c);
}

TEST(ImageSession, CommandLanguage)
{
    // Inputs stand before their command word. The line from 1 1 by 3 0 ends at x = 4, so 4 1 reads
    // 4 and 5 1 still reads 15. The frame of width 2 covers 0 and 1, so 1 1 has line colour 1 and
    // 2 2 has fill colour 14. A colour set in one image call lasts into the next until erall
    // resets it, after which the same line reads 0.
    const TImageCase cases[] = {
        {"a line",
         {"show (image 15 \"RCO [6 3] \"NEW 4 \"LCO [1 1 3 0] \"LIN [4 1] \"GET)",
          "show (image 15 \"RCO [6 3] \"NEW 4 \"LCO [1 1 3 0] \"LIN [5 1] \"GET)"},
         {"4", "15"}},
        {"a rectangle",
         {"make \"p (image 15 \"RCO [6 6] \"NEW 14 \"RCO 1 \"LCO 2 \"WID [0 0 6 6] \"REC)",
          "show (image :p [2 2] \"GET) show (image :p [1 1] \"GET) show imagesize :p"},
         {"14", "1", "[6 6]"}},
        {"destroy and leftovers",
         {"show (image (image [2 2] \"NEW) \"DESTROY [10 20 30])", "err [(image \"HFL [2 2])]",
          "err [(image [2 2] \"NEW \"DES)]", "err [image \"abc]", "(image [2 2] \"NEW \"destroy) print \"ok"},
         {"[10 20 30]", "image cannot be carried out", "image does not like DES as input",
          "Text words and arrays cannot be mixed in one word", "ok"}},
        {"settings stay until erall",
         {"(image 4 \"LCO)", "show (image 15 \"RCO [3 1] \"NEW [0 0 2 0] \"LIN [2 0] \"GET)", "erall",
          "show (image 15 \"RCO [3 1] \"NEW [0 0 2 0] \"LIN [2 0] \"GET)"},
         {"4", "Willkommen bei Kestrando!", "0"}},
        {"shapes change size",
         {"make \"p (image 2 \"RCO [10 20] \"NEW)", "show imagesize (image :p 90 \"ROT)",
          "show imagesize (image :p 0.5 \"RES)", "show imagesize (image :p [0 0 -3 2] \"COP)",
          "show count imagesize (image :p 1e30 \"ROT)", "show imagesize (image :p 100 \"TIL)"},
         {"[20 10]", "[5 10]", "[3 2]", "2", "[30 20]"}},
        {"text", {"show 5 < first imagesize (image 0 \"LCO [abc] \"TEX)"}, {"true"}},
    };
    for (const TImageCase& c : cases)
        ExpectImages(c);
}

TEST(ImageSession, ImageFiles)
{
    QTemporaryDir home;
    // -130 does not fit into one signed byte, so this hot spot shows that larger offsets survive
    // saving. [[2 1] [1 1]] loads phase 2 before phase 1, which puts hot spot [0 0] first. Asking
    // for phase 3 of a file with two phases fails like a file that is not there.
    ExpectImages({"long entries",
                  {"saveimage \"far sethotspot getimage [1 1 1 1] [-130 2]", "show hotspot loadimage \"far []",
                   "saveimage \"pair (image getimage [1 1 1 1] getimage [0 0 99 0])",
                   "show hotspot loadimage \"pair [[2 1] [1 1]]", "err [loadimage \"pair [3]]",
                   "err [loadimage \"ghost []]", "show imagesize loadimage \"pair [2]"},
                  {"[[-130 2]]", "[[0 0][1 1]]", "loadimage cannot use the file pair.lgw",
                   "loadimage cannot use the file ghost.lgw", "[100 1]"}},
                 home);
    const QByteArray far = FileBytes(home, "images/far.lgw");
    ASSERT_EQ(far.size(), 222);
    EXPECT_EQ(far.left(20).toHex(' '), "01 00 00 00 da 00 00 00 7e ff 02 00 03 03 82 00 00 00 42 4d");
    const QByteArray pair = FileBytes(home, "images/pair.lgw");
    ASSERT_EQ(pair.size(), 478);
    EXPECT_EQ(pair.mid(214, 6).toHex(' '), "00 00 06 01 00 00");
}

TEST(ImageSession, ClipboardImagesLeaveNoTemporaryFile)
{
    QTemporaryDir home;
    // printto replaces the image on the clipboard by text, so the second loadimage finds no image
    // and must fail.
    ExpectImages({"clipboard",
                  {"saveimage \"clipboard getimage [3 0 0 3] show imagesize loadimage \"clipboard []",
                   "printto \"clipboard print [junk] printto []", "err [loadimage \"clipboard []]"},
                  {"[4 4]", "loadimage cannot use the file CLIPBOARD"}},
                 home);
    // The Hidden filter is needed to see .keep and also finds leftovers with a leading dot.
    EXPECT_EQ(QDir(home.filePath("tmp")).entryList(QDir::Files | QDir::Hidden).size(), 1);  // .keep
}

TEST(ImageSession, Bitmaps)
{
    QTemporaryDir home;
    // snap is saved before setlogo changes the bitmap settings, so it has 24 bits per pixel. plain
    // and packed are saved after it, both 25 wide, but 40 and 41 rows high.
    ExpectImages({"bitmap files",
                  {"savebitmap \"snap getimage [2 2 2 2]",
                   "make \"s loadbitmap \"snap show imagesize :s show hotspot :s", "saveimage \"far getimage [0 0 0 0]",
                   "savebitmap \"far getimage [0 0 0 0] make \"x loadimage \"far [] show imagesize loadbitmap \"*",
                   "setlogo [maxbmpcolourbits 4 compressbmp 1]", "savebitmap \"plain getimage [12 20 12 19]",
                   "savebitmap \"packed getimage [12 20 12 20]", "err [loadbitmap \"ghost]"},
                  {"[5 5]", "[[0 0]]", "[1 1]"}},
                 home);
    const QByteArray snap = FileBytes(home, "screens/snap.bmp");
    // 5 pixels of 3 bytes are 15, padded to 16 a row; 5 rows make 80, plus 54 bytes of headers.
    ASSERT_EQ(snap.size(), 134);
    // In the BMP headers byte 28 starts the bits per pixel, byte 10 the offset of the pixels and
    // byte 34 their size in bytes.
    EXPECT_EQ(uint8_t(snap[28]), 24);
    EXPECT_EQ(uint8_t(snap[10]), 54);
    EXPECT_EQ(uint8_t(snap[34]), 80);
    QImageReader reader(home.filePath("screens/snap.bmp"));
    EXPECT_EQ(reader.read().size(), QSize(5, 5));
    // Byte 30 starts the compression field: 0 is none, 2 is run-length coding at 4 bits per pixel.
    // Under the same settings 25 x 40 pixels stay plain and one more row gets packed.
    EXPECT_EQ(uint8_t(FileBytes(home, "screens/plain.bmp")[30]), 0);
    EXPECT_EQ(uint8_t(FileBytes(home, "screens/packed.bmp")[30]), 2);
}

}  // namespace kestrando
