/*
 * Tests the reading of task files in three stages: the bytes are split into lines, a header line
 * gives window settings and a title, and the body is laid out in rows for a number of columns. A
 * picture line takes as many rows as a callback says, which moves everything below it down.
 */
#include <gtest/gtest.h>

#include "interpreter/system/task_file.h"

namespace kestrando {

namespace {

std::vector<std::string> Texts(const std::vector<TTaskLine>& layout)
{
    std::vector<std::string> texts;
    for (const TTaskLine& line : layout)
        texts.push_back(line.Text);
    return texts;
}

std::vector<TTaskLine> Layout(std::vector<std::string> body, int columns, int pictureRows = 1)
{
    return LayoutTaskBody(body, 0, columns, [=](const TTaskLine&) { return pictureRows; });
}

TEST(TaskFile, LinesEndAtCrLfAndCtrlZ)
{
    // The length is given because the zero byte would end a C string. Zero bytes are dropped, and
    // a lone carriage return stays in its line.
    const std::string bytes("one\r\ntw\0o\rx\r\n\r\nlast\x1Ahidden\r\n", 29);
    EXPECT_EQ(TaskFileLines(bytes), (std::vector<std::string>{"one", "two\rx", "", "last"}));
    EXPECT_EQ(TaskFileLines("a\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(TaskFileLines("").empty());
}

TEST(TaskFile, Headers)
{
    const TTaskHeader shapes = ParseTaskHeader("#!%40,8,0,0 Shapes");
    EXPECT_TRUE(shapes.NoSizingFrame);
    EXPECT_TRUE(shapes.NotMovable);
    EXPECT_EQ(shapes.Columns, 40);
    EXPECT_EQ(shapes.Lines, 8);
    EXPECT_EQ(shapes.X, 0);
    EXPECT_EQ(shapes.Y, 0);
    EXPECT_EQ(shapes.Title, "Shapes");

    // An empty field is left unset, which differs from a written 0. Blanks before the title go;
    // those inside and after it stay.
    const TTaskHeader partial = ParseTaskHeader("#,5,,7   Two  words ");
    EXPECT_FALSE(partial.NoSizingFrame);
    EXPECT_EQ(partial.Columns, std::nullopt);
    EXPECT_EQ(partial.Lines, 5);
    EXPECT_EQ(partial.X, std::nullopt);
    EXPECT_EQ(partial.Y, 7);
    EXPECT_EQ(partial.Title, "Two  words ");

    EXPECT_EQ(ParseTaskHeader("#%99999999999").Columns, 65535);
    EXPECT_TRUE(ParseTaskHeader("#%").NotMovable);
    EXPECT_EQ(ParseTaskHeader("A title #5").Title, "A title #5");
    EXPECT_EQ(ParseTaskHeader("#1,2,3,4,5 t").Title, ",5 t");
    EXPECT_EQ(ParseTaskHeader(std::string(300, 'x')).Title.size(), 253u);
}

TEST(TaskFile, WordsWrapAtTheWidth)
{
    EXPECT_EQ(Texts(Layout({"red green blue yellow"}, 12)), (std::vector<std::string>{"red green", "blue yellow"}));
    EXPECT_EQ(Texts(Layout({"big@red@ball on the floor"}, 12)),
              (std::vector<std::string>{"big red ball", "on the floor"}));
    EXPECT_EQ(Texts(Layout({"abcdefghijklmnopq"}, 12)), (std::vector<std::string>{"abcdefghijkl", "mnopq"}));
    EXPECT_EQ(Texts(Layout({"one", "two", "", "three"}, 12)), (std::vector<std::string>{"one two", "", "three"}));
    // Two words of ten letters and a blank take 21 columns; a third would need 32, so each row
    // holds two.
    std::vector<std::string> twenty(20, "abcdefghij");
    EXPECT_EQ(TaskLineCount(Layout(twenty, 30)), 10);
}

TEST(TaskFile, PictureLines)
{
    // Each picture takes three rows: the pictures start at rows 1, 4 and 7, so the closing text is
    // at row 10 and the total is 11.
    const auto layout = Layout({"Look:", "#star, more", "$shapes.lgw 2, 3,4", "$x ,, 5", "after"}, 20, 3);
    ASSERT_EQ(layout.size(), 5u);
    EXPECT_EQ(layout[0].Text, "Look:");
    EXPECT_EQ(layout[1].Kind, TTaskLine::TKind::Bitmap);
    EXPECT_EQ(layout[1].FileName, "star");
    EXPECT_EQ(layout[1].Row, 1);
    EXPECT_EQ(layout[1].Rows, 3);
    EXPECT_EQ(layout[2].Kind, TTaskLine::TKind::Phases);
    EXPECT_EQ(layout[2].FileName, "shapes.lgw");
    EXPECT_EQ(layout[2].Row, 4);
    EXPECT_EQ((std::vector<int>{layout[2].FirstPhase, layout[2].PhaseCount, layout[2].Gap}),
              (std::vector<int>{2, 3, 4}));
    EXPECT_EQ((std::vector<int>{layout[3].FirstPhase, layout[3].PhaseCount, layout[3].Gap}),
              (std::vector<int>{1, 250, 0}));
    EXPECT_EQ(layout[4].Row, 10);
    EXPECT_EQ(TaskLineCount(layout), 11);
    // A name this long is dropped, not cut short.
    EXPECT_EQ(Layout({"#" + std::string(81, 'a')}, 20)[0].FileName, "");
}

}  // namespace

}  // namespace kestrando
