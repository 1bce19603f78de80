/*
 * Fills the help trigger's four words from byte 12 up to its end at 28; nothing is appended, so
 * the length given stays right.
 */
#include "loopback/HelpTrigger.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

namespace loopback {

std::vector<uint8_t> HelpTriggerMessage(uint32_t dwRequester, uint32_t dwPageFile, uint32_t dwIndex) {
  std::vector<uint8_t> message = GameAnswer(312, 28, 0xFFFFFFFF);
  qvk::NPutLE32(&message[12], dwRequester);
  qvk::NPutLE32(&message[16], 0);
  qvk::NPutLE32(&message[20], dwPageFile);
  qvk::NPutLE32(&message[24], dwIndex);
  return message;
}

}  // namespace loopback
