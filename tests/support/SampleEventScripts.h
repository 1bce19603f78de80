// The sample events: the script library (Script\ExScript, a visit counter)
// and the talk that the loopback game server starts on its spot, with a
// choice of two ways (Script\Event\spot_talk.ysb).
#pragma once

#include <string>
#include <vector>

class ScratchFolder;

namespace zorvtest {

void WriteSampleEventScripts(const ScratchFolder& folder, const std::string& root);
// The native functions' names in their table's order, for AssembleYsb.
std::vector<std::string> EventNativeNames();

}  // namespace zorvtest
