/*
 * Packs a battle action request into its 52-byte little-endian record and reads it back. Both
 * functions use the same offsets, so a field moved in one has to move in the other; only reading
 * limits the position.
 */
#include "Battle/t_BtlActReq.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <bit>

using qvk::NGetLE32;
using qvk::NGetLE64;
using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace {

constexpr float kFieldRight = 1600.0f;
constexpr float kFieldTop = -300.0f;

float GetF32(const uint8_t* p) {
  return std::bit_cast<float>(NGetLE32(p));
}

}  // namespace

void WriteBtlActRecord(uint8_t* pOut, uint64_t qwUid, const t_BtlActReq& req) {
  NPutLE16(pOut, kBtlActRecordId);
  // The length is counted in 4-byte words: 52 / 4 = 13.
  NPutLE16(pOut + 2, kBtlActRecordSize / 4);
  NPutLE64(pOut + 4, qwUid);
  NPutLE32(pOut + 12, std::bit_cast<uint32_t>(req.fX));
  NPutLE32(pOut + 16, std::bit_cast<uint32_t>(req.fY));
  NPutLE32(pOut + 20, req.dwDir);
  NPutLE32(pOut + 24, req.dwId);
  NPutLE32(pOut + 28, static_cast<uint32_t>(req.nWait));
  NPutLE32(pOut + 32, req.dwFlags);
  NPutLE64(pOut + 36, req.qwTarget);
  NPutLE32(pOut + 44, req.dwHitMode);
  NPutLE32(pOut + 48, req.dwVoice);
}

t_BtlActReq ReadBtlActRecord(const uint8_t* p, uint64_t* pUid) {
  if (pUid != nullptr) *pUid = NGetLE64(p + 4);
  t_BtlActReq req;
  // A NaN fails both comparisons of clamp's bounds; it counts as 0.
  const float fX = GetF32(p + 12);
  const float fY = GetF32(p + 16);
  // Only a NaN differs from itself, so it becomes 0. An x of 1700 becomes 1600, and a y of 20
  // becomes 0.
  req.fX = fX == fX ? std::clamp(fX, 0.0f, kFieldRight) : 0.0f;
  req.fY = fY == fY ? std::clamp(fY, kFieldTop, 0.0f) : 0.0f;
  req.dwDir = NGetLE32(p + 20);
  req.dwId = NGetLE32(p + 24);
  req.nWait = static_cast<int32_t>(NGetLE32(p + 28));
  req.dwFlags = NGetLE32(p + 32);
  req.qwTarget = NGetLE64(p + 36);
  req.dwHitMode = NGetLE32(p + 44);
  req.dwKey = 0;
  req.dwVoice = NGetLE32(p + 48);
  return req;
}
