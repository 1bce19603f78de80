// Where OutputDebugStringA/W go: stderr while a debugger follows the process
// (without one Windows shows the text nowhere), or a capture that a test reads.
#pragma once

#include <string>

namespace layer {

// While on, debugger output is kept (as UTF-8) instead of going to stderr.
void CaptureDebugOutput(bool on);
// The output kept since the last call, emptied by the call.
std::string TakeDebugOutput();

}  // namespace layer
