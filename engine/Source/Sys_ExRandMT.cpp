#include "Sys_ExRandMT.h"

#include "Sys_CustomAssert.h"

namespace qvk {

namespace {
constexpr int M = 397;
constexpr uint32_t MATRIX_A = 0x9908b0dfu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7fffffffu;

uint32_t MixWords(uint32_t upper, uint32_t lower, uint32_t far) {
  const uint32_t y = (upper & UPPER_MASK) | (lower & LOWER_MASK);
  return far ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
}
}  // namespace

void CNRandMT::Seed(uint32_t seed) {
  m_mt[0] = seed;
  for (int i = 1; i < N; ++i) {
    m_mt[i] = 1812433253u * (m_mt[i - 1] ^ (m_mt[i - 1] >> 30)) + static_cast<uint32_t>(i);
  }
  m_mti = N;
}

void CNRandMT::Twist() {
  NASSERT(m_mti >= N);
  for (int k = 0; k < N; ++k) {
    m_mt[k] = MixWords(m_mt[k], m_mt[(k + 1) % N], m_mt[(k + M) % N]);
  }
  m_mti = 0;
}

uint32_t CNRandMT::GetU32() {
  if (m_mti >= N) {
    if (m_mti == UNSEEDED) Seed(DEFAULT_SEED);
    Twist();
  }
  uint32_t y = m_mt[m_mti++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

}  // namespace qvk
