// Between the host selection and the backends.
#pragma once

#include <string>

namespace layer {

// Keeps a line of the layer's log for tests (the headless host's record).
void KeepLogLine(std::string line);

}  // namespace layer
