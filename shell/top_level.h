#pragma once

namespace kestrando {

// The top-level loop: report what went wrong, read an instruction line, define or run it, and
// again, for ever.
[[noreturn]] void TopLevelLoop();

}  // namespace kestrando
