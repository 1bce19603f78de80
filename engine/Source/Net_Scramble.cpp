/*
 * Scrambles a packet and turns it back, checking it on the way. NScramble appends fill, then the
 * length, a CRC and the time as three 4-byte words, replaces bytes through a table shifted by time
 * and key, and XORs the whole with the key. NDescramble undoes these steps in reverse order and
 * returns 0 when the packet does not hold together. Both sides need the same key and the same
 * table.
 */
#include "Net_Scramble.h"

#include <cstring>

#include "Net_LeBytes.h"
#include "Sys_CCRCTable.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExRandMT.h"
#include "Sys_NRand.h"

namespace qvk {

namespace {

// Every peer must build the same permutation, so the seed is fixed.
constexpr uint32_t kTableSeed = 0x5A3C9E71u;

uint8_t s_abyForward[256];
uint8_t s_abyInverse[256];

// The tables exist before any network object does.
struct TableInit {
  TableInit() { NScrambleTableInit(); }
} s_TableInit;

// Only the low byte of the sum is kept; of key << 7 that is just the key's lowest bit, worth 128.
uint8_t SubstOffset(uint32_t time, uint32_t key) {
  return static_cast<uint8_t>((time >> 16) + (key >> 17) + (key << 7) + time);
}

// The size has to be a multiple of 4, because the last step touches a whole word.
void XorWords(uint8_t* p, int size, uint32_t key) {
  for (int i = 0; i < size; i += 4) NPutLE32(p + i, NGetLE32(p + i) ^ key);
}

}  // namespace

void NScrambleTableInit() {
  CNRandMT rand(kTableSeed);
  bool taken[256] = {};
  // The index moves on only when a new byte value turns up, so the result is a permutation and
  // s_abyInverse[s_abyForward[i]] is i.
  for (int i = 0; i < 256;) {
    uint8_t v = static_cast<uint8_t>(rand.GetU32());
    if (taken[v]) continue;
    taken[v] = true;
    s_abyForward[i] = v;
    s_abyInverse[v] = static_cast<uint8_t>(i);
    ++i;
  }
}

// The tables exist from the program's static initialisation on, before any
// network object.
namespace {
[[maybe_unused]] const bool s_bTablesBuilt = (NScrambleTableInit(), true);
}  // namespace

const uint8_t* NScrambleForwardTable() {
  return s_abyForward;
}

const uint8_t* NScrambleInverseTable() {
  return s_abyInverse;
}

int NScramble(const CCRCTable* pcCrc, void* pDst, int nBufMax, const void* pSrc, int nSrcSize, uint32_t key,
              uint32_t time) {
  NASSERT(pcCrc != 0);
  if (nSrcSize <= 0) {
    NASSERT(nSrcSize > 0);
    return 0;
  }
  // Random fill varies the length, rounded to whole words. Ten bytes and a draw of 5 give 18 & ~3
  // = 16.
  const int nFillEnd = (nSrcSize + NRand(12) + 3) & ~3;
  if (!pcCrc || !pDst || !pSrc || nFillEnd + NSCRAMBLE_EXTRA > nBufMax) {
    NASSERT(0);
    return 0;
  }
  uint8_t* p = static_cast<uint8_t*>(pDst);
  std::memcpy(p, pSrc, static_cast<size_t>(nSrcSize));
  for (int i = nSrcSize; i < nFillEnd; ++i) p[i] = s_abyForward[i & 0xFF];
  NPutLE32(p + nFillEnd, static_cast<uint32_t>(nSrcSize));
  // The CRC covers data, fill and the length word, so a changed length is noticed too.
  NPutLE32(p + nFillEnd + 4, pcCrc->CalcFinal(p, nFillEnd + 4));
  const uint8_t k = SubstOffset(time, key);
  for (int i = 0; i < nFillEnd + 8; ++i) p[i] = s_abyForward[static_cast<uint8_t>(p[i] + k)];
  // The time stays out of the substitution because the receiver needs it to compute the shift.
  NPutLE32(p + nFillEnd + 8, time);
  const int nDataSize = nFillEnd + NSCRAMBLE_EXTRA;
  NASSERT((nDataSize & 3) == 0);
  XorWords(p, nDataSize, key);
  return nDataSize;
}

int NDescramble(const CCRCTable* pcCrc, void* pDst, int nBufMax, const void* pSrc, int nSrcSize,
                uint32_t key) {
  NASSERT(pcCrc != 0);
  if (nSrcSize < NSCRAMBLE_EXTRA) {
    NASSERT(nSrcSize >= 12);
    return 0;
  }
  if (nBufMax < nSrcSize) {
    NASSERT(nBufMax >= nSrcSize);
    return 0;
  }
  if ((nSrcSize & 3) != 0) {
    NASSERT((nSrcSize & 3) == 0);
    return 0;
  }
  if (!pcCrc || !pDst || !pSrc) return 0;
  uint8_t* p = static_cast<uint8_t*>(pDst);
  // The full packet is unpacked in place, so pDst must take nSrcSize bytes, more than the returned
  // length. A failed check leaves partly decoded bytes there.
  std::memcpy(p, pSrc, static_cast<size_t>(nSrcSize));
  XorWords(p, nSrcSize, key);
  const uint8_t k = SubstOffset(NGetLE32(p + nSrcSize - 4), key);
  // Scrambling added the shift before the table lookup, so here the lookup comes first and the
  // subtraction after it.
  for (int i = 0; i < nSrcSize - 4; ++i) p[i] = static_cast<uint8_t>(s_abyInverse[p[i]] - k);
  if (pcCrc->CalcFinal(p, nSrcSize - 8) != NGetLE32(p + nSrcSize - 8)) return 0;
  const uint32_t n = NGetLE32(p + nSrcSize - NSCRAMBLE_EXTRA);
  // The length must be at least 1 and fit in front of the three closing words.
  if (n == 0 || n > static_cast<uint32_t>(nSrcSize - NSCRAMBLE_EXTRA)) return 0;
  return static_cast<int>(n);
}

}  // namespace qvk
