// LZ1: a dictionary coder of the LZW family. Each symbol is a flag bit and
// either a literal byte or the index of one of up to 3,840 learned strings,
// packed most significant bit first. After each symbol the dictionary learns
// the extensions of the previous string by the prefixes of the current one;
// once full it recycles its least recently used string. Nothing survives a
// call; the object is large, so the engine keeps one global instance.
#pragma once

#include <cstdint>

namespace qvk {

class CNLZComp {
 public:
  CNLZComp();

  // Encodes src into dst. outSize is 0 first and the bytes written on success;
  // false when dst is too small.
  bool Compress(void* dst, uint32_t dstSize, uint32_t& outSize, const void* src, uint32_t srcSize);
  // Decodes src into dst. The stream ends where a symbol can no longer be read
  // whole. False (outSize 0) on an undefined code or when dst is too small.
  bool Decompress(void* dst, uint32_t dstSize, uint32_t& outSize, const void* src, uint32_t srcSize);

 private:
  static constexpr uint32_t kCodes = 4096;  // 256 single bytes + the entries
  static constexpr uint32_t kMaxEntries = kCodes - 256;
  static constexpr uint32_t kMaxString = 256;
  static constexpr uint16_t kNone = 0;  // no child; also the recency sentinel
  // The key of a single byte and of the next code to be made: a code's
  // successor is looked at as its child without a test that it exists.
  static constexpr uint32_t kNoKey = UINT32_MAX;

  // Empties the dictionary for a call that codes the given number of bytes.
  void Reset(uint32_t bytes);
  // Whether a call that codes this many bytes may learn more entries than
  // fit, and so keeps a recency list to recycle them.
  static constexpr bool Recycles(uint32_t bytes) { return bytes > kMaxEntries; }
  // Bits of an entry index while the dictionary holds m_nEntries entries.
  uint32_t IndexWidth() const;
  // The child of node for byte, whose string is len bytes long, or kNone.
  // With kRecency a child may also be node's follower. When there is none,
  // bucket is the chain a new child goes to.
  template <bool kRecency>
  inline uint32_t FindChild(uint32_t node, uint8_t byte, uint32_t len, uint32_t& bucket) const;
  // Moves the entries on the path of code, whose string is len bytes long,
  // to the front of the recency list, the one nearest the single byte first;
  // with kWrite also writes the string backwards so that it ends at end.
  template <bool kWrite>
  void TouchPath(uint32_t code, uint32_t len, uint8_t* end);
  // Learns the extensions of prev's string (prevLen bytes ending at pos in text) by
  // the prefixes of the len bytes from pos; without kRecency the new entries
  // stay out of the recency list.
  template <bool kRecency>
  void Learn(uint32_t prev, uint32_t prevLen, const uint8_t* text, uint32_t pos, uint32_t len);
  // Makes count entries on free codes: the first a child of parent for
  // bytes[0] at depth + 1, each next one a child of the one before, all
  // strings standing at start in the text; returns the first code. bucket
  // is the chain of the first one's key; single says that the bytes are a
  // single byte, so that count is at most 1.
  template <bool kRecency>
  inline uint32_t MakeChain(uint32_t parent, const uint8_t* bytes, uint32_t depth, uint32_t count,
                            uint32_t start, uint32_t bucket, bool single);
  // Makes code the child of the code before it for byte, with a recency
  // list linked behind it.
  template <bool kRecency>
  inline void MakeNextEntry(uint32_t code, uint8_t byte, uint32_t span);
  // Makes count entries from the least recently used ones, as MakeChain does
  // from free codes, and puts them into the recency list after node's place;
  // stops when the next one to take would be node.
  inline void RecycleChain(uint32_t node, const uint8_t* bytes, uint32_t depth, uint32_t count);
  // Puts the entries first..last, linked newest to oldest, into the recency
  // list after at.
  inline void SpliceAfter(uint32_t at, uint32_t first, uint32_t last);
  // Sets an entry's key (parent, last byte and, with kRecency, string length)
  // and, without kRecency, its span; the entry has no children yet.
  template <bool kRecency>
  inline void MakeEntry(uint32_t code, uint32_t key, uint32_t span);
  // The coding loops. The recency list is read only to recycle an entry, so
  // a call that codes at most kMaxEntries bytes, which cannot learn more
  // entries than that, keeps no list (kRecency false).
  template <bool kRecency>
  bool CompressWith(const uint8_t* in, uint32_t srcSize, uint8_t* dst, uint32_t dstSize, uint32_t& outSize);
  template <bool kRecency>
  bool DecompressWith(const uint8_t* src, uint32_t srcSize, uint8_t* out, uint32_t dstSize,
                      uint32_t& outSize);
  // Moves the entries first..last, adjacent in the recency list with first
  // the most recent, to its front, unless they stand there.
  inline void MoveToFront(uint32_t first, uint32_t last);
  // Files the new entry code, whose parent and byte are key, under its parent;
  // bucket is the key's chain.
  template <bool kRecency>
  inline void AddChild(uint32_t code, uint32_t key, uint32_t bucket);
  // Takes an entry being recycled out of its chain, if it is in one.
  inline void RemoveChild(uint32_t code);
  // Whether the entry code with key is a child of the code before it. Such a
  // child, which is most entries made from free codes (those made one after
  // another in one dictionary update), is found by its code and kept out of
  // the chains.
  static inline bool IsNextChild(uint32_t code, uint32_t key);
  // Whether code is a live entry with this key.
  inline bool IsChild(uint32_t code, uint32_t key) const;
  // The slot of m_ausChainNext that heads the chain of a key.
  inline uint32_t Bucket(uint32_t key) const;

  uint32_t m_nEntries = 0;  // D: entries that exist
  // Each array of codes has a slot past the last code: see FindChild and MakeChain.
  uint32_t m_aulKey[kCodes + 1];  // string length, parent code and last byte
  // The recency list, node kNone its sentinel, in arrays of its own: the
  // keys and links that one step of a long call reads stay in fewer lines.
  uint16_t m_ausNewer[kCodes + 1];
  uint16_t m_ausOlder[kCodes + 1];
  // Without a recency list, string length above where the string stood in
  // the text when it was learned below: the decoder copies it from there.
  uint32_t m_aulSpan[kCodes + 1];
  // The children not found by their code or as followers, in 2^(32 - m_nBucketShift)
  // chains by a hash of parent and byte: about as many as the bytes of the
  // call, so that a short call clears few cache lines, and at most half as
  // many as the codes, so that a long one keeps more nodes in the cache.
  // m_ausChainNext holds each code's successor, then the chain heads.
  static constexpr uint32_t kBucketBits = 11;
  uint32_t m_nBucketShift = 32 - kBucketBits;  // a key's hash shifted down by this picks its chain
  static constexpr uint32_t kHeads = kCodes + 1;  // the first head, behind a slot for every code
  uint16_t m_ausChainNext[kHeads + (1u << kBucketBits)];
  uint16_t m_ausChainPrev[kHeads];
  // With a recency list: the entry recycled right after a code for the same
  // string, its child, which is found by this link and kept out of the
  // chains. A follower left behind (by recycling or by an earlier call) is
  // no longer a live entry with that key, which a look-up tests.
  uint16_t m_ausFollower[kCodes];
};

// The same operations on the engine's one global instance (main thread only).
bool NLZCompress(void* dst, uint32_t dstSize, uint32_t& outSize, const void* src, uint32_t srcSize);
bool NLZDecompress(void* dst, uint32_t dstSize, uint32_t& outSize, const void* src, uint32_t srcSize);

}  // namespace qvk
