#pragma once
// The whole interpreter for the evaluator tests, noting how many frames were
// open at each write to the text window.

#include <cstddef>

#include "tests/interpreter/interpreter_fixture.h"

namespace kestrando {

namespace evaluator_test {

inline size_t PrintFrameDepth = 0;

inline size_t FrameDepth()
{
    size_t n = 0;
    for (TValue f = OpStack; f != Nil; f = Frame(f).Next)
        ++n;
    return n;
}

class EvaluatorTest : public interpreter_test::InterpreterTest {
protected:
    void SetUp() override
    {
        InterpreterTest::SetUp();
        console.onWrite = [] { PrintFrameDepth = FrameDepth(); };
    }
};

}  // namespace evaluator_test

}  // namespace kestrando
