#pragma once

#include <cstdint>

namespace kestrando {

// Token and frame codes of the evaluator beyond the primitive codes.
inline constexpr uint16_t ProcedureCallCode = 0;
inline constexpr uint16_t LiteralCode = 2;
inline constexpr uint16_t UnaryMinusCode = 118;
inline constexpr uint16_t UnaryPlusCode = 119;
inline constexpr uint16_t PlusCode = 274;
inline constexpr uint16_t MinusCode = 275;
inline constexpr uint16_t OpenParenCode = 278;
inline constexpr uint16_t CloseParenCode = 279;
inline constexpr uint16_t EndOfInputsCode = 286;
inline constexpr uint16_t EndOfLineCode = 287;
inline constexpr uint16_t LineFrame = 288;
inline constexpr uint16_t LoopFrame = 289;
inline constexpr uint16_t TellFrame = 290;
inline constexpr uint16_t ProcedureFrame = 291;
inline constexpr uint16_t BottomFrame = 292;
inline constexpr uint16_t RunFrame = 293;
inline constexpr uint16_t ListFrame = 294;
inline constexpr uint16_t CatchBodyFrame = 295;
inline constexpr uint16_t WaitFrame = 296;

// Token classes; a frame's state is the class of the token that made it.
enum TokenClass : uint8_t {
    ClassUnused = 0,
    ClassLiteral = 1,
    ClassComparison = 2,
    ClassAdditive = 3,
    ClassSign = 4,
    ClassMultiplicative = 5,
    ClassOpenParen = 6,
    ClassCloseParen = 7,
    ClassPrefix = 8,
    ClassPrefixComparing = 9,
    ClassComplete = 10,
    ClassVariadic = 11,
    ClassVariadicComparing = 12,
    ClassEndOfInputs = 13,
    ClassEndOfLine = 14,
    ClassBody = 15,
};

}  // namespace kestrando
