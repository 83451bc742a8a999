#pragma once
// The primitive tests run in the whole interpreter.

#include <string>

#include "tests/interpreter/interpreter_fixture.h"

namespace primitive_test {

class PrimitiveTest : public interpreter_test::InterpreterTest {};

// Unused: older_region_references_test.cpp still names it; goes once that drops it.
inline std::string Printed;

}  // namespace primitive_test
