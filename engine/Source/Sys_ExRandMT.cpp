#include "Sys_ExRandMT.h"

#include "Sys_CustomAssert.h"

#include <algorithm>

namespace qvk {

namespace {
constexpr int M = 397;
constexpr uint32_t MATRIX_A = 0x9908b0dfu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7fffffffu;
// Words regenerated at once when a draw reaches the end of those ready.
constexpr int kTwistBatch = 8;

uint32_t MixWords(uint32_t upper, uint32_t lower, uint32_t far) {
  const uint32_t y = (upper & UPPER_MASK) | (lower & LOWER_MASK);
  return far ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
}
}  // namespace

void CNRandMT::Seed(uint32_t seed) {
  m_mt[0] = seed;
  m_nSeeded = 1;
  m_nTwisted = N;
  m_mti = N;
}

void CNRandMT::SeedThrough(int last) {
  for (int i = m_nSeeded; i <= last; ++i)
    m_mt[i] = 1812433253u * (m_mt[i - 1] ^ (m_mt[i - 1] >> 30)) + static_cast<uint32_t>(i);
  m_nSeeded = std::max(m_nSeeded, last + 1);
}

// Word k of the new generation reads words k and k + 1 of the old one and
// word k + M, which past the end wraps to an already regenerated word: in
// place and in order, as the whole-state loop does.
void CNRandMT::TwistThrough(int end) {
  if (m_nTwisted >= end) return;
  if (m_nSeeded < N) SeedThrough(std::min(end - 1 + M, N - 1));
  for (int k = m_nTwisted; k < end; ++k) {
    const int next = k + 1 < N ? k + 1 : 0;
    const int far = k + M < N ? k + M : k + M - N;
    m_mt[k] = MixWords(m_mt[k], m_mt[next], m_mt[far]);
  }
  m_nTwisted = end;
}

void CNRandMT::Twist() {
  NASSERT(m_mti >= N);
  if (m_nSeeded == 0) {
    // Never seeded: the state is all zero words.
    std::fill(m_mt, m_mt + N, 0u);
    m_nSeeded = N;
  }
  TwistThrough(N);  // the generation being drawn is whole first
  m_nTwisted = 0;
  TwistThrough(N);
  m_mti = 0;
}

void CNRandMT::Regenerate() {
  if (m_mti >= N) {
    if (m_mti == UNSEEDED) Seed(DEFAULT_SEED);
    m_nTwisted = 0;
    m_mti = 0;
  }
  TwistThrough(std::min(m_nTwisted + kTwistBatch, N));
}

}  // namespace qvk
