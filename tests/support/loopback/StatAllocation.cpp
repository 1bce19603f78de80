/*
 * Holds a copy of the own character's status words and sends it out whole after each change. The
 * constructor seeds the level, points and stats, Fill writes these into the floor connect's block
 * and then reads the complete block back, and Answer and Heal work on that copy and pack it
 * through StateMessage. Fill has to run before those two, or words it would have picked up, such
 * as the HP and its maximum, are still zero.
 */
#include "loopback/StatAllocation.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <cstring>

using qvk::NGetLE32;
using qvk::NGetLE64;
using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr size_t kLevelWord = 0;
constexpr uint32_t kLevel = 12;  // the level of the sample's first character, until another plays
constexpr size_t kPointsWord = 6;
constexpr size_t kTotalWords = 16;  // 16 to 22, one a stat
constexpr size_t kDerivedWords = 34;  // rows 0 and 1: 10 and 3 a point
constexpr size_t kFloatWords = 36;    // rows 2 to 6: one a point
constexpr size_t kRequestSize = 56, kValuesAt = 28;
constexpr int kStats = 7;
constexpr uint16_t kCommandAnswer = 103, kCharaState = 178, kStatusRecord = 106;
constexpr size_t kRunAt = 40;
constexpr size_t kHpWord = 2, kHpMaxWord = 42;

// The words are kept as raw 32-bit values; memcpy reads one as a float and back without breaking
// the aliasing rules.
void AddFloat(uint32_t& word, float add) {
  float f = 0;
  std::memcpy(&f, &word, sizeof f);
  f += add;
  std::memcpy(&word, &f, sizeof word);
}

}  // namespace

StatAllocation::StatAllocation() {
  m_adwWords[kLevelWord] = kLevel;
  m_adwWords[kPointsWord] = 5;
  for (int k = 0; k < kStats; ++k) m_adwWords[kTotalWords + size_t(k)] = 10;
  // These agree with a first stat of 10 points at 10 each (100) and a second of 10 points at 3
  // each (30).
  m_adwWords[kDerivedWords] = 100;
  m_adwWords[kDerivedWords + 1] = 30;
  // Stat k has its float at word 36 + k - 2, so rows 2 to 6 use words 36 to 40. Zeroed words read
  // as 0.0, so adding 10 sets them to 10.
  for (int k = 2; k < kStats; ++k) AddFloat(m_adwWords[kFloatWords + size_t(k - 2)], 10.0f);
}

void StatAllocation::SetLevel(uint32_t dwLevel) {
  m_adwWords[kLevelWord] = dwLevel;
}

void StatAllocation::Fill(uint8_t* pStatus) {
  for (size_t n : {kLevelWord, kPointsWord, kDerivedWords, kDerivedWords + 1})
    NPutLE32(pStatus + 4 * n, m_adwWords[n]);
  for (int k = 0; k < kStats; ++k) {
    NPutLE32(pStatus + 4 * (kTotalWords + size_t(k)), m_adwWords[kTotalWords + size_t(k)]);
    if (k >= 2) NPutLE32(pStatus + 4 * (kFloatWords + size_t(k - 2)), m_adwWords[kFloatWords + size_t(k - 2)]);
  }
  // The rest of the block (the gauges) goes out again with the new stats.
  for (size_t n = 0; n < kWords; ++n) m_adwWords[n] = NGetLE32(pStatus + 4 * n);
}

std::vector<std::vector<uint8_t>> StatAllocation::Answer(const std::vector<uint8_t>& request, uint32_t dwFloorId) {
  const uint32_t dwMsgNo = request.size() >= 9 ? NGetLE32(&request[5]) : 0;
  std::vector<uint8_t> done = GameAnswer(kCommandAnswer, kRunAt, dwMsgNo);
  if (request.size() < kRequestSize) return {done};
  NPutLE32(&done[12], NGetLE32(&request[12]));
  uint32_t adwAdd[kStats];
  // The sum is 64 bits wide so that large requests cannot wrap: 0x80000000 twice would come to 0
  // in 32 bits and pass the test below.
  uint64_t total = 0;
  for (int k = 0; k < kStats; ++k) total += adwAdd[k] = NGetLE32(&request[kValuesAt + 4 * size_t(k)]);
  if (total > m_adwWords[kPointsWord]) {
    NPutLE16(&done[20], 0xFFFF);
    return {done};
  }
  m_adwWords[kPointsWord] -= uint32_t(total);
  for (int k = 0; k < kStats; ++k) {
    m_adwWords[kTotalWords + size_t(k)] += adwAdd[k];
    if (k >= 2) AddFloat(m_adwWords[kFloatWords + size_t(k - 2)], float(adwAdd[k]));
  }
  m_adwWords[kDerivedWords] += 10 * adwAdd[0];
  m_adwWords[kDerivedWords + 1] += 3 * adwAdd[1];
  return {done, StateMessage(NGetLE64(&request[16]), dwFloorId)};
}

std::vector<uint8_t> StatAllocation::Heal(uint32_t dwAmount, uint64_t qwOwnId, uint32_t dwFloorId) {
  const uint32_t dwMax = m_adwWords[kHpMaxWord];
  // With 90 HP and a maximum of 100, healing 20 gives 100. The outer max means a heal never lowers
  // HP, neither when it already exceeds the maximum nor when the addition wraps.
  m_adwWords[kHpWord] = std::max(m_adwWords[kHpWord], std::min(m_adwWords[kHpWord] + dwAmount, dwMax));
  return StateMessage(qwOwnId, dwFloorId);
}

// The character state of the own character with its whole status record.
std::vector<uint8_t> StatAllocation::StateMessage(uint64_t qwOwnId, uint32_t dwFloorId) const {
  // A 4-byte record head and 114 words make 460 bytes, stored below as 115 units of 4.
  const size_t uRecord = 4 + 4 * kWords;
  std::vector<uint8_t> state = GameAnswer(kCharaState, kRunAt + uRecord + 4, 0xFFFFFFFF);
  NPutLE32(&state[12], uint32_t(state.size()));
  NPutLE32(&state[16], dwFloorId);
  NPutLE64(&state[28], qwOwnId);
  uint8_t* r = &state[kRunAt];
  NPutLE16(r, kStatusRecord);
  NPutLE16(r + 2, uint16_t(uRecord / 4));
  for (size_t n = 0; n < kWords; ++n) NPutLE32(r + 4 + 4 * n, m_adwWords[n]);
  return state;
}

}  // namespace loopback
