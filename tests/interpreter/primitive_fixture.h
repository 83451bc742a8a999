#pragma once
// The primitive tests run in the whole interpreter.

#include "tests/interpreter/interpreter_fixture.h"

namespace primitive_test {

class PrimitiveTest : public interpreter_test::InterpreterTest {};

}  // namespace primitive_test
