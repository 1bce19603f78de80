#include "Sys_CNLZComp.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Sys_ExLogFile.h"

namespace qvk {

namespace {

// Reads symbols most significant bit first, each from a word loaded at the
// byte that holds its first bit: no buffered state to refill. The last
// bytes of the input, where a word would reach past it, are read once into
// a register.
class CLz1BitReader {
 public:
  CLz1BitReader(const uint8_t* src, uint32_t size) : m_pBytes(src), m_ullEnd(uint64_t{size} * 8) {
    if (size >= 8) {
      m_ullTailPos = uint64_t{size - 7} * 8;
      m_ullTail = LoadWord(src + size - 8) << 8;
    } else {
      for (uint32_t i = 0; i < size; ++i) m_ullTail |= uint64_t{src[i]} << (56 - 8 * i);
    }
  }
  CLz1BitReader(const CLz1BitReader&) = delete;
  CLz1BitReader& operator=(const CLz1BitReader&) = delete;

  // A flag bit and its payload (8 bits for a literal, `width` for an entry
  // index) as a code; false when the input cannot supply them whole.
  bool ReadSymbol(uint32_t width, uint32_t& code) {
    const uint64_t word = m_ullPos < m_ullTailPos ? LoadWord(m_pBytes + (m_ullPos >> 3)) << (m_ullPos & 7)
                                                  : m_ullTail << (m_ullPos - m_ullTailPos);
    // A branch on the flag, which the processor mostly guesses: a literal's
    // size is known before the entry count, so the next read need not wait
    // for this symbol to be learned.
    const bool isEntry = static_cast<int64_t>(word) < 0;
    const uint32_t n = isEntry ? width : 8;
    m_ullPos += n + 1;
    if (m_ullPos > m_ullEnd) return false;
    code = static_cast<uint32_t>((word << 1) >> (64 - n)) + (isEntry ? 256 : 0);
    return true;
  }

 private:
  static uint64_t LoadWord(const uint8_t* at) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    return __builtin_bswap64(word);
  }

  const uint8_t* m_pBytes;
  uint64_t m_ullPos = 0;  // bits read
  uint64_t m_ullEnd;      // bits in the input
  uint64_t m_ullTailPos = 0;  // where the last bytes begin, in bits
  uint64_t m_ullTail = 0;  // the last bytes, first at the top, zeros below
};

// Packs values most significant bit first; stops for good at the first byte
// that does not fit.
class CLz1BitWriter {
 public:
  CLz1BitWriter(uint8_t* dst, uint32_t size) : m_pBegin(dst), m_pCur(dst), m_pEnd(dst + size) {}

  bool Put(uint32_t value, uint32_t bits) {
    m_ullAcc = (m_ullAcc << bits) | value;
    m_nBits += bits;
    while (m_nBits >= 8) {
      if (m_pCur == m_pEnd) return false;
      m_nBits -= 8;
      *m_pCur++ = static_cast<uint8_t>(m_ullAcc >> m_nBits);
    }
    return true;
  }
  uint32_t Written() const { return static_cast<uint32_t>(m_pCur - m_pBegin); }

 private:
  uint8_t* m_pBegin;
  uint8_t* m_pCur;
  uint8_t* m_pEnd;
  uint64_t m_ullAcc = 0;
  uint32_t m_nBits = 0;
};

bool RefuseStream(const char* reason, uint32_t at) {
  if (CNLogFile* log = NGetGlobalLog()) log->Printf("LZ1 stream refused: %s after %u bytes", reason, at);
  return false;
}

// A string's length and, where the decoder copies strings, where it stood
// in the text, in one word.
constexpr uint32_t Span(uint32_t len, uint32_t start) {
  return len << 16 | start;
}

constexpr uint32_t SpanLen(uint32_t span) {
  return span >> 16;
}

constexpr uint32_t SpanStart(uint32_t span) {
  return span & 0xFFFF;
}

// A code's parent, last byte and, with a recency list, string length in one
// word: a child's length follows from its parent's, so the length adds
// nothing to tell keys apart, and a recycling call needs no span beside it.
constexpr uint32_t ChildKey(uint32_t parent, uint8_t byte, uint32_t len) {
  return len << 20 | parent << 8 | byte;
}

template <bool kRecency>
constexpr uint32_t EntryKey(uint32_t parent, uint8_t byte, uint32_t len) {
  return ChildKey(parent, byte, kRecency ? len : 0);
}

constexpr uint32_t KeyParent(uint32_t key) {
  return key >> 8 & 0xFFF;
}

constexpr uint32_t KeyLen(uint32_t key) {
  return key >> 20;
}

constexpr uint8_t KeyByte(uint32_t key) {
  return static_cast<uint8_t>(key);
}

}  // namespace

CNLZComp::CNLZComp() {
  std::memset(m_ausNewer, 0, sizeof(m_ausNewer));
  std::memset(m_ausOlder, 0, sizeof(m_ausOlder));
  // A look-up reads the successor of kNone, which must stay kNone.
  std::memset(m_ausChainNext, 0, sizeof(m_ausChainNext));
  std::memset(m_ausFollower, 0, sizeof(m_ausFollower));
  for (uint32_t i = 0; i <= kCodes; ++i) m_aulKey[i] = kNoKey;
  Reset(0);
}

namespace {

// Zeroes size bytes, a multiple of 64, in blocks of fixed size: plain stores,
// which later loads of the same bytes can take their values from, unlike a
// string store instruction.
void ClearBlocks(void* at, size_t size) {
  auto* bytes = static_cast<uint8_t*>(at);
  for (size_t done = 0; done < size; done += 64) std::memset(bytes + done, 0, 64);
}

}  // namespace

void CNLZComp::Reset(uint32_t bytes) {
  m_nEntries = 0;
  m_aulKey[256] = kNoKey;
  const uint32_t bucketBits = std::clamp(static_cast<uint32_t>(std::bit_width(bytes)), 6u, kBucketBits);
  m_nBucketShift = 32 - bucketBits;
  ClearBlocks(m_ausChainNext + kHeads, sizeof(m_ausChainNext[0]) << bucketBits);
  // A call that recycles takes entries out of chains: every code starts in
  // none, with both links kNone.
  if (Recycles(bytes)) {
    std::memset(m_ausChainNext, 0, sizeof(m_ausChainNext[0]) * kHeads);
    std::memset(m_ausChainPrev, 0, sizeof(m_ausChainPrev));
  }
  m_ausNewer[kNone] = kNone;
  m_ausOlder[kNone] = kNone;
}

uint32_t CNLZComp::IndexWidth() const {
  return static_cast<uint32_t>(std::bit_width(m_nEntries | 1));
}

// The dictionary steps below run for nearly every byte coded: they are
// inlined into Learn, TouchPath and Compress.
[[gnu::always_inline]] inline uint32_t CNLZComp::Bucket(uint32_t key) const {
  return kHeads + ((key * 2654435761u) >> m_nBucketShift);
}

[[gnu::always_inline]] inline bool CNLZComp::IsNextChild(uint32_t code, uint32_t key) {
  return KeyParent(key) + 1 == code;
}

[[gnu::always_inline]] inline bool CNLZComp::IsChild(uint32_t code, uint32_t key) const {
  // One test of both, as a branch on either would often be guessed wrong.
  const uint32_t notLive = code - 256u >= m_nEntries;
  return ((m_aulKey[code] ^ key) | notLive) == 0;
}

template <bool kRecency>
[[gnu::always_inline]] inline uint32_t CNLZComp::FindChild(uint32_t node, uint8_t byte, uint32_t len,
                                                           uint32_t& bucket) const {
  // The code after the last one can be read too: a successor that is not
  // made yet or a single byte has key kNoKey.
  const uint32_t key = EntryKey<kRecency>(node, byte, len);
  bucket = Bucket(key);
  const uint32_t next = node + 1;
  if (m_aulKey[next] == key) return next;
  // Followers are made only by recycling, once every code is taken.
  if (kRecency && m_nEntries == kMaxEntries) {
    const uint32_t follower = m_ausFollower[node];
    if (IsChild(follower, key)) return follower;
  }
  // An empty chain's head is kNone, whose key matches none and whose
  // successor is kNone.
  uint32_t child = m_ausChainNext[bucket];
  if (m_aulKey[child] == key) return child;
  for (child = m_ausChainNext[child]; child != kNone; child = m_ausChainNext[child]) {
    if (m_aulKey[child] == key) return child;
  }
  return kNone;
}

// A chain's links need no tests: a bucket head is a slot of m_ausChainNext
// behind the codes, and code kNone, which is never in a chain, takes the
// back link of a chain's last entry. Back links serve only to recycle.
template <bool kRecency>
[[gnu::always_inline]] inline void CNLZComp::AddChild(uint32_t code, uint32_t key, uint32_t bucket) {
  if (IsNextChild(code, key)) return;
  const uint32_t first = m_ausChainNext[bucket];
  m_ausChainNext[code] = first;
  m_ausChainNext[bucket] = code;
  if constexpr (kRecency) {
    m_ausChainPrev[code] = bucket;
    m_ausChainPrev[first] = code;
  }
}

[[gnu::always_inline]] inline void CNLZComp::RemoveChild(uint32_t code) {
  // An entry in no chain has both links kNone: it is unlinked from kNone to
  // kNone, which leaves kNone's successor kNone, without a branch on
  // whether it is in a chain, which follows no pattern.
  const uint32_t next = m_ausChainNext[code];
  const uint32_t prev = m_ausChainPrev[code];
  m_ausChainNext[prev] = next;
  m_ausChainPrev[next] = prev;
  m_ausChainNext[code] = kNone;
  m_ausChainPrev[code] = kNone;
}

template <bool kWrite>
void CNLZComp::TouchPath(uint32_t code, uint32_t len, uint8_t* end) {
  // Moving each entry to the front while climbing leaves the path in order
  // from the single byte down, and every parent before its children. A path
  // mostly stands in that order already, each entry right behind its parent,
  // only not at the front: such a run moves as one piece, once the climb
  // finds its top. One loop serves all runs, as a path is mostly one. The
  // climb counts the string's bytes instead of testing each parent, so that
  // its end is known before the loads up the path are done.
  if (len < 2) return;
  uint32_t last = code;
  uint32_t first = code;
  uint32_t key = m_aulKey[code];
  for (uint32_t left = len - 2; left > 0; --left) {
    if constexpr (kWrite) *--end = KeyByte(key);
    code = KeyParent(key);
    key = m_aulKey[code];
    if (m_ausNewer[first] != code) {
      MoveToFront(first, last);
      last = code;
    }
    first = code;
  }
  MoveToFront(first, last);
  if constexpr (kWrite) {
    end[-1] = KeyByte(key);
    end[-2] = static_cast<uint8_t>(KeyParent(key));
  }
}

[[gnu::always_inline]] inline void CNLZComp::MoveToFront(uint32_t first, uint32_t last) {
  if (m_ausOlder[kNone] == first) return;
  const uint32_t newer = m_ausNewer[first];
  const uint32_t older = m_ausOlder[last];
  m_ausOlder[newer] = older;
  m_ausNewer[older] = newer;
  SpliceAfter(kNone, first, last);
}

// Copies a block of fixed size through a register.
template <uint32_t kSize>
[[gnu::always_inline]] inline void CopyBlock(uint8_t* to, const uint8_t* from) {
  uint8_t block[kSize];
  std::memcpy(block, from, kSize);
  std::memcpy(to, block, kSize);
}

// A string lies whole before `to`, so it is copied from there; with room
// behind `to`, a short one as one block of 16 bytes. Near the end of the
// output a short string is copied as two blocks that overlap (or as three
// bytes that may be the same), which takes a branch only on the string's
// length, mostly the same, and none on the room left.
[[gnu::always_inline]] inline void CopyString(uint8_t* to, const uint8_t* from, uint32_t len, uint32_t room) {
  if (len <= 16 && room >= 16) {
    CopyBlock<16>(to, from);
  } else if (len >= 8 && len <= 16) {
    CopyBlock<8>(to, from);
    CopyBlock<8>(to + len - 8, from + len - 8);
  } else if (len >= 4 && len < 8) {
    CopyBlock<4>(to, from);
    CopyBlock<4>(to + len - 4, from + len - 4);
  } else if (len < 4) {
    to[0] = from[0];
    to[len / 2] = from[len / 2];
    to[len - 1] = from[len - 1];
  } else {
    std::memcpy(to, from, len);
  }
}

template <bool kRecency>
[[gnu::always_inline]] inline void CNLZComp::Learn(uint32_t prev, uint32_t prevLen, const uint8_t* text,
                                                   uint32_t pos, uint32_t len) {
  const uint8_t* str = text + pos;
  uint32_t depth = prevLen;
  const uint32_t start = pos - depth;
  // The bytes that may still extend prev's string; a string is at most kMaxString long.
  uint32_t count = std::min(len, kMaxString - depth);
  if (count == 0) return;
  uint32_t node = prev;
  // The previous string followed by the first byte is seldom known already
  // (the encoder would have coded it); the walk is the rare case.
  uint32_t bucket;  // the chain of the last key looked up, the first new entry's
  for (uint32_t child; (child = FindChild<kRecency>(node, *str, depth + 1, bucket)) != kNone;) {
    node = child;
    ++str;
    ++depth;
    if (--count == 0) return;
  }
  // From the first entry made on, nothing is looked up: a new entry has no
  // children (a recycled one was a leaf).
  // Without a recency list a call learns fewer entries than fit; with one,
  // entries are recycled only once all codes are taken.
  if constexpr (!kRecency) {
    MakeChain<false>(node, str, depth, count, start, bucket, len == 1);
  } else {
    const uint32_t fresh = std::min(count, kMaxEntries - m_nEntries);
    if (fresh) {
      const uint32_t first = MakeChain<true>(node, str, depth, fresh, start, bucket, len == 1);
      SpliceAfter(node < 256 ? kNone : node, first, first + fresh - 1);
      if (fresh == count) return;
      node = first + fresh - 1;
    }
    RecycleChain(node, str + fresh, depth + fresh, count - fresh);
  }
}

// Taking the least recently used entry for each new one, one at a time,
// takes the last entries of the list from its end, up to `node` (which is
// kept) at most, and each goes right behind the one before: the list holds
// far more entries than a chain, so the new ones never come near its end
// unless `node` stands there. So the entries are taken in one walk from the
// end, and the list is cut and joined once.
[[gnu::always_inline]] inline void CNLZComp::RecycleChain(uint32_t node, const uint8_t* bytes, uint32_t depth,
                                                          uint32_t count) {
  uint32_t victim = m_ausNewer[kNone];
  if (victim == node) return;
  const uint32_t first = victim;
  uint32_t newer = m_ausNewer[victim];
  RemoveChild(victim);
  const uint32_t key = ChildKey(node, bytes[0], depth + 1);
  MakeEntry<true>(victim, key, 0);
  AddChild<true>(victim, key, Bucket(key));
  // The entries after the first are found as their parents' followers.
  for (uint32_t k = 1; k < count && newer != node; ++k) {
    const uint32_t parent = victim;
    victim = newer;
    newer = m_ausNewer[victim];
    RemoveChild(victim);
    MakeEntry<true>(victim, ChildKey(parent, bytes[k], depth + k + 1), 0);
    m_ausFollower[parent] = victim;
    m_ausOlder[parent] = victim;
    m_ausNewer[victim] = parent;
  }
  m_ausOlder[newer] = kNone;
  m_ausNewer[kNone] = newer;
  SpliceAfter(node < 256 ? kNone : node, first, victim);
}

// Free codes come one after another, so each entry after the first is the
// next child of the one before, found by its code. With a recency list each
// is linked behind the one before; the caller puts the chain into the list.
template <bool kRecency>
[[gnu::always_inline]] inline uint32_t CNLZComp::MakeChain(uint32_t parent, const uint8_t* bytes,
                                                           uint32_t depth, uint32_t count, uint32_t start,
                                                           uint32_t bucket, bool single) {
  const uint32_t first = 256 + m_nEntries;
  m_nEntries += count;
  const uint32_t key = EntryKey<kRecency>(parent, bytes[0], depth + 1);
  // Only the decoder without a recency list copies strings from where they
  // stood; such a call codes fewer bytes than a span's start can hold.
  const uint32_t where = kRecency ? 0 : start;
  MakeEntry<kRecency>(first, key, Span(depth + 1, where));
  AddChild<kRecency>(first, key, bucket);
  // With a recency list, on long texts, strings of one byte and of more
  // alternate with little order: unless the string learned from is a single
  // byte, the second entry is written even when there is none, which saves
  // a branch often guessed wrong (a code not yet made is never read as an
  // entry, and its key is set back to kNoKey below). Short calls gain more
  // from the fewer instructions.
  uint32_t k = 1;
  if (kRecency && !single) MakeNextEntry<kRecency>(first + k++, bytes[count > 1], Span(depth + 2, where));
  for (; k < count; ++k) MakeNextEntry<kRecency>(first + k, bytes[k], Span(depth + k + 1, where));
  m_aulKey[256 + m_nEntries] = kNoKey;
  return first;
}

template <bool kRecency>
[[gnu::always_inline]] inline void CNLZComp::MakeNextEntry(uint32_t code, uint8_t byte, uint32_t span) {
  MakeEntry<kRecency>(code, EntryKey<kRecency>(code - 1, byte, SpanLen(span)), span);
  if constexpr (kRecency) {
    m_ausNewer[code] = code - 1;
    m_ausOlder[code - 1] = code;
  }
}

[[gnu::always_inline]] inline void CNLZComp::SpliceAfter(uint32_t at, uint32_t first, uint32_t last) {
  const uint32_t older = m_ausOlder[at];
  m_ausNewer[first] = at;
  m_ausOlder[last] = older;
  m_ausOlder[at] = first;
  m_ausNewer[older] = last;
}

template <bool kRecency>
[[gnu::always_inline]] inline void CNLZComp::MakeEntry(uint32_t code, uint32_t key, uint32_t span) {
  m_aulKey[code] = key;
  if constexpr (!kRecency) m_aulSpan[code] = span;
}

template <bool kRecency>
bool CNLZComp::CompressWith(const uint8_t* in, uint32_t srcSize, uint8_t* dst, uint32_t dstSize,
                            uint32_t& outSize) {
  CLz1BitWriter out(dst, dstSize);
  uint32_t prev = 0;
  // Before the first symbol nothing is learned: a previous string of the
  // longest length cannot be extended.
  uint32_t prevLen = kMaxString;
  for (uint32_t pos = 0; pos < srcSize;) {
    uint32_t code = in[pos];
    uint32_t len = 1;
    uint32_t bucket;
    for (uint32_t child;
         pos + len < srcSize && (child = FindChild<kRecency>(code, in[pos + len], len + 1, bucket)) != kNone; ++len) {
      code = child;
    }
    if constexpr (kRecency) TouchPath<false>(code, len, nullptr);
    const bool written =
        code < 256 ? out.Put(code, 9) : out.Put((1u << IndexWidth()) | (code - 256u), IndexWidth() + 1);
    if (!written) return false;
    Learn<kRecency>(prev, prevLen, in, pos, len);
    prev = code;
    prevLen = len;
    pos += len;
  }
  if (!out.Put(0, 7)) return false;
  outSize = out.Written();
  return true;
}

template <bool kRecency>
bool CNLZComp::DecompressWith(const uint8_t* src, uint32_t srcSize, uint8_t* __restrict out, uint32_t dstSize,
                              uint32_t& outSize) {
  CLz1BitReader in(src, srcSize);
  uint32_t pos = 0;
  uint32_t prev = 0;
  // Before the first symbol nothing is learned: a previous string of the
  // longest length cannot be extended.
  uint32_t prevLen = kMaxString;
  uint32_t code;
  while (in.ReadSymbol(IndexWidth(), code)) {
    // Literals take a path of their own, learning included, again for the
    // processor to guess: each path's branches follow their own patterns.
    uint32_t len = 1;
    if (code < 256) {
      if (pos == dstSize) return RefuseStream("destination too small", pos);
      out[pos] = static_cast<uint8_t>(code);
      Learn<kRecency>(prev, prevLen, out, pos, 1);
    } else {
      if (code >= 256 + m_nEntries) return RefuseStream("undefined code", pos);
      const uint32_t span = kRecency ? 0 : m_aulSpan[code];
      len = kRecency ? KeyLen(m_aulKey[code]) : SpanLen(span);
      if (len > dstSize - pos) return RefuseStream("destination too small", pos);
      if constexpr (kRecency) {
        // The walk that moves the path writes the string: its earlier
        // occurrence may lie far back in a long text, out of the cache.
        TouchPath<true>(code, len, out + pos + len);
      } else {
        CopyString(out + pos, out + SpanStart(span), len, dstSize - pos);
      }
      Learn<kRecency>(prev, prevLen, out, pos, len);
    }
    prev = code;
    prevLen = len;
    pos += len;
  }
  outSize = pos;
  return true;
}

bool CNLZComp::Compress(void* dst, uint32_t dstSize, uint32_t& outSize, const void* src, uint32_t srcSize) {
  outSize = 0;
  if ((!dst && dstSize) || (!src && srcSize)) return false;
  Reset(srcSize);
  const auto* in = static_cast<const uint8_t*>(src);
  auto* out = static_cast<uint8_t*>(dst);
  return Recycles(srcSize) ? CompressWith<true>(in, srcSize, out, dstSize, outSize)
                           : CompressWith<false>(in, srcSize, out, dstSize, outSize);
}

bool CNLZComp::Decompress(void* dst, uint32_t dstSize, uint32_t& outSize, const void* src, uint32_t srcSize) {
  outSize = 0;
  if (dstSize == 0) return true;
  if (!dst || (!src && srcSize)) return false;
  Reset(dstSize);
  const auto* in = static_cast<const uint8_t*>(src);
  auto* out = static_cast<uint8_t*>(dst);
  return Recycles(dstSize) ? DecompressWith<true>(in, srcSize, out, dstSize, outSize)
                           : DecompressWith<false>(in, srcSize, out, dstSize, outSize);
}

namespace {
CNLZComp& GlobalLz1() {
  static CNLZComp s_lz;
  return s_lz;
}
}  // namespace

bool NLZCompress(void* dst, uint32_t dstSize, uint32_t& outSize, const void* src, uint32_t srcSize) {
  return GlobalLz1().Compress(dst, dstSize, outSize, src, srcSize);
}

bool NLZDecompress(void* dst, uint32_t dstSize, uint32_t& outSize, const void* src, uint32_t srcSize) {
  return GlobalLz1().Decompress(dst, dstSize, outSize, src, srcSize);
}

}  // namespace qvk
