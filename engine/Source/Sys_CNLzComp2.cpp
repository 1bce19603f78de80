#include "Sys_CNLzComp2.h"

#include <algorithm>
#include <array>
#include <bit>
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

// Copies n bytes (at most 32) exactly, between places that do not overlap:
// two loads and two stores of the widest size that fits, overlapping in the
// middle.
[[gnu::always_inline]] inline void CopyShort(uint8_t* dst, const uint8_t* src, uint32_t n) {
  struct Block {
    uint64_t low, high;
  };
  auto pair = [&](auto word) {
    constexpr uint32_t kSize = sizeof(word);
    decltype(word) head, tail;
    std::memcpy(&head, src, kSize);
    std::memcpy(&tail, src + n - kSize, kSize);
    std::memcpy(dst, &head, kSize);
    std::memcpy(dst + n - kSize, &tail, kSize);
  };
  if (n >= 16) {
    pair(Block{});
  } else if (n >= 8) {
    pair(uint64_t{});
  } else if (n >= 4) {
    pair(uint32_t{});
  } else if (n >= 2) {
    pair(uint16_t{});
  } else if (n == 1) {
    *dst = *src;
  }
}

// Copies a match of len bytes (at most 258) from dist bytes back. `room` is
// the space left from dst on. With room to spare the copy runs in words and
// may write up to 7 bytes past the match, which later tokens overwrite. A
// word only reads bytes already written: below a distance of 8 the first
// word is the repeated bytes spread by a multiplication and the later ones
// read a whole number of periods back, at least 8 bytes. Words rather than
// wider loads: a load that spans several recent stores waits for them to
// drain.
[[gnu::always_inline]] inline void CopyMatch(uint8_t* dst, uint32_t dist, uint32_t len, size_t room) {
  const uint8_t* from = dst - dist;
  if (room < len + 8) [[unlikely]] {
    if (dist >= len && len <= 16) return CopyShort(dst, from, len);
    for (uint32_t i = 0; i < len; ++i) dst[i] = from[i];
    return;
  }
  uint32_t back = dist;
  if (dist < 8) {
    // The bytes of one period, and the factor that repeats them along a word.
    static constexpr uint64_t kPeriodMask[8] = {0,          0xFF,         0xFFFF,         0xFFFFFF,
                                                0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF};
    static constexpr uint64_t kSpread[8] = {0,
                                            0x0101010101010101,
                                            0x0001000100010001,
                                            0x0001000001000001,
                                            0x0000000100000001,
                                            0x0000010000000001,
                                            0x0001000000000001,
                                            0x0100000000000001};
    static constexpr uint8_t kPeriods[8] = {0, 8, 8, 9, 8, 10, 12, 14};
    uint64_t word;
    std::memcpy(&word, from, 8);
    word = (word & kPeriodMask[dist]) * kSpread[dist];
    std::memcpy(dst, &word, 8);
    back = kPeriods[dist];
  } else {
    std::memcpy(dst, from, 8);
  }
  for (uint32_t done = 8; done < len; done += 8) std::memcpy(dst + done, dst + done - back, 8);
}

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

// A flag byte seen as segments: a literal run, then a match for all but the
// last segment. Its entry holds a byte per segment (the run, and above it
// the shift that takes the match's distance out of its two bytes: 8 for a
// short match, 4 for a long one), the input a step over it reads from the
// flag byte on (its data, a literal word from the last run's start and the
// next flag byte), whether the last flag begins a match whose second flag is
// the top bit of the next flag byte (placed so that it shifts down to that
// byte's index of 256 on), the data bytes the segments take (the next flag
// byte stands right behind them) and the number of matches. Entries 256 on
// are for a flag byte whose top bit completes such a match: it is the first
// segment's match, after no literals.
constexpr uint32_t kSegBits = 8;
constexpr uint32_t kReachShift = 40;
constexpr uint64_t kStraddleBit = uint64_t{1} << 48;
constexpr uint32_t kDataShift = 50;
constexpr uint32_t kStraddleToKey = 40;
constexpr uint32_t kMatchesShift = 56;
constexpr uint32_t kPending = 256;

constexpr uint64_t StepEntry(uint32_t key) {
  uint64_t entry = 0;
  uint32_t shift = 0, matches = 0, run = 0, data = 0;
  auto endSegment = [&](uint32_t isShort) {
    entry |= uint64_t{run | (isShort ? 8u : 4u) << 4} << shift;
    shift += kSegBits;
    data += run + 2;
    run = 0;
    ++matches;
  };
  int left = 8;
  if (key & kPending) endSegment(key >> --left & 1);
  while (left > 0) {
    if (!(key >> --left & 1)) {
      ++run;
    } else if (left == 0) {
      entry |= kStraddleBit;
    } else {
      endSegment(key >> --left & 1);
    }
  }
  data += run;
  const uint32_t reach = std::max(data + 1 - run + 8, data + 2);
  return entry | uint64_t{run} << shift | uint64_t{reach} << kReachShift | uint64_t{data} << kDataShift |
         uint64_t{matches} << kMatchesShift;
}

constexpr auto kSteps = [] {
  std::array<uint64_t, 2 * kPending> table{};
  for (uint32_t key = 0; key < table.size(); ++key) table[key] = StepEntry(key);
  return table;
}();

// Decodes one stream. Steps take a flag byte at a time by its table entry
// while every read and write of the step, whole words included, stays inside
// both buffers; a step that meets a match it cannot take that way is undone.
// Checked steps, every run and match checked and copied exactly, decode the
// rest from the flag byte where the steps stopped and give the reason of a
// refusal.
class CLz2Decoder {
 public:
  CLz2Decoder(const uint8_t* srcEnd, uint8_t* begin, uint8_t* end)
      : m_pSrcEnd(srcEnd), m_pBegin(begin), m_pEnd(end) {}

  // False, the reason logged, for a stream the format refuses.
  bool Run(const uint8_t* src, uint8_t* dst, uint32_t& outSize) const {
    const Place at = Steps(src, dst);
    return CheckedSteps(at, outSize);
  }

 private:
  // A flag byte, `pending` when the byte before ended with a match's first flag.
  struct Place {
    const uint8_t* src;
    uint8_t* dst;
    uint32_t pending;
  };

  static uint32_t Matches(uint64_t entry) { return static_cast<uint32_t>(entry >> kMatchesShift); }
  static ptrdiff_t Reach(uint64_t entry) { return entry >> kReachShift & 31; }
  static uint32_t DataBytes(uint64_t entry) { return entry >> kDataShift & 15; }
  static uint32_t Literals(uint64_t segments) { return segments & 15; }
  static uint32_t Shift(uint64_t segments) { return segments >> 4 & 15; }

  // A step reads no further than its entry's reach. Its words are written at
  // most 8 bytes ahead of where it starts or a match ends, neither later than
  // `dstLimit`.
  Place Steps(const uint8_t* src, uint8_t* dst) const {
    const uint8_t* const srcEnd = m_pSrcEnd;
    uint8_t* const begin = m_pBegin;
    const uintptr_t dstLimit = reinterpret_cast<uintptr_t>(m_pEnd) - 8;
    uint32_t pending = 0;
    uint64_t entry = kSteps[*src];
    for (;;) {
      if (srcEnd - src < Reach(entry) || reinterpret_cast<uintptr_t>(dst) > dstLimit) break;
      // The next flag byte's entry, loaded ahead so that it does not wait for
      // the branches of this step.
      const uint8_t* const next = src + 1 + DataBytes(entry);
      const uint32_t nextPending = entry >> kStraddleToKey & kPending;
      const uint64_t nextEntry = kSteps[nextPending | *next];
      const uint8_t* in = src + 1;
      uint8_t* out = dst;
      uint64_t segments = entry;
      for (uint32_t matches = Matches(entry);; --matches) {
        const uint32_t run = Literals(segments);
        std::memcpy(out, in, 8);
        in += run;
        out += run;
        if (matches == 0) break;
        if (!StepMatch(Shift(segments), in, out, begin, dstLimit)) return {src, dst, pending};
        segments >>= kSegBits;
      }
      src = next;
      dst = out;
      pending = nextPending;
      entry = nextEntry;
    }
    return {src, dst, pending};
  }

  // A match's distance and length from its two bytes, big-endian: the
  // distance above `shift` bits, the length below.
  [[gnu::always_inline]] static void MatchValue(uint32_t shift, const uint8_t* src, uint32_t& dist,
                                                uint32_t& len) {
    const uint32_t value = (static_cast<uint32_t>(src[0]) << 8) | src[1];
    const uint32_t keep = 32 - shift;
    dist = value >> shift;
    len = (value << keep >> keep) + kMinMatch;
  }

  // A match with 8 bytes of room behind it, copied in words; false, nothing
  // taken, for any other.
  [[gnu::always_inline]] static bool StepMatch(uint32_t shift, const uint8_t*& src, uint8_t*& dst,
                                               const uint8_t* begin, uintptr_t dstLimit) {
    uint32_t dist, len;
    MatchValue(shift, src, dist, len);
    if (dist - 1 >= static_cast<size_t>(dst - begin) || reinterpret_cast<uintptr_t>(dst) + len > dstLimit)
      return false;
    src += 2;
    CopyMatch(dst, dist, len, len + 8);
    dst += len;
    return true;
  }

  // Steps from `at` to the end token, every run and match checked and copied
  // exactly; false, the reason logged, at the first the format refuses. Runs
  // on copies of the positions: a byte store could alias the members.
  bool CheckedSteps(Place at, uint32_t& outSize) const {
    const uint8_t* src = at.src;
    uint8_t* dst = at.dst;
    const uint8_t* const srcEnd = m_pSrcEnd;
    uint8_t* const begin = m_pBegin;
    uint8_t* const end = m_pEnd;
    for (uint32_t pending = at.pending;;) {
      if (src == srcEnd) return Refuse("no end token", dst);
      const uint64_t entry = kSteps[pending | *src++];
      uint64_t segments = entry;
      for (uint32_t matches = Matches(entry);; --matches) {
        const uint32_t run = Literals(segments);
        const ptrdiff_t srcLeft = srcEnd - src;
        const ptrdiff_t dstLeft = end - dst;
        if (run > srcLeft || run > dstLeft)
          return Refuse(srcLeft <= dstLeft ? "no end token" : "destination too small", dst);
        if (srcLeft >= 8 && dstLeft >= 8) {
          std::memcpy(dst, src, 8);
        } else {
          CopyShort(dst, src, run);
        }
        src += run;
        dst += run;
        if (matches == 0) break;
        if (srcEnd - src < 2) return Refuse("no end token", dst);
        const uint32_t shift = Shift(segments);
        uint32_t dist, len;
        MatchValue(shift, src, dist, len);
        if (dist - 1 >= static_cast<size_t>(dst - begin)) {
          if (shift == 4 && dist == 0 && len == kMinMatch) {
            outSize = static_cast<uint32_t>(dst - begin);
            return true;
          }
          return Refuse("copy before the start", dst);
        }
        const size_t room = static_cast<size_t>(end - dst);
        if (len > room) return Refuse("destination too small", dst);
        CopyMatch(dst, dist, len, room);
        src += 2;
        dst += len;
        segments >>= kSegBits;
      }
      pending = entry >> kStraddleToKey & kPending;
    }
  }

  [[gnu::cold, gnu::noinline]] bool Refuse(const char* reason, const uint8_t* dst) const {
    if (CNLogFile* log = NGetGlobalLog()) {
      log->Printf("LZ2 stream refused: %s after %u bytes", reason, static_cast<uint32_t>(dst - m_pBegin));
    }
    return false;
  }

  const uint8_t* const m_pSrcEnd;
  uint8_t* const m_pBegin;
  uint8_t* const m_pEnd;
};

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
  uint8_t* dst = static_cast<uint8_t*>(pDst);
  return CLz2Decoder(src + nSrcSize, dst, dst + nDstMax).Run(src, dst, outSize);
}

bool NLZDecompress2(void* dst, uint32_t dstMax, uint32_t& outSize, const void* src, uint32_t srcSize) {
  static CNLzComp2 s_lz2;
  return s_lz2.Decompress(dst, dstMax, outSize, src, srcSize);
}

}  // namespace qvk
