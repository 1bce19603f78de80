// Whether a debugger follows the process: what Windows shows debugger output to.
#pragma once

namespace kernel {

// A tracer shows as a non-zero TracerPid in the process status.
bool DebuggerAttached();

}  // namespace kernel
