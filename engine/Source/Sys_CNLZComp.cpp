#include "Sys_CNLZComp.h"

#include <bit>
#include <cstring>

#include "Sys_ExLogFile.h"

namespace qvk {

namespace {

// Reads symbols most significant bit first. The top `m_nBits` bits of the
// accumulator are unread input; below them lie zeros or the input that
// follows, so a refill may OR the same bits in again.
class CLz1BitReader {
 public:
  CLz1BitReader(const uint8_t* src, uint32_t size) : m_pCur(src), m_pEnd(src + size) {}

  // A flag bit and its payload (8 bits for a literal, `width` for an entry
  // index) as a code; false when the input cannot supply them whole.
  bool ReadSymbol(uint32_t width, uint32_t& code) {
    Refill();
    if (m_nBits == 0) return false;
    const uint32_t isEntry = static_cast<uint32_t>(m_ullAcc >> 63);
    const uint32_t n = isEntry ? width : 8;
    if (m_nBits < n + 1) return false;
    code = static_cast<uint32_t>((m_ullAcc << 1) >> (64 - n)) + (isEntry << 8);
    m_ullAcc <<= n + 1;
    m_nBits -= n + 1;
    return true;
  }

 private:
  void Refill() {
    if (m_pEnd - m_pCur >= 8) {
      uint64_t word;
      std::memcpy(&word, m_pCur, 8);
      m_ullAcc |= __builtin_bswap64(word) >> m_nBits;
      const uint32_t take = (63 - m_nBits) >> 3;
      m_pCur += take;
      m_nBits += take << 3;
      return;
    }
    while (m_nBits <= 56 && m_pCur < m_pEnd) {
      m_ullAcc |= static_cast<uint64_t>(*m_pCur++) << (56 - m_nBits);
      m_nBits += 8;
    }
  }

  const uint8_t* m_pCur;
  const uint8_t* m_pEnd;
  uint64_t m_ullAcc = 0;
  uint32_t m_nBits = 0;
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

}  // namespace

CNLZComp::CNLZComp() {
  std::memset(m_aNodes, 0, sizeof(m_aNodes));
  std::memset(m_ausRootChild, 0, sizeof(m_ausRootChild));
  std::memset(m_aullChild, 0, sizeof(m_aullChild));
  std::memset(m_aucStr, 0, sizeof(m_aucStr));
  for (uint32_t i = 0; i < kCodes; ++i) {
    m_aNodes[i].ucByte = static_cast<uint8_t>(i);
    m_aNodes[i].usLen = 1;
  }
  Reset();
}

void CNLZComp::Reset() {
  m_nEntries = 0;
  if (++m_ulStamp > 0xFFFF) {
    std::memset(m_aullChild, 0, sizeof(m_aullChild));
    m_ulStamp = 1;
  }
  m_aNodes[kNone].usNewer = kNone;
  m_aNodes[kNone].usOlder = kNone;
}

uint32_t CNLZComp::IndexWidth() const {
  const uint32_t width = static_cast<uint32_t>(std::bit_width(m_nEntries));
  return width ? width : 1;
}

// The dictionary steps below run for nearly every byte coded: they are
// inlined into Learn, TouchPath and Compress.
namespace {

// A child-table slot: the call's stamp, the key (parent and byte) and the code.
constexpr uint64_t ChildEntry(uint32_t stamp, uint32_t key, uint32_t code) {
  return uint64_t{stamp} << 48 | uint64_t{key} << 16 | code;
}

constexpr uint32_t ChildKey(uint16_t parent, uint8_t byte) {
  return uint32_t{parent} << 8 | byte;
}

}  // namespace

[[gnu::always_inline]] inline uint32_t CNLZComp::ChildSlot(uint32_t key) {
  return (key * 2654435761u) >> (32 - kChildSlotBits);
}

template <bool kRecency>
[[gnu::always_inline]] inline uint16_t CNLZComp::FindChild(uint16_t node, uint8_t byte) const {
  if (node < 256) {
    // A row may still name entries of an earlier call; only a live entry
    // with this parent and byte is the child, and there is at most one.
    const uint16_t child = m_ausRootChild[node][byte];
    const bool live = child >= 256 && child < 256 + m_nEntries;
    return live && m_aNodes[child].usParent == node && m_aNodes[child].ucByte == byte ? child : kNone;
  }
  if constexpr (kRecency) {
    uint16_t child = m_aNodes[node].usFirstChild;
    while (child != kNone && m_aNodes[child].ucByte != byte) child = m_aNodes[child].usSibling;
    return child;
  } else {
    const uint32_t key = ChildKey(node, byte);
    const uint64_t want = ChildEntry(m_ulStamp, key, 0) >> 16;
    for (uint32_t slot = ChildSlot(key);; slot = (slot + 1) & (kChildSlots - 1)) {
      const uint64_t held = m_aullChild[slot];
      if (held >> 16 == want) return static_cast<uint16_t>(held);
      if (held >> 48 != m_ulStamp) return kNone;
    }
  }
}

[[gnu::always_inline]] inline void CNLZComp::Unlink(uint16_t code) {
  const t_Node& n = m_aNodes[code];
  m_aNodes[n.usNewer].usOlder = n.usOlder;
  m_aNodes[n.usOlder].usNewer = n.usNewer;
}

[[gnu::always_inline]] inline void CNLZComp::InsertAfter(uint16_t at, uint16_t code) {
  const uint16_t older = m_aNodes[at].usOlder;
  m_aNodes[code].usNewer = at;
  m_aNodes[code].usOlder = older;
  m_aNodes[at].usOlder = code;
  m_aNodes[older].usNewer = code;
}

template <bool kRecency>
[[gnu::always_inline]] inline void CNLZComp::AddChild(uint16_t code) {
  t_Node& n = m_aNodes[code];
  n.usFirstChild = kNone;
  if (n.usParent < 256) {
    m_ausRootChild[n.usParent][n.ucByte] = code;
    return;
  }
  if constexpr (!kRecency) {
    const uint32_t key = ChildKey(n.usParent, n.ucByte);
    uint32_t slot = ChildSlot(key);
    while (m_aullChild[slot] >> 48 == m_ulStamp) slot = (slot + 1) & (kChildSlots - 1);
    m_aullChild[slot] = ChildEntry(m_ulStamp, key, code);
    return;
  }
  const uint16_t first = m_aNodes[n.usParent].usFirstChild;
  n.usSibling = first;
  n.usPrevSibling = kNone;
  if (first != kNone) m_aNodes[first].usPrevSibling = code;
  m_aNodes[n.usParent].usFirstChild = code;
}

[[gnu::always_inline]] inline void CNLZComp::RemoveChild(uint16_t code) {
  const t_Node& n = m_aNodes[code];
  if (n.usParent < 256) {
    m_ausRootChild[n.usParent][n.ucByte] = kNone;
    return;
  }
  if (n.usPrevSibling != kNone) {
    m_aNodes[n.usPrevSibling].usSibling = n.usSibling;
  } else {
    m_aNodes[n.usParent].usFirstChild = n.usSibling;
  }
  if (n.usSibling != kNone) m_aNodes[n.usSibling].usPrevSibling = n.usPrevSibling;
}

void CNLZComp::TouchPath(uint16_t code, uint8_t* end) {
  // Moving each entry to the front while climbing leaves the path in order
  // from the single byte down, and every parent before its children. A path
  // mostly stands in that order already, each entry right behind its parent,
  // only not at the front: such a run moves as one piece.
  while (code >= 256) {
    const uint16_t last = code;
    uint16_t first = code;
    *--end = m_aNodes[code].ucByte;
    code = m_aNodes[code].usParent;
    while (code >= 256 && m_aNodes[first].usNewer == code) {
      first = code;
      *--end = m_aNodes[code].ucByte;
      code = m_aNodes[code].usParent;
    }
    if (m_aNodes[kNone].usOlder != first) MoveToFront(first, last);
  }
  end[-1] = static_cast<uint8_t>(code);
}

[[gnu::always_inline]] inline void CNLZComp::MoveToFront(uint16_t first, uint16_t last) {
  const uint16_t newer = m_aNodes[first].usNewer;
  const uint16_t older = m_aNodes[last].usOlder;
  m_aNodes[newer].usOlder = older;
  m_aNodes[older].usNewer = newer;
  const uint16_t front = m_aNodes[kNone].usOlder;
  m_aNodes[first].usNewer = kNone;
  m_aNodes[last].usOlder = front;
  m_aNodes[front].usNewer = last;
  m_aNodes[kNone].usOlder = first;
}

[[gnu::always_inline]] inline uint16_t CNLZComp::TakeCode(uint16_t keep) {
  if (m_nEntries < kMaxEntries) return static_cast<uint16_t>(256 + m_nEntries++);
  // Parents stand before their children in the list, so the last entry is a leaf.
  const uint16_t last = m_aNodes[kNone].usNewer;
  if (last == keep) return kNone;
  Unlink(last);
  RemoveChild(last);
  return last;
}

void CNLZComp::WriteString(uint16_t code, uint8_t* end) const {
  for (; code >= 256; code = m_aNodes[code].usParent) *--end = m_aNodes[code].ucByte;
  end[-1] = static_cast<uint8_t>(code);
}

template <bool kRecency>
void CNLZComp::Learn(uint16_t prev, const uint8_t* str, uint32_t len) {
  uint16_t node = prev;
  uint32_t depth = m_aNodes[prev].usLen;
  for (uint32_t i = 0; i < len && depth < kMaxString; ++i, ++depth) {
    uint16_t child = FindChild<kRecency>(node, str[i]);
    if (child == kNone) {
      child = TakeCode(node);
      if (child == kNone) return;
      t_Node& n = m_aNodes[child];
      n.ucByte = str[i];
      n.usParent = node;
      n.usLen = static_cast<uint16_t>(depth + 1);
      AddChild<kRecency>(child);
      if constexpr (kRecency) InsertAfter(node < 256 ? kNone : node, child);
    }
    node = child;
  }
}

template <bool kRecency>
bool CNLZComp::CompressWith(const uint8_t* in, uint32_t srcSize, uint8_t* dst, uint32_t dstSize,
                            uint32_t& outSize) {
  CLz1BitWriter out(dst, dstSize);
  int32_t prev = -1;
  for (uint32_t pos = 0; pos < srcSize;) {
    uint16_t code = in[pos];
    uint32_t len = 1;
    for (uint16_t child; pos + len < srcSize && (child = FindChild<kRecency>(code, in[pos + len])) != kNone;
         ++len) {
      code = child;
    }
    if constexpr (kRecency) TouchPath(code, m_aucStr + len);
    const bool written =
        code < 256 ? out.Put(code, 9) : out.Put((1u << IndexWidth()) | (code - 256u), IndexWidth() + 1);
    if (!written) return false;
    if (prev >= 0) Learn<kRecency>(static_cast<uint16_t>(prev), in + pos, len);
    prev = code;
    pos += len;
  }
  if (!out.Put(0, 7)) return false;
  outSize = out.Written();
  return true;
}

template <bool kRecency>
bool CNLZComp::DecompressWith(const uint8_t* src, uint32_t srcSize, uint8_t* out, uint32_t dstSize,
                              uint32_t& outSize) {
  CLz1BitReader in(src, srcSize);
  uint32_t pos = 0;
  int32_t prev = -1;
  uint32_t code;
  while (in.ReadSymbol(IndexWidth(), code)) {
    if (code >= 256 + m_nEntries) return RefuseStream("undefined code", pos);
    const uint32_t len = m_aNodes[code].usLen;
    if (len > dstSize - pos) return RefuseStream("destination too small", pos);
    if constexpr (kRecency) {
      TouchPath(static_cast<uint16_t>(code), out + pos + len);
    } else {
      WriteString(static_cast<uint16_t>(code), out + pos + len);
    }
    if (prev >= 0) Learn<kRecency>(static_cast<uint16_t>(prev), out + pos, len);
    prev = static_cast<int32_t>(code);
    pos += len;
  }
  outSize = pos;
  return true;
}

bool CNLZComp::Compress(void* dst, uint32_t dstSize, uint32_t& outSize, const void* src, uint32_t srcSize) {
  outSize = 0;
  if ((!dst && dstSize) || (!src && srcSize)) return false;
  Reset();
  const auto* in = static_cast<const uint8_t*>(src);
  auto* out = static_cast<uint8_t*>(dst);
  return srcSize <= kMaxEntries ? CompressWith<false>(in, srcSize, out, dstSize, outSize)
                                : CompressWith<true>(in, srcSize, out, dstSize, outSize);
}

bool CNLZComp::Decompress(void* dst, uint32_t dstSize, uint32_t& outSize, const void* src, uint32_t srcSize) {
  outSize = 0;
  if (dstSize == 0) return true;
  if (!dst || (!src && srcSize)) return false;
  Reset();
  const auto* in = static_cast<const uint8_t*>(src);
  auto* out = static_cast<uint8_t*>(dst);
  return dstSize <= kMaxEntries ? DecompressWith<false>(in, srcSize, out, dstSize, outSize)
                                : DecompressWith<true>(in, srcSize, out, dstSize, outSize);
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
