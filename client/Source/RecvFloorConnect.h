// The messages that carry the player from one place to another: the
// floor-connect answer (52), the first-data answer (58) and the zone change
// the server starts (54) and asks for (55, answered with 56).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvFloorConnectRes(const uint8_t* pMsg, size_t uSize);  // 52
void RecvZoneChangeBegin(const uint8_t* pMsg, size_t uSize);  // 54
void RecvZoneChangeReq(const uint8_t* pMsg, size_t uSize);    // 55
void RecvFirstDataRes(const uint8_t* pMsg, size_t uSize);     // 58
