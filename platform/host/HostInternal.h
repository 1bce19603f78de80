// Between the host selection and the backends.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>

namespace layer {

// Keeps a line of the layer's log for tests (the headless host's record).
void KeepLogLine(std::string line);

// Direct3D presentation of each backend.
void HeadlessPresentFrame(HWND window, const uint32_t* pixels, int width, int height);
void SdlPresentFrame(HWND window, const uint32_t* pixels, int width, int height);

}  // namespace layer
