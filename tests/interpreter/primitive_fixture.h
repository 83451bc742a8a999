#pragma once
// The primitive tests run in the whole interpreter.

#include <initializer_list>

#include "tests/interpreter/interpreter_fixture.h"

namespace kestrando {

namespace primitive_test {

struct TShowCase {
    const char* expression;
    const char* shown;
};

struct TErrorCase {
    const char* line;
    uint16_t error;
    const char* datum;  // nullptr: not checked
};

class PrimitiveTest : public interpreter_test::InterpreterTest {
protected:
    // Each expression shows as given.
    void CheckShows(std::initializer_list<TShowCase> cases)
    {
        for (const TShowCase& c : cases)
            EXPECT_EQ(Show(c.expression), c.shown) << c.expression;
    }
    // Each line ends with its error, naming its datum.
    void CheckErrors(std::initializer_list<TErrorCase> cases)
    {
        for (const TErrorCase& c : cases) {
            EXPECT_EQ(Run(c.line), c.error) << c.line;
            if (c.datum) {
                EXPECT_EQ(DatumText(), c.datum) << c.line;
            }
        }
    }
};

}  // namespace primitive_test

}  // namespace kestrando
