/*
 * Computes SHA-1 digests, step by step through a context or in one call. NSha1Reset must come
 * first; NSha1Input then hashes whole 64-byte blocks and keeps the rest in the context, and
 * NSha1Result pads, finishes and writes the digest. Blocks() holds the process-wide choice between
 * the portable loop and the x86 SHA instructions. Both read and leave the same five chaining
 * words, so a context does not depend on which one handled its earlier blocks.
 */
#include "Sys_NSha1.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace qvk {

namespace {

constexpr uint32_t kBlockSize = 64;

// The bytes are joined by shifts, so neither the host's byte order nor the pointer's alignment
// matters.
uint32_t LoadBE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// One step: e takes the round's sum and b turns; the caller rotates the
// roles of the five words instead of moving them.
inline void Step(uint32_t a, uint32_t& b, uint32_t& e, uint32_t f, uint32_t k, uint32_t w) {
  e += std::rotl(a, 5) + f + k + w;
  b = std::rotl(b, 30);
}

// Takes the bit of c where b has a 1 and the bit of d where it has a 0.
inline uint32_t Choose(uint32_t b, uint32_t c, uint32_t d) {
  return d ^ (b & (c ^ d));
}
inline uint32_t Parity(uint32_t b, uint32_t c, uint32_t d) {
  return b ^ c ^ d;
}
inline uint32_t Majority(uint32_t b, uint32_t c, uint32_t d) {
  return (b & c) | (d & (b | c));
}

// Twenty steps of one round, five at a time.
template <uint32_t (*F)(uint32_t, uint32_t, uint32_t)>
[[gnu::always_inline]] inline void Round(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e,
                                         uint32_t k, const uint32_t* w) {
  for (int t = 0; t < 20; t += 5) {
    // Each line shifts the roles by one word. After five steps every name is back in its first
    // role, so the loop can start again with a.
    Step(a, b, e, F(b, c, d), k, w[t]);
    Step(e, a, d, F(a, b, c), k, w[t + 1]);
    Step(d, e, c, F(e, a, b), k, w[t + 2]);
    Step(c, d, b, F(d, e, a), k, w[t + 3]);
    Step(b, c, a, F(c, d, e), k, w[t + 4]);
  }
}

// 64-byte blocks into the chaining words, one step at a time.
void PortableBlocks(uint32_t hash[5], const uint8_t* data, size_t count) {
  for (; count; --count, data += kBlockSize) {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) w[t] = LoadBE32(data + 4 * t);
    for (int t = 16; t < 80; ++t) w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = hash[0], b = hash[1], c = hash[2], d = hash[3], e = hash[4];
    Round<Choose>(a, b, c, d, e, 0x5A827999, w);
    Round<Parity>(a, b, c, d, e, 0x6ED9EBA1, w + 20);
    Round<Majority>(a, b, c, d, e, 0x8F1BBCDC, w + 40);
    Round<Parity>(a, b, c, d, e, 0xCA62C1D6, w + 60);
    hash[0] += a;
    hash[1] += b;
    hash[2] += c;
    hash[3] += d;
    hash[4] += e;
  }
}

using BlocksFn = void (*)(uint32_t hash[5], const uint8_t* data, size_t count);

#if defined(__x86_64__)
// The x86 SHA instructions: four steps and four schedule words at a time.
// The register holds A in its top lane, down to D in lane 0; E sits in the
// top lane of its own register.
[[gnu::target("sha,sse4.1")]] inline __m128i FourSteps(__m128i abcd, __m128i e, int round) {
  // The intrinsic needs its round selector as a compile-time constant, hence a switch over
  // literals.
  switch (round) {
    case 0:
      return _mm_sha1rnds4_epu32(abcd, e, 0);
    case 1:
      return _mm_sha1rnds4_epu32(abcd, e, 1);
    case 2:
      return _mm_sha1rnds4_epu32(abcd, e, 2);
    default:
      return _mm_sha1rnds4_epu32(abcd, e, 3);
  }
}

[[gnu::target("sha,sse4.1")]] void ShaNiBlocks(uint32_t hash[5], const uint8_t* data, size_t count) {
  // Reverses all 16 bytes: each big-endian word becomes a native one, and the first word lands in
  // the top lane.
  const __m128i reverse = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
  // 0x1B reverses the four lanes, so hash[0] moves from lane 0 to the top.
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hash)), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(hash[4]), 0, 0, 0);
  for (; count; --count, data += kBlockSize) {
    const __m128i abcdSave = abcd;
    const __m128i eSave = e0;
    __m128i w[4];  // the last four groups of schedule words
    __m128i prev = abcd;
    // Unrolled whole, so that each group's round function is a constant.
#pragma GCC unroll 20
    for (int group = 0; group < 20; ++group) {
      // The four groups form a ring. From group 4 on, this entry still holds the words from 16
      // steps back, which the new words are made from and then replace.
      __m128i& m = w[group & 3];
      if (group < 4) {
        m = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)), reverse);
      } else {
        m = _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(m, w[(group + 1) & 3]), w[(group + 2) & 3]),
                               w[(group + 3) & 3]);
      }
      // sha1nexte gets E by rotating the A of four steps earlier, which prev holds. Group 0 has no
      // earlier A in this block, so the E carried in is added directly.
      const __m128i e = group == 0 ? _mm_add_epi32(e0, m) : _mm_sha1nexte_epu32(prev, m);
      prev = abcd;
      // Groups 0 to 4 cover steps 0 to 19, so group / 5 gives the round, 0 to 3.
      abcd = FourSteps(abcd, e, group / 5);
    }
    e0 = _mm_sha1nexte_epu32(prev, eSave);
    abcd = _mm_add_epi32(abcd, abcdSave);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(hash), _mm_shuffle_epi32(abcd, 0x1B));
  hash[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

bool HasShaInstructions() {
  unsigned a, b, c, d;
  // SSSE3 is tested as well because the byte shuffle needs it.
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1) || !(c & bit_SSSE3)) return false;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}
#else
bool HasShaInstructions() {
  return false;
}
BlocksFn ShaNiBlocks = PortableBlocks;
#endif

BlocksFn& Blocks() {
  static BlocksFn s_blocks = HasShaInstructions() ? ShaNiBlocks : PortableBlocks;
  return s_blocks;
}

// Adds bytes to the bit count; false when the count passes 2^64 - 1.
bool AddLength(t_NSha1Context* context, uint32_t bytes) {
  const uint64_t before = static_cast<uint64_t>(context->m_ulLengthHigh) << 32 | context->m_ulLengthLow;
  const uint64_t bits = static_cast<uint64_t>(bytes) * 8;
  // An unsigned wrap-around shows as a sum below the old count.
  if (before + bits < before) return false;
  context->m_ulLengthLow = static_cast<uint32_t>(before + bits);
  context->m_ulLengthHigh = static_cast<uint32_t>((before + bits) >> 32);
  return true;
}

// The closing 1 bit, zeros and the 64-bit length.
void Pad(t_NSha1Context* context) {
  uint8_t* block = context->m_aucBlock;
  uint32_t at = context->m_usBlockIndex;
  block[at++] = 0x80;
  // The length needs the last 8 bytes. With 55 bytes pending, at is now 56 and all fits in this
  // block; with 56 it is 57, so this block is zero-filled and hashed, and the length goes into a
  // second one.
  if (at > kBlockSize - 8) {
    std::memset(block + at, 0, kBlockSize - at);
    Blocks()(context->m_aulHash, block, 1);
    at = 0;
  }
  std::memset(block + at, 0, kBlockSize - 8 - at);
  for (int i = 0; i < 4; ++i) {
    block[56 + i] = static_cast<uint8_t>(context->m_ulLengthHigh >> (24 - 8 * i));
    block[60 + i] = static_cast<uint8_t>(context->m_ulLengthLow >> (24 - 8 * i));
  }
  Blocks()(context->m_aulHash, block, 1);
  context->m_usBlockIndex = 0;
}

}  // namespace

int NSha1Reset(t_NSha1Context* context) {
  if (!context) return NSHA1_NULL;
  static constexpr uint32_t kInit[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::memcpy(context->m_aulHash, kInit, sizeof(kInit));
  context->m_ulLengthLow = 0;
  context->m_ulLengthHigh = 0;
  context->m_usBlockIndex = 0;
  context->m_bComputed = false;
  context->m_iCorrupted = NSHA1_SUCCESS;
  return NSHA1_SUCCESS;
}

int NSha1Input(t_NSha1Context* context, const void* data, uint32_t length) {
  if (!context) return NSHA1_NULL;
  if (length == 0) return NSHA1_SUCCESS;
  if (!data) return NSHA1_NULL;
  if (context->m_iCorrupted) return context->m_iCorrupted;
  if (context->m_bComputed) return NSHA1_STATE_ERROR;
  // The error stays in the context until NSha1Reset clears it.
  if (!AddLength(context, length)) return context->m_iCorrupted = NSHA1_NULL;

  const uint8_t* in = static_cast<const uint8_t*>(data);
  uint32_t at = context->m_usBlockIndex;
  if (at) {
    // A pending block is filled up first: with 60 bytes held and 10 new ones, take is 4, the block
    // is hashed and 6 bytes remain.
    const uint32_t take = length < kBlockSize - at ? length : kBlockSize - at;
    std::memcpy(context->m_aucBlock + at, in, take);
    in += take;
    length -= take;
    at += take;
    if (at < kBlockSize) {
      context->m_usBlockIndex = static_cast<uint16_t>(at);
      return NSHA1_SUCCESS;
    }
    Blocks()(context->m_aulHash, context->m_aucBlock, 1);
  }
  const uint32_t whole = length / kBlockSize;
  // Whole blocks are hashed straight from the caller's data. The count may be 0, which leaves the
  // chaining words unchanged.
  Blocks()(context->m_aulHash, in, whole);
  in += whole * kBlockSize;
  length -= whole * kBlockSize;
  std::memcpy(context->m_aucBlock, in, length);
  context->m_usBlockIndex = static_cast<uint16_t>(length);
  return NSHA1_SUCCESS;
}

int NSha1Result(t_NSha1Context* context, uint8_t digest[NSHA1_DIGEST_SIZE]) {
  if (!context || !digest) return NSHA1_NULL;
  if (context->m_iCorrupted) return context->m_iCorrupted;
  // Padding changes the chaining words, so it runs once; later calls write the same digest again.
  if (!context->m_bComputed) {
    Pad(context);
    context->m_bComputed = true;
  }
  for (uint32_t i = 0; i < NSHA1_DIGEST_SIZE; ++i) {
    digest[i] = static_cast<uint8_t>(context->m_aulHash[i / 4] >> (24 - 8 * (i % 4)));
  }
  return NSHA1_SUCCESS;
}

bool NSha1UseInstructions(bool use) {
  Blocks() = use && HasShaInstructions() ? ShaNiBlocks : PortableBlocks;
  return Blocks() != PortableBlocks;
}

int NCalcSha1(uint8_t digest[NSHA1_DIGEST_SIZE], const void* data, uint32_t size) {
  t_NSha1Context context;
  NSha1Reset(&context);
  const int result = NSha1Input(&context, data, size);
  return result != NSHA1_SUCCESS ? result : NSha1Result(&context, digest);
}

}  // namespace qvk
