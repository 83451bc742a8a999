#pragma once

namespace kestrando {

// A device's notification: McINotifyList is taken out (it becomes empty) and run as a top-level
// line runs. A notification that comes while the list runs is run once after it, when a list
// was stored meanwhile.
void RunMcINotifyList();

// Posts RunMcINotifyList to the message pump.
void PostMcINotify();

}  // namespace kestrando
