/*
 * Builds a small TrueType font in memory in which every visible ASCII character is the same box.
 * Each table is put together with the Be byte builder, then BuildTrueTypeBoxFont writes the
 * directory and the padded tables behind it. Glyph 0 is the missing glyph, 1 the space and 2 to 95
 * the boxes; the glyph count and this order are shared by cmap, loca, hmtx, hhea and maxp, so a
 * change to one has to reach the others.
 */
#include "TrueTypeWriter.h"

#include "ScratchFolder.h"

#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace zorvtest {
namespace {

constexpr char16_t kFirstBox = 0x21;
constexpr char16_t kLastBox = 0x7E;
constexpr uint16_t kBoxGlyphs = kLastBox - kFirstBox + 1;
// 94 boxes and the two empty glyphs make 96.
constexpr uint16_t kGlyphCount = 2 + kBoxGlyphs;

// Big-endian bytes.
class Be {
 public:
  Be& U8(uint8_t v) {
    m_bytes.push_back(static_cast<char>(v));
    return *this;
  }
  // High byte first; the wider writers all go through here. Each returns the builder, so fields
  // can be chained in file order.
  Be& U16(uint16_t v) { return U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v)); }
  Be& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
  Be& U32(uint32_t v) { return U16(static_cast<uint16_t>(v >> 16)).U16(static_cast<uint16_t>(v)); }
  Be& Zeros(size_t n) {
    m_bytes.append(n, '\0');
    return *this;
  }
  Be& Bytes(const std::string& bytes) {
    m_bytes += bytes;
    return *this;
  }
  const std::string& Str() const { return m_bytes; }
  size_t Size() const { return m_bytes.size(); }

 private:
  std::string m_bytes;
};

uint32_t Checksum(const std::string& table) {
  std::string padded = table;
  // The sum runs over whole 32-bit words, so a short tail is filled with zeros; the outer modulo
  // adds nothing when the size already fits.
  padded.append((4 - padded.size() % 4) % 4, '\0');
  uint32_t sum = 0;
  for (size_t i = 0; i < padded.size(); i += 4) {
    // Going through uint8_t stops bytes of 0x80 and above from being sign-extended into the higher
    // ones. The sum wraps at 32 bits, as the format wants.
    sum += static_cast<uint32_t>(static_cast<uint8_t>(padded[i])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(padded[i + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(padded[i + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(padded[i + 3]));
  }
  return sum;
}

// One contour of four on-curve points, clockwise from the bottom left.
std::string BoxGlyph(const TrueTypeBoxFont& f) {
  Be g;
  g.I16(1).I16(f.left).I16(0).I16(f.right).I16(f.top);
  g.U16(3).U16(0);  // last point, no instructions
  // Only the on-curve bit is set, so every coordinate below is a full 16-bit delta from the point
  // before.
  for (int i = 0; i < 4; ++i) g.U8(0x01);
  // x deltas: left, 0, right - left, 0; y deltas: 0, top, 0, -top.
  g.I16(f.left).I16(0).I16(static_cast<int16_t>(f.right - f.left)).I16(0);
  g.I16(0).I16(f.top).I16(0).I16(static_cast<int16_t>(-f.top));
  // The 34 bytes of a box grow to 36, which keeps each glyph's offset a multiple of four.
  g.Zeros((4 - g.Size() % 4) % 4);
  return g.Str();
}

std::string Cmap() {
  // Format 4: 0x20-0x7E to glyphs 1-95, and the closing 0xFFFF segment.
  const uint16_t segments = 2;
  Be sub;
  sub.U16(4).U16(16 + 8 * segments).U16(0);
  // Search fields for two segments: twice the count, search range 4, selector 1, shift 0.
  sub.U16(2 * segments).U16(4).U16(1).U16(0);
  sub.U16(kLastBox).U16(0xFFFF).U16(0);
  sub.U16(0x20).U16(0xFFFF);
  // The glyph is the code plus the delta, modulo 65536: 0x20 - 31 = 1 and 0x7E - 31 = 95, while
  // 0xFFFF + 1 wraps to the missing glyph.
  sub.I16(static_cast<int16_t>(1 - 0x20)).I16(1);
  sub.U16(0).U16(0);
  Be cmap;
  cmap.U16(0).U16(1).U16(3).U16(1).U32(12).Bytes(sub.Str());
  return cmap.Str();
}

std::string Name(const std::u16string& family) {
  // Name records must be sorted, so the ids stay in rising order.
  const std::pair<uint16_t, std::u16string> names[] = {
      {1, family}, {2, u"Regular"}, {4, family}, {6, family}};
  Be records, strings;
  for (const auto& [id, text] : names) {
    // The length is in bytes, two per UTF-16 unit. The offset is read before the text is appended,
    // so it points to the text's start within the string area.
    records.U16(3).U16(1).U16(0x409).U16(id).U16(static_cast<uint16_t>(2 * text.size()))
        .U16(static_cast<uint16_t>(strings.Size()));
    for (const char16_t c : text) strings.U16(c);
  }
  Be name;
  const auto count = static_cast<uint16_t>(std::size(names));
  name.U16(0).U16(count).U16(static_cast<uint16_t>(6 + 12 * count)).Bytes(records.Str()).Bytes(strings.Str());
  return name.Str();
}

}  // namespace

std::string BuildTrueTypeBoxFont(const TrueTypeBoxFont& f) {
  const std::string box = BoxGlyph(f);
  Be glyf, loca;
  // Entry n is where glyph n starts and entry n + 1 where it ends, so equal entries mean no
  // outline. The third zero starts the first box; with one end per box that makes 97 entries, one
  // more than the glyphs.
  loca.U32(0).U32(0).U32(0);  // glyph 0 and the space are empty
  for (uint16_t i = 0; i < kBoxGlyphs; ++i) {
    glyf.Bytes(box);
    loca.U32(static_cast<uint32_t>(glyf.Size()));
  }
  Be head;
  head.U32(0x00010000).U32(0x00010000).U32(0).U32(0x5F0F3CF5).U16(0x000B).U16(f.unitsPerEm);
  head.Zeros(16).I16(f.left).I16(0).I16(f.right).I16(f.top);
  // The 1 near the end selects 32-bit loca offsets, which is how loca is written above.
  head.U16(0).U16(8).I16(2).I16(1).I16(0);
  Be hhea;
  hhea.U32(0x00010000).I16(f.ascender).I16(f.descender).I16(0).U16(f.advance);
  hhea.I16(0).I16(static_cast<int16_t>(f.advance - f.right)).I16(f.right);
  hhea.I16(1).I16(0).I16(0).Zeros(8).I16(0).U16(kGlyphCount);
  Be hmtx;
  // Every glyph has its own width and bearing pair, matching the metric count that closes hhea.
  for (uint16_t i = 0; i < kGlyphCount; ++i) hmtx.U16(f.advance).I16(i < 2 ? 0 : f.left);
  Be maxp;
  maxp.U32(0x00010000).U16(kGlyphCount).U16(4).U16(1).U16(0).U16(0).U16(2).Zeros(16);
  Be post;
  post.U32(0x00030000).U32(0).I16(-100).I16(50).U32(0).Zeros(16);

  // The directory must be sorted by tag, which the map's key order provides.
  const std::map<std::string, std::string> tables = {
      {"cmap", Cmap()},     {"glyf", glyf.Str()}, {"head", head.Str()},
      {"hhea", hhea.Str()}, {"hmtx", hmtx.Str()}, {"loca", loca.Str()},
      {"maxp", maxp.Str()}, {"name", Name(f.family)}, {"post", post.Str()}};
  const auto count = static_cast<uint16_t>(tables.size());
  // Finds the largest power of two within the table count for the search fields: 9 tables give 8
  // and 3, so 128, 3 and 144 - 128 = 16.
  uint16_t power = 1, log2 = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log2;
  }
  Be file;
  file.U32(0x00010000).U16(count).U16(16 * power).U16(log2).U16(16 * count - 16 * power);
  uint32_t offset = 12 + 16 * count;
  Be data;
  for (const auto& [tag, bytes] : tables) {
    // Checksum and length describe the table without its padding; the padding only moves the next
    // offset to a multiple of four. The first table starts at 12 + 16 * 9 = 156.
    file.Bytes(tag).U32(Checksum(bytes)).U32(offset).U32(static_cast<uint32_t>(bytes.size()));
    data.Bytes(bytes).Zeros((4 - bytes.size() % 4) % 4);
    offset = static_cast<uint32_t>(12 + 16 * count + data.Size());
  }
  return file.Str() + data.Str();
}

void WriteSampleFontFiles(const ScratchFolder& folder, const std::string& dataFolder) {
  TrueTypeBoxFont font;
  font.family = u"Zorv_quorash";
  folder.Write(dataFolder + "/resource/dataf10.dat", BuildTrueTypeBoxFont(font));
}

}  // namespace zorvtest
