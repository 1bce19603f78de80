// Questions the server puts to the player (a carry request, a title gift):
// stamped when they arrive, answered 0 once more than 15,000 ms passed.
#pragma once

#include <Net_LeBytes.h>
#include <win32.h>

#include <cstdint>

constexpr uint32_t kServerAskTimeoutMs = 15000;

// The arrival stamp; 0 means no question, so a clock at 0 stamps 1.
inline uint32_t ServerAskStamp() {
  const uint32_t dwNow = timeGetTime();
  return dwNow != 0 ? dwNow : 1;
}
inline bool IsServerAskExpired(uint32_t dwAskTime) {
  return dwAskTime != 0 && timeGetTime() - dwAskTime > kServerAskTimeoutMs;
}
// The result field of a message header.
inline int16_t MessageResult(const uint8_t* pMsg) { return static_cast<int16_t>(qvk::NGetLE16(pMsg + 10)); }
