#pragma once
// A fresh heap with the shared words, the empty list and the word tree.

#include <gtest/gtest.h>

#include <string_view>

#include "interpreter/base/error_state.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"

namespace kestrando {

class WordHeapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitHeap());
        ErrorCode = 0;
        ErrorDatum = Nil;
        Protect(ErrorDatum);
        InitWords();
        InitEmptyList();
        InitWordTree();
    }
    void TearDown() override { IgnoreCase = 1; }

    // A list of words from the blank-separated text.
    static TValue Words(std::string_view text)
    {
        LocalRoot result;
        while (!text.empty()) {
            const size_t end = text.rfind(' ');
            const std::string_view word = end == std::string_view::npos ? text : text.substr(end + 1);
            const TValue item = MakeWord(word);
            result = Cons(0, item, result);
            text = end == std::string_view::npos ? std::string_view{} : text.substr(0, end);
        }
        return result;
    }

    // The list of the two values [a b]; pass values held by roots.
    static TValue Pair(TValue a, TValue b)
    {
        LocalRoot first(a);
        LocalRoot rest = Cons(0, b, Nil);
        return Cons(0, first, rest);
    }
};

}  // namespace kestrando
