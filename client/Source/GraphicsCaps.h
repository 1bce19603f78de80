// The device capabilities the client's drawing relies on, checked once after
// the device was made in 32-bit colour. A missing one only warns.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qvk {
class CNDxGraphics;
}

// 0 when every capability is there, with the one line "no problem" in
// `warnings`; 0x80000002 with a line (code page 932) for each missing one.
int32_t CheckGraphicsCaps(std::vector<std::string>& warnings, const D3DCAPS9& caps,
                          const qvk::CNDxGraphics& graphics);
