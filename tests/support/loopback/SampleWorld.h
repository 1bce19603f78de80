// What the loopback servers of a local run (zorv_loopback_servers) serve:
// the sample world's characters, the walker, and every answer set that the
// sample data has windows for.
#pragma once

#include "loopback/LoopbackServers.h"

namespace loopback {

void SetUpSampleWorld(CLoopbackServers& servers);

}  // namespace loopback
