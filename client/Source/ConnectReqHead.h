// The checked head of the two connect requests (the floor connect of the
// game-server link, 56 bytes, and the game login of the master-server link,
// 176 bytes): after the message header, u32 CRC-32 at 12 of the bytes from
// 16 to the end, u16 size word at 16 and u16 version at 18. Both requests
// pass their size twice and the version 97.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint16_t kConnectReqVersion = 97;

// Writes the size word and the version, then the CRC over the nLength - 16
// bytes from offset 16 (0 for nLength 16). pMsg holds at least
// max(nLength, 20) bytes.
void SetConnectReqHead(uint8_t* pMsg, uint16_t ushSizeWord, size_t nLength, uint16_t ushVersion);
