#pragma once

#include <cstdint>

namespace kestrando {

// Change bits of a symbol, read by the memory window's refresh.
constexpr uint16_t ValueChanged = 0x01;
constexpr uint16_t ProcedureChanged = 0x02;
constexpr uint16_t PropertiesChanged = 0x04;
constexpr uint16_t VariableBound = 0x08;
constexpr uint16_t ValueNew = 0x10;
constexpr uint16_t ProcedureNew = 0x20;
constexpr uint16_t PropertiesNew = 0x40;
constexpr uint16_t ProcedureHandled = 0x100;
constexpr uint16_t VariableHandled = 0x200;
constexpr uint16_t PropertiesHandled = 0x400;

extern uint8_t WorkspaceChanged;      // some symbol has change bits to report
extern uint8_t WorkspaceChangedMore;  // the visibility of buried names changed
extern uint8_t ShowBuried;            // 1: buried names are listed like the others

}  // namespace kestrando
