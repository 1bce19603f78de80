#include "Sys_CNLzComp2.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

namespace qvk {

namespace {

constexpr uint32_t kMinMatch = 3;
constexpr uint32_t kMaxShortLen = 258;
constexpr uint32_t kMaxLongLen = 18;
constexpr uint32_t kMaxShortDist = 255;
constexpr uint32_t kWindow = 4096;  // positions kept; distances reach 4,095
constexpr uint32_t kMaxCandidates = 250;

// Flag bits sit at the top with a marker bit behind them; when only the
// marker is left the flag byte is used up.
constexpr uint32_t kFlagsEmpty = 0x80000000u;

// Copies a match of len bytes from dist bytes back. `room` is the space left
// from dst on: with 8 spare bytes, a distance of 8 or more is copied a word
// at a time (each word reads bytes already written), else byte by byte.
void CopyMatch(uint8_t* dst, uint32_t dist, uint32_t len, size_t room) {
  const uint8_t* from = dst - dist;
  if (dist >= 8 && room >= len + 8) {
    for (uint32_t done = 0; done < len; done += 8) std::memcpy(dst + done, from + done, 8);
  } else if (dist == 1) {
    std::memset(dst, *from, len);
  } else {
    for (uint32_t i = 0; i < len; ++i) dst[i] = from[i];
  }
}

// Reads flags from the input as the decoder needs them.
struct CLz2FlagReader {
  uint32_t flags = kFlagsEmpty;

  bool Next(const uint8_t*& src, const uint8_t* end, uint32_t& bit) {
    if (flags == kFlagsEmpty) {
      if (src == end) return false;
      flags = (static_cast<uint32_t>(*src++) << 24) | 0x00800000u;
    }
    bit = flags >> 31;
    flags <<= 1;
    return true;
  }
};

// Writes the encoder's output: flag bytes are reserved where their first
// flag falls and filled in as flags arrive.
class CLz2Writer {
 public:
  CLz2Writer(uint8_t* dst, uint32_t size) : m_pBegin(dst), m_pCur(dst), m_pEnd(dst + size) {}

  bool Flag(uint32_t bit) {
    if (m_nFlags == 8) {
      if (m_pCur == m_pEnd) return false;
      m_pFlagByte = m_pCur++;
      *m_pFlagByte = 0;
      m_nFlags = 0;
    }
    *m_pFlagByte |= static_cast<uint8_t>(bit << (7 - m_nFlags++));
    return true;
  }
  bool Bytes(uint8_t a, uint8_t b) {
    if (m_pEnd - m_pCur < 2) return false;
    m_pCur[0] = a;
    m_pCur[1] = b;
    m_pCur += 2;
    return true;
  }
  bool Literal(uint8_t byte) {
    if (!Flag(0) || m_pCur == m_pEnd) return false;
    *m_pCur++ = byte;
    return true;
  }
  bool Short(uint32_t dist, uint32_t len) {
    return Flag(1) && Flag(1) && Bytes(static_cast<uint8_t>(dist), static_cast<uint8_t>(len - kMinMatch));
  }
  bool Long(uint32_t value) {
    return Flag(1) && Flag(0) && Bytes(static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value));
  }
  uint32_t Written() const { return static_cast<uint32_t>(m_pCur - m_pBegin); }

 private:
  uint8_t* m_pBegin;
  uint8_t* m_pCur;
  uint8_t* m_pEnd;
  uint8_t* m_pFlagByte = nullptr;
  uint32_t m_nFlags = 8;
};

// Hash chains over the two bytes at each position, limited to the window.
// The tables are kept per thread and reused: each call moves a base past the
// positions of the calls before, so their entries read as empty without
// clearing 256 KB for every (often tiny) message.
class CLz2MatchFinder {
 public:
  static CLz2MatchFinder& ForThread(const uint8_t* src, uint32_t size) {
    thread_local CLz2MatchFinder finder;
    finder.Begin(src, size);
    return finder;
  }

  void Enter(uint32_t pos) {
    if (pos + 1 >= m_nSize) return;
    uint32_t& head = m_heads[Key(pos)];
    m_links[pos % kWindow] = head;
    head = m_nBase + pos + 1;
  }

  // The longest earlier match at pos (the most recent of equal length).
  uint32_t Find(uint32_t pos, uint32_t& dist) const {
    const uint32_t maxLen = std::min(kMaxShortLen, m_nSize - pos);
    uint32_t best = 0;
    uint32_t cand = m_heads[Key(pos)];
    for (uint32_t tries = 0; cand > m_nBase && tries < kMaxCandidates; ++tries) {
      const uint32_t from = cand - m_nBase - 1;
      if (pos - from >= kWindow) break;
      uint32_t len = 0;
      while (len < maxLen && m_pSrc[from + len] == m_pSrc[pos + len]) ++len;
      if (len > best) {
        best = len;
        dist = pos - from;
        if (len == maxLen) break;
      }
      cand = m_links[from % kWindow];
    }
    return best;
  }

 private:
  CLz2MatchFinder() : m_heads(65536, 0), m_links(kWindow, 0) {}

  void Begin(const uint8_t* src, uint32_t size) {
    m_nBase += m_nSize + 1;
    if (m_nBase > UINT32_MAX - size - 1) {  // stored positions would wrap: start clean
      std::fill(m_heads.begin(), m_heads.end(), 0u);
      m_nBase = 0;
    }
    m_pSrc = src;
    m_nSize = size;
  }

  uint32_t Key(uint32_t pos) const { return (m_pSrc[pos] << 8) | m_pSrc[pos + 1]; }

  const uint8_t* m_pSrc = nullptr;
  uint32_t m_nSize = 0;
  uint32_t m_nBase = 0;  // stored value = base + position + 1; at most base = empty
  std::vector<uint32_t> m_heads;
  std::vector<uint32_t> m_links;
};

bool RefuseStream(const char* reason, const uint8_t* begin, const uint8_t* dst) {
  if (CNLogFile* log = NGetGlobalLog()) {
    log->Printf("LZ2 stream refused: %s after %u bytes", reason, static_cast<uint32_t>(dst - begin));
  }
  return false;
}

}  // namespace

bool CNLzComp2::Compress(void* pDst, uint32_t nDstMax, uint32_t& outSize, const void* pSrc,
                         uint32_t nSrcSize) {
  outSize = 0;
  NASSERT(pDst != 0);
  NASSERT(pSrc != 0);
  NASSERT(nDstMax > 4);
  NASSERT(nSrcSize > 0);
  if (!pDst || !pSrc || nDstMax <= 4 || nSrcSize == 0) return false;

  const uint8_t* src = static_cast<const uint8_t*>(pSrc);
  CLz2Writer out(static_cast<uint8_t*>(pDst), nDstMax);
  CLz2MatchFinder& finder = CLz2MatchFinder::ForThread(src, nSrcSize);
  for (uint32_t pos = 0; pos < nSrcSize;) {
    uint32_t dist = 0;
    uint32_t len = nSrcSize - pos >= kMinMatch ? finder.Find(pos, dist) : 0;
    bool written;
    if (len < kMinMatch) {
      len = 1;
      written = out.Literal(src[pos]);
    } else if (dist <= kMaxShortDist) {
      written = out.Short(dist, len);
    } else {
      len = std::min(len, kMaxLongLen);
      written = out.Long(dist << 4 | (len - kMinMatch));
    }
    if (!written) return false;
    for (const uint32_t end = pos + len; pos < end; ++pos) finder.Enter(pos);
  }
  if (!out.Long(0)) return false;
  outSize = out.Written();
  return true;
}

bool CNLzComp2::Decompress(void* pDst, uint32_t nDstMax, uint32_t& outSize, const void* pSrc,
                           uint32_t nSrcSize) {
  outSize = 0;
  NASSERT(pDst != 0);
  NASSERT(pSrc != 0);
  NASSERT(nSrcSize > 0);
  if (!pDst || !pSrc || nSrcSize == 0) return false;

  const uint8_t* src = static_cast<const uint8_t*>(pSrc);
  const uint8_t* const srcEnd = src + nSrcSize;
  uint8_t* const begin = static_cast<uint8_t*>(pDst);
  uint8_t* const end = begin + nDstMax;
  uint8_t* dst = begin;
  CLz2FlagReader flags;
  for (;;) {
    // A zero flag byte announces eight literals in a row.
    if (flags.flags == kFlagsEmpty && srcEnd - src >= 9 && *src == 0 && end - dst >= 8) {
      std::memcpy(dst, src + 1, 8);
      src += 9;
      dst += 8;
      continue;
    }
    uint32_t bit;
    if (!flags.Next(src, srcEnd, bit)) return RefuseStream("no end token", begin, dst);
    if (bit == 0) {
      if (src == srcEnd) return RefuseStream("no end token", begin, dst);
      if (dst == end) return RefuseStream("destination too small", begin, dst);
      *dst++ = *src++;
      continue;
    }
    if (!flags.Next(src, srcEnd, bit) || srcEnd - src < 2) return RefuseStream("no end token", begin, dst);
    uint32_t dist;
    uint32_t len;
    if (bit) {
      dist = src[0];
      len = src[1] + kMinMatch;
    } else {
      const uint32_t value = (static_cast<uint32_t>(src[0]) << 8) | src[1];
      if (value == 0) {
        outSize = static_cast<uint32_t>(dst - begin);
        return true;
      }
      dist = value >> 4;
      len = (value & 15) + kMinMatch;
    }
    src += 2;
    if (dist == 0 || dist > static_cast<uint32_t>(dst - begin))
      return RefuseStream("copy before the start", begin, dst);
    if (len > static_cast<uint32_t>(end - dst)) return RefuseStream("destination too small", begin, dst);
    CopyMatch(dst, dist, len, static_cast<size_t>(end - dst));
    dst += len;
  }
}

bool NLZDecompress2(void* dst, uint32_t dstMax, uint32_t& outSize, const void* src, uint32_t srcSize) {
  static CNLzComp2 s_lz2;
  return s_lz2.Decompress(dst, dstMax, outSize, src, srcSize);
}

}  // namespace qvk
