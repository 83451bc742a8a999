#pragma once

#include <cstdint>

namespace kestrando {

// The recovery point. Code that cannot go on sets ErrorCode and throws
// CatchFrame; the innermost armed place catches it.
struct CatchFrame { };

// Arms a recovery point for its lifetime and restores the enclosing one when
// it ends. In the catch handler call Recover(), which puts ProtectCount and
// the registered stack-root counts back to their values at arming time.
//
//   CatchFrameArming arming;
//   try { ... } catch (const CatchFrame&) { arming.Recover(); ... }
class CatchFrameArming {
public:
    CatchFrameArming();
    ~CatchFrameArming();
    CatchFrameArming(const CatchFrameArming&) = delete;
    CatchFrameArming& operator=(const CatchFrameArming&) = delete;

    void Recover() const;

private:
    bool enclosingArmed_;
    uint16_t protectCount_;
    uint16_t valueStackRoots_;
    uint16_t frameStackRoots_;
};

// True while some recovery point is armed.
bool CatchFrameArmed();

// Throws CatchFrame (ErrorCode already set); with nothing armed it is
// InternalError(codeWhenUnarmed).
[[noreturn]] void JumpToCatchFrame(uint16_t codeWhenUnarmed);

}  // namespace kestrando
