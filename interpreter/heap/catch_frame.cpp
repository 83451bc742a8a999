/*
 * Keeps one flag that tells whether a recovery point is armed; nested points each save the outer
 * value and put it back when they end.
 */
#include "interpreter/heap/catch_frame.h"

#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/roots.h"

namespace kestrando {

namespace {

bool Armed = false;

}  // namespace

CatchFrameArming::CatchFrameArming()
    : enclosingArmed_(Armed), protectCount_(ProtectCount), valueStackRoots_(ValueStackRootCount),
      frameStackRoots_(OpStackRootCount)
{
    Armed = true;
}

CatchFrameArming::~CatchFrameArming() { Armed = enclosingArmed_; }

void CatchFrameArming::Recover() const
{
    // The collector visits as many roots as these counts say, so entries left by abandoned code
    // must drop out.
    ProtectCount = protectCount_;
    ValueStackRootCount = valueStackRoots_;
    OpStackRootCount = frameStackRoots_;
}

bool CatchFrameArmed() { return Armed; }

void JumpToCatchFrame(uint16_t codeWhenUnarmed)
{
    if (!Armed)
        InternalError(codeWhenUnarmed);
    throw CatchFrame{};
}

}  // namespace kestrando
