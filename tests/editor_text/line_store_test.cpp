/*
 * Tests the store that keeps a text as one block of lines ended by CR LF. Offsets start at 1, and
 * End() is the offset just after the last byte. The cases cover finding lines, editing by line and
 * by range, exchanging neighbouring blocks, swapping with a snapshot and the upper size limit.
 * Edits report failure by returning false, and the text is compared as a whole afterwards.
 */
#include "editor/text/line_store.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrando {

namespace {

std::string Text(const TLineStore& store) { return store.CopyOut(1, store.End()); }

TLineStore StoreOf(std::string_view text)
{
    TLineStore store;
    EXPECT_TRUE(store.InsertText(1, text));
    return store;
}

TEST(LineStore, EmptyStoreHasOneEmptyLine)
{
    TLineStore store;
    EXPECT_EQ(store.End(), 1);
    EXPECT_EQ(store.LineCount(), 1);
    EXPECT_EQ(store.LineLength(0), 0);
    EXPECT_EQ(store.TextLength(), 0);
    EXPECT_EQ(store.Capacity(), 512);
    EXPECT_TRUE(store.IsLastLine(1));
}

TEST(LineStore, ReplaceLineAtTheEndAppendsALine)
{
    TLineStore store = StoreOf("ab\r\n");
    // There is no line at End() to replace, so a new one is added together with its line end.
    ASSERT_TRUE(store.ReplaceLine(store.End(), "cd"));
    EXPECT_EQ(Text(store), "ab\r\ncd\r\n");
    EXPECT_EQ(store.LineCount(), 2);
    ASSERT_TRUE(store.ReplaceLine(1, "xyz"));
    EXPECT_EQ(Text(store), "xyz\r\ncd\r\n");
    EXPECT_EQ(store.LongestLine(), 3);
}

TEST(LineStore, LineStartsAndIndexes)
{
    // The lines take offsets 1 to 4, 5 to 6 and 7 to 11, so End() is 12. An index past the last
    // line yields End().
    const TLineStore store = StoreOf("ab\r\n\r\ncde\r\n");
    EXPECT_EQ(store.LineCount(), 3);
    EXPECT_EQ(store.LineOffset(0), 1);
    EXPECT_EQ(store.LineOffset(1), 5);
    EXPECT_EQ(store.LineOffset(2), 7);
    EXPECT_EQ(store.LineOffset(9), store.End());
    struct Case {
        int32_t offset;
        int line;
    };
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{5, 1}, Case{7, 2}, Case{9, 2}})
        EXPECT_EQ(store.LineIndexOf(c.offset), c.line) << c.offset;
    EXPECT_EQ(store.LineStartOf(3), 1);  // on the CR
    EXPECT_EQ(store.LineStartOf(8), 7);
    int32_t offset = 1;
    EXPECT_TRUE(store.NextLine(offset));
    EXPECT_EQ(offset, 5);
    EXPECT_TRUE(store.NextLine(offset));
    EXPECT_FALSE(store.NextLine(offset));
    // A step that fails leaves the offset where it was.
    EXPECT_EQ(offset, 7);
    EXPECT_TRUE(store.PrevLine(offset));
    EXPECT_EQ(offset, 5);
    EXPECT_TRUE(store.IsLastLine(8));
    // The 11 stored bytes without the final line end.
    EXPECT_EQ(store.TextLength(), 9);
}

TEST(LineStore, InsertAndDeleteLines)
{
    TLineStore store = StoreOf("a\r\nc\r\n");
    // Offset 4 is the start of "c", since "a" and its line end take 1 to 3.
    ASSERT_TRUE(store.InsertLine(4, "b"));
    EXPECT_EQ(Text(store), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(store.LineCount(), 3);
    EXPECT_TRUE(store.DeleteLine(1));
    EXPECT_EQ(Text(store), "b\r\nc\r\n");
    // Offset 2 is the CR after "b" and not the start of a line, so nothing is deleted.
    EXPECT_FALSE(store.DeleteLine(2));
    EXPECT_FALSE(store.DeleteLine(store.End()));
    // The end is exclusive: bytes 2 and 3, the line end after "b", go and the two lines join.
    store.DeleteRange(2, 4);
    EXPECT_EQ(Text(store), "bc\r\n");
}

TEST(LineStore, ExchangeMovesBlocksOfAnySize)
{
    struct Case {
        int32_t a, b, c;
        const char* result;
    };
    // Swaps the bytes a to b with the bytes b + 1 to c, ends included. For 1, 3, 4 "abc" and "d"
    // change places to give "dabc"; for 1, 4, 4 the second block is empty and nothing moves.
    for (const Case c : {Case{1, 1, 2, "bacd"}, Case{1, 1, 4, "bcda"}, Case{1, 3, 4, "dabc"}, Case{2, 3, 4, "adbc"},
                         Case{1, 4, 4, "abcd"}}) {
        TLineStore store = StoreOf("abcd");
        store.Exchange(c.a, c.b, c.c);
        EXPECT_EQ(Text(store), c.result) << c.a << c.b << c.c;
    }
}

TEST(LineStore, TwoSwapsRestoreTheText)
{
    TLineStore store = StoreOf("one\r\n");
    TLineStore::TSnapshot snapshot;
    ASSERT_TRUE(store.Snapshot(snapshot));
    ASSERT_TRUE(store.InsertText(1, "two\r\n"));
    // The swap leaves the newer text in the snapshot, so swapping once more brings it back. This
    // is how one snapshot serves both undo and redo.
    ASSERT_TRUE(store.SwapSnapshot(snapshot));
    EXPECT_EQ(Text(store), "one\r\n");
    EXPECT_EQ(store.LineCount(), 1);
    ASSERT_TRUE(store.SwapSnapshot(snapshot));
    EXPECT_EQ(Text(store), "two\r\none\r\n");
    EXPECT_EQ(store.LineCount(), 2);
}

TEST(LineStore, TheBlockStopsAt64K)
{
    TLineStore store;
    ASSERT_TRUE(store.InsertText(1, std::string(65533, 'x')));
    EXPECT_EQ(store.Capacity(), 65536);
    EXPECT_FALSE(store.InsertText(1, "y"));
    // The refused insertion leaves the text as it was.
    EXPECT_EQ(store.TextLength(), 65533);
    EXPECT_FALSE(store.Grow(65536));
    EXPECT_TRUE(store.Grow(0));
}

TEST(LineStore, FinalNewlineAndTheEmptyProcedureBody)
{
    TLineStore text = StoreOf("hello");
    ASSERT_TRUE(text.EnsureFinalNewline(false));
    EXPECT_EQ(Text(text), "hello\r\n");
    TLineStore procedure = StoreOf("to p\r\nend\r\n\r\n");
    // With true, a procedure whose "end" directly follows the title gets a line with one blank
    // between them.
    ASSERT_TRUE(procedure.EnsureFinalNewline(true));
    EXPECT_EQ(Text(procedure), "to p\r\n \r\nend\r\n\r\n");
    TLineStore empty;
    ASSERT_TRUE(empty.EnsureFinalNewline(false));
    EXPECT_EQ(Text(empty), "\r\n");
}

TEST(LineStore, AStoredLineOfAnyLengthCanBeReadAndReplaced)
{
    TLineStore store = StoreOf(std::string(300, 'a') + "\r\nb\r\n");
    EXPECT_EQ(store.LineAt(1).size(), 300u);
    // The copy keeps the new text apart from the block that ReplaceLine rewrites.
    ASSERT_TRUE(store.ReplaceLine(1, std::string(store.LineAt(1))));
    // 300 characters and a line end put the second line at offset 303.
    EXPECT_EQ(store.LineAt(303), "b");
}

}  // namespace

}  // namespace kestrando
