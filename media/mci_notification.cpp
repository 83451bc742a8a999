#include "media/mci_notification.h"

#include <QTimer>

#include "interpreter/base/error_state.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/evaluator/evaluator.h"
#include "interpreter/heap/catch_frame.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/value_predicates.h"

namespace kestrando {

namespace {

bool Busy = false;
bool Again = false;

// The list runs inside an event handler: its error is reported here, like a top-level line's,
// and never unwinds through the event loop; the line it interrupted goes on as it was.
void RunNotifyList(TValue list)
{
    const uint16_t code = ErrorCode;
    LocalRoot datum = ErrorDatum;
    ErrorCode = 0;
    {
        CatchFrameArming arming;
        try {
            RunList(list);
        } catch (const CatchFrame&) {
            arming.Recover();
        }
    }
    if (ErrorCode != 0)
        ReportError(0, 0, 0);
    ErrorCode = code;
    ErrorDatum = datum;
}

}  // namespace

void RunMcINotifyList()
{
    if (IsEmptyList(McINotifyList))
        return;
    if (Busy) {
        Again = true;
        return;
    }
    Busy = true;
    do {
        Again = false;
        LocalRoot list = McINotifyList;
        McINotifyList = Nil;
        RunNotifyList(list);
    } while (Again && !IsEmptyList(McINotifyList));
    Busy = false;
}

void PostMcINotify()
{
    QTimer::singleShot(0, [] { RunMcINotifyList(); });
}

}  // namespace kestrando
