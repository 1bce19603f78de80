/*
 * Looks for a tracer in /proc/self/status and raises SIGTRAP only if there is one, because by
 * default the signal would end the process.
 */
#include "Debugger.h"

#include <win32.h>

#include <csignal>
#include <fstream>
#include <string>

namespace kernel {

bool DebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) return std::stol(line.substr(10)) != 0;
  }
  return false;
}

}  // namespace kernel

void DebugBreak() {
  if (kernel::DebuggerAttached()) std::raise(SIGTRAP);
}
