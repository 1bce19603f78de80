// The server's changes to a floor's route lattice (275): node attributes
// set to a mask or cleared of its bits, then the step bits of every changed
// point's neighbourhood refreshed once; and a floor's list of named
// coordinates (278), announced in the chat and handed to the
// coordinate-list window.
#pragma once

#include <cstddef>
#include <cstdint>

void RecvFloorMapMask(const uint8_t* pMsg, size_t uSize);    // 275
void RecvFloorCoordList(const uint8_t* pMsg, size_t uSize);  // 278
