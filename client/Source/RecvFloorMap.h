// The server's changes to a floor's route lattice (275): node attributes
// set to a mask or cleared of its bits, then the step bits of every changed
// point's neighbourhood refreshed once.
#pragma once

#include <cstddef>
#include <cstdint>

void RecvFloorMapMask(const uint8_t* pMsg, size_t uSize);  // 275
