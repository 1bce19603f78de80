// The packet scrambler of the net modules: a payload becomes a block that
// carries its length, a CRC-32 of payload, fill and length, and the sender's
// time, with every byte but the time substituted through a process-wide
// permutation and every 32-bit word XORed with a key. Main thread only.
#pragma once

#include <cstdint>

namespace qvk {

class CCRCTable;

// Key the net modules scramble and descramble with.
constexpr uint32_t NSCRAMBLE_KEY = 0x7B2D4F19u;
// Header and trailer bytes a block adds beyond its 4-byte aligned payload.
constexpr int NSCRAMBLE_EXTRA = 12;

// Builds the forward and inverse substitution tables; the program does this
// once at start-up, before any network object exists.
void NScrambleTableInit();
// The tables (each 256 bytes), for checks.
const uint8_t* NScrambleForwardTable();
const uint8_t* NScrambleInverseTable();

// Scrambles nSrcSize payload bytes into pDst (capacity nBufMax): the block
// length, a multiple of 4, or 0 when the payload is empty or the block does
// not fit. The fill length is drawn from NRand, so one payload gives blocks of
// several lengths.
int NScramble(const CCRCTable* pcCrc, void* pDst, int nBufMax, const void* pSrc, int nSrcSize, uint32_t key,
              uint32_t time);
// Turns a block of nSrcSize bytes back into its payload in pDst: the payload
// length, or 0 for a block that is too short, unaligned, larger than nBufMax,
// fails its CRC or names an impossible length.
int NDescramble(const CCRCTable* pcCrc, void* pDst, int nBufMax, const void* pSrc, int nSrcSize,
                uint32_t key);

}  // namespace qvk
