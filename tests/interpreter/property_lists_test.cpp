/*
 * Checks property lists by running Logo lines and looking at the error code, the shown result and
 * the symbols behind them. Pairs are stored by pprop or setplist, read by gprop and plist, removed
 * by remprop and listed by pps. Most tests build on the state their earlier lines left, so the
 * lines cannot be reordered freely.
 */
#include "primitive_fixture.h"

namespace kestrando {

namespace primitive_test {
namespace {

class PropertyListsTest : public PrimitiveTest { };

TEST_F(PropertyListsTest, NewPairsGoInFrontAndReplaceOlderOnes)
{
    EXPECT_EQ(Run("pprop \"x \"color \"red pprop \"x \"size 3"), 0);
    EXPECT_EQ(Show("plist \"x"), "[size 3 color red]");
    // Replacing a value also moves its pair to the front: color stood second behind size and now
    // comes first.
    EXPECT_EQ(Run("pprop \"x \"color \"blue"), 0);
    EXPECT_EQ(Show("plist \"x"), "[color blue size 3]");
    EXPECT_EQ(Show("gprop \"x \"size"), "3");
    EXPECT_EQ(Show("gprop \"x \"SIZE"), "3");
    EXPECT_EQ(Show("gprop \"x \"weight"), "[]");
    EXPECT_EQ(Run("remprop \"x \"color"), 0);
    EXPECT_EQ(Show("plist \"x"), "[size 3]");
    EXPECT_EQ(Run("remprop \"x \"size"), 0);
    // Removing the last pair stores Nil, although plist shows a word without properties as [].
    EXPECT_EQ(TValue(Symbol(FindWord("x")).PropertyList), Nil);
}

TEST_F(PropertyListsTest, LookupsDoNotInternWords)
{
    EXPECT_EQ(Show("gprop \"neverused \"k"), "[]");
    EXPECT_EQ(Show("plist \"neverusedeither"), "[]");
    EXPECT_EQ(Run("remprop \"neverused \"k"), 0);
    // FindWord gives Nil for a word without a symbol, so this proves that neither the lookups nor
    // remprop created one.
    EXPECT_EQ(FindWord("neverused"), Nil);
    EXPECT_EQ(FindWord("neverusedeither"), Nil);
}

TEST_F(PropertyListsTest, SetPlist)
{
    EXPECT_EQ(Run("setplist \"x [a 1 b 2]"), 0);
    EXPECT_EQ(Show("gprop \"x \"b"), "2");
    // A list of odd length is refused before anything is stored. The datum holds the rest without
    // a partner, and the old pairs are still there.
    EXPECT_EQ(Run("setplist \"x [a 1 b]"), 263);
    EXPECT_EQ(DatumText(), "[b]");
    EXPECT_EQ(Show("plist \"x"), "[a 1 b 2]");
    EXPECT_EQ(Run("setplist \"x [[a] 1]"), 2050);
    EXPECT_EQ(Run("setplist \"x \"a"), 1538);
    EXPECT_EQ(Run("setplist \"x []"), 0);
    EXPECT_EQ(TValue(Symbol(FindWord("x")).PropertyList), Nil);
    EXPECT_EQ(Run("pprop [x] \"a 1"), 2050);
    // Taking the first letter off "a leaves the empty word, which is refused as a key with a code
    // of its own.
    EXPECT_EQ(Run("pprop \"x bf \"a 1"), 1026);
}

TEST_F(PropertyListsTest, ChangeBits)
{
    ASSERT_EQ(Run("pprop \"y \"k 1"), 0);
    const TValue y = FindWord("y");
    EXPECT_EQ(Symbol(y).ChangeBits & (PropertiesChanged | PropertiesNew), PropertiesChanged | PropertiesNew);
    // A list that was new since the last refresh leaves no trace when removed.
    ASSERT_EQ(Run("remprop \"y \"k"), 0);
    EXPECT_EQ(Symbol(y).ChangeBits & (PropertiesChanged | PropertiesNew), 0);
    // Clearing the bits by hand puts the symbol in the state after a refresh.
    Symbol(y).ChangeBits = 0;
    ASSERT_EQ(Run("pprop \"y \"k 1"), 0);
    Symbol(y).ChangeBits = 0;
    // The list already existed when the bits were cleared, so a further pair marks it changed but
    // not new.
    ASSERT_EQ(Run("pprop \"y \"j 2"), 0);
    EXPECT_EQ(Symbol(y).ChangeBits & (PropertiesChanged | PropertiesNew), PropertiesChanged);
}

TEST_F(PropertyListsTest, PpsInTheTextWindowAndIntoAnEditor)
{
    struct TCollect final : TTextSink {
        std::string text;
        void Write(std::string_view t) override { text += t; }
    } window, editor;
    ASSERT_EQ(Run("pprop \"b \"size 3 pprop \"a \"name \"bob pprop \"a \"list [1 x]"), 0);
    TTextSink* standard = StandardOutputText;
    StandardOutputText = &window;
    EXPECT_EQ(Run("pps"), 0);
    // The window sink is local to the test, so the former output is put back once pps has run.
    StandardOutputText = standard;
    EXPECT_EQ(window.text, "a list = [1 x]\r\na name = bob\r\nb size = 3\r\n");

    {
        LocalRoot key = MakeWord("picture");
        LocalRoot array = MakeAtom(ArrayKind + 1, 4);
        SetArrayItem(array, 1, EmptyList);
        // The value is an array, stored directly rather than through a Logo line. Its pair must
        // not appear in the editor text below.
        ASSERT_NE(PutProperty("c", key, array), Nil);
    }
    EditorTextFile = &editor;
    OutputChannel = DestinationEditor;
    EXPECT_EQ(Run("pps"), 0);
    OutputChannel = 0;
    EditorTextFile = nullptr;
    // The editor gets lines that can be run again, so the word bob is quoted here while the window
    // shows it bare.
    EXPECT_EQ(editor.text, "pprop \"a \"list [1 x]\r\npprop \"a \"name \"bob\r\npprop \"b \"size 3\r\n");
}

}  // namespace
}  // namespace primitive_test

}  // namespace kestrando
