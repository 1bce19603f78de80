// The sample events: the script library (Script\ExScript, a visit counter)
// and the talk that the loopback game server starts on its spot, with a
// choice of two ways (Script\Event\spot_talk.ysb).
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

void WriteSampleEventScripts(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
