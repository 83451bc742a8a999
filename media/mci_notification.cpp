#include "media/mci_notification.h"

#include <QTimer>

#include "interpreter/evaluator/evaluator.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/value_predicates.h"

namespace kestrando {

namespace {

bool Busy = false;
bool Again = false;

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
        RunList(list);
    } while (Again && !IsEmptyList(McINotifyList));
    Busy = false;
}

void PostMcINotify()
{
    QTimer::singleShot(0, [] { RunMcINotifyList(); });
}

}  // namespace kestrando
