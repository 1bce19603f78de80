// Writes binary data images for tests and sample data: the common head
// (magic, u16 version, u16 flags 0), the tables of each kind with offsets
// from the image start, the texts in blocks {u32 length, bytes padded to 8}
// enciphered with the kind's key, and the SHA-1 digest of the body as stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zorvtest {

// The pieces every kind's writer is made of.
class DataImageWriter {
 public:
  DataImageWriter(const char* magic, uint16_t version, uint32_t headSize);

  std::string& Bytes() { return m_bytes; }
  void Put32(size_t at, uint32_t value);
  // Appends zero bytes from a 4-byte boundary on; their offset.
  uint32_t AppendZeros(size_t count);
  // Appends a table of count zeroed entries; stores the count at countAt
  // and the table's offset at countAt + 4; the offset.
  uint32_t Table(size_t countAt, size_t entrySize, size_t count);
  // Opens a block; the block count at countAt goes up by one, and the first
  // block's offset goes to countAt + 4.
  void BeginBlock(size_t countAt);
  // Appends a NUL-terminated text (into the open block, if any); its offset,
  // 0 for an empty text when emptyIsZero.
  uint32_t Text(const std::string& text, bool emptyIsZero = true);
  // Pads the open block to 8 bytes, stores its length and enciphers it with
  // the key (none: left plain).
  void EndBlock(const char* key);
  // Stores the body's length and digest (digest at digestAt, the body
  // directly after its length field); the image's bytes.
  std::string Seal(size_t digestAt);

 private:
  std::string m_bytes;
  size_t m_block = 0;
};

// Recomputes the digest of an image after a test changed bytes of its body.
void ResealDataImage(std::string& image, size_t digestAt);

constexpr size_t kAtdtDigestAt = 28;
constexpr size_t kCpdtDigestAt = 28;
constexpr size_t kCrsdDigestAt = 28;
constexpr size_t kIdtbDigestAt = 48;
constexpr size_t kNntbDigestAt = 24;

struct IdRecord {
  int32_t id;
  std::string name;
};
// "IDTB": 8-byte entries {id, name}, names in one block ("morrow quilt").
std::string BuildIdtb(const std::vector<IdRecord>& records, uint32_t maxId);

struct ResSetRecord {
  int32_t id;
  std::string name, folder, atd, cpd;
  int8_t kind;
};
// "CRSD": 24-byte entries, texts in one block ("fent doy").
std::string BuildCrsd(const std::vector<ResSetRecord>& records, uint32_t maxId = 0);

// "NNTB": 8-byte entries {character-type name, resource-set name}, texts in
// one block ("harbor finch").
std::string BuildNntb(const std::vector<std::pair<std::string, std::string>>& pairs);

struct AtdDirection {
  std::string name;  // at most two characters, stored in the record
  std::string archive, anim;
  uint32_t flip = 0;
};
struct AtdMotion {
  std::string name, second;
  uint32_t loops = 0;
  std::vector<AtdDirection> directions;
};
// "ATDT": 28-byte motion entries with their 16-byte direction records; the
// texts in one block, enciphered with "lumo kip" when asked (cipher flag 1).
std::string BuildAtdt(const std::vector<AtdMotion>& motions, bool encipher = true);

struct CpdPart {
  std::string kind, partId, paletteArchive, animArchive, paletteFile, anim0, anim1;
  std::string bank0 = {}, bank1 = {};  // the image banks of the two animations
};
// "CPDT": 56-byte part entries, the texts in one block ("wisp ora" when asked).
std::string BuildCpdt(const std::vector<CpdPart>& parts, bool encipher = true);

// "ANMD" version 1: cells with the given part counts (8-byte parts) and
// animations with the given track counts (24-byte tracks, each with one
// 8-byte key).
std::string BuildAnmd(const std::vector<uint32_t>& cellParts, const std::vector<uint32_t>& animTracks);
// "BNKD" head (12 bytes) of the given version.
std::string BuildBnkdHead(uint16_t version);
// "MAPD" version 3: two groups of 8-byte entries {id, 0}.
std::string BuildMapd(const std::vector<uint32_t>& groupA, const std::vector<uint32_t>& groupB);
// "MAPI" version 5: blocks with the given item counts (8-byte items), the
// field at 20 set (pointing at a 4-byte record) and a list of listCount
// 4-byte records.
std::string BuildMapi(const std::vector<uint32_t>& blockItems, uint32_t listCount);
// An effect file: records with the given tags (1 effect, 2 element,
// 3 parameter of 16 bytes, 4 end), from offset 20 on.
std::string BuildEffectFile(const std::vector<uint16_t>& tags);

}  // namespace zorvtest
