/*
 * Stamps the head of a connect request in place.
 */
#include "ConnectReqHead.h"

#include <Net_LeBytes.h>
#include <Sys_ExNameCRC.h>

void SetConnectReqHead(uint8_t* pMsg, uint16_t ushSizeWord, size_t nLength, uint16_t ushVersion) {
  qvk::NPutLE16(pMsg + 16, ushSizeWord);
  qvk::NPutLE16(pMsg + 18, ushVersion);
  // The CRC covers both words just written, so it comes last.
  const uint32_t dwCrc = nLength > 16 ? CalcCRCDataVal(pMsg + 16, static_cast<uint32_t>(nLength - 16)) : 0;
  qvk::NPutLE32(pMsg + 12, dwCrc);
}
