/*
 * Turns cells and animations described in plain structs into one ANMD byte string. The part
 * builders return finished byte records, which BuildAnmdImage later copies unchanged into their
 * cells. Each record is appended as zeros first and then filled, and its offset goes into a table
 * slot reserved before it. The image's own two tables hold offsets from the image start, while a
 * cell, an animation or a track stores offsets counted from its own start.
 */
#include "AnmdWriter.h"

#include "DataImageWriter.h"

#include <cstring>
#include <iterator>

namespace zorvtest {

namespace {

// Stores the low size bytes of value, lowest byte first, and grows the string with zeros when the
// field ends past it. Put(b, 4, 0x1234, 2) writes 34 at 4 and 12 at 5. size may be at most 8, the
// width of value.
void Put(std::string& bytes, size_t at, uint64_t value, int size) {
  if (bytes.size() < at + size) bytes.resize(at + size, '\0');
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

void PutFloat(std::string& bytes, size_t at, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  Put(bytes, at, bits, 4);
}

AnmdPart Part(uint16_t type, size_t size) {
  AnmdPart part{std::string(size, '\0')};
  Put(part.bytes, 0, type, 2);
  return part;
}

// A table of count offsets (from base) at a fresh place; its offset.
uint32_t OffsetTable(DataImageWriter& w, size_t countAt, size_t count, uint32_t base) {
  const uint32_t table = w.AppendZeros(4 * count);
  w.Put32(countAt, static_cast<uint32_t>(count));
  // An empty list stores offset 0 instead of a place with no table. For a cell at 100, a table at
  // 112 is stored as 12.
  w.Put32(countAt + 4, count ? table - base : 0);
  return table;
}

void AppendCell(DataImageWriter& w, uint32_t slot, const AnmdCell& cell) {
  const uint32_t at = w.AppendZeros(12);
  w.Put32(slot, at);
  Put(w.Bytes(), at, static_cast<uint16_t>(cell.x), 2);
  Put(w.Bytes(), at + 2, static_cast<uint16_t>(cell.y), 2);
  const uint32_t table = OffsetTable(w, at + 4, cell.parts.size(), at);
  for (size_t i = 0; i < cell.parts.size(); ++i) {
    const uint32_t part = w.AppendZeros(cell.parts[i].bytes.size());
    // The replaced range is as long as the part, so nothing behind it moves and stored offsets
    // stay right.
    w.Bytes().replace(part, cell.parts[i].bytes.size(), cell.parts[i].bytes);
    w.Put32(table + 4 * i, part - at);
  }
}

void AppendTrack(DataImageWriter& w, uint32_t slot, uint32_t anim, const AnmdTrack& track) {
  const uint32_t at = w.AppendZeros(24);
  w.Put32(slot, at - anim);
  // The stride is stored for the reader and also places the keys here: at 20 bytes, key 2 lies 40
  // bytes past the first.
  const uint32_t stride = track.type == 1 ? 20 : 16;
  std::string& b = w.Bytes();
  Put(b, at, track.type, 2);
  Put(b, at + 2, stride, 2);
  Put(b, at + 4, static_cast<uint32_t>(track.length), 4);
  Put(b, at + 8, track.loops ? 1 : 0, 4);
  Put(b, at + 12, track.id, 4);
  Put(b, at + 16, track.keys.size(), 2);
  Put(b, at + 18, track.loopStart, 2);
  const uint32_t keys = w.AppendZeros(stride * track.keys.size());
  Put(b, at + 20, track.keys.empty() ? 0 : keys - at, 4);
  for (size_t i = 0; i < track.keys.size(); ++i) {
    const AnmdKey& key = track.keys[i];
    const size_t k = keys + stride * i;
    // Bytes 4 to 7 of the key stay zero.
    Put(b, k, static_cast<uint32_t>(key.start), 4);
    Put(b, k + 8, static_cast<uint16_t>(key.x), 2);
    Put(b, k + 10, static_cast<uint16_t>(key.y), 2);
    Put(b, k + 12, key.cell, 4);
    if (track.type == 1) {
      Put(b, k + 16, static_cast<uint16_t>(key.hit), 2);
      Put(b, k + 18, key.facing, 2);
    }
  }
}

void AppendAnim(DataImageWriter& w, uint32_t slot, const AnmdAnim& anim) {
  const uint32_t at = w.AppendZeros(16);
  w.Put32(slot, at);
  w.Put32(at, static_cast<uint32_t>(anim.length));
  const uint32_t table = OffsetTable(w, at + 8, anim.tracks.size(), at);
  for (size_t i = 0; i < anim.tracks.size(); ++i) AppendTrack(w, table + 4 * i, at, anim.tracks[i]);
}

}  // namespace

AnmdPart AnmdImagePart(int16_t x, int16_t y, uint16_t left, uint16_t top, uint16_t width, uint16_t height,
                       uint16_t image, uint16_t flip, float alpha, float rotation, float scaleX, float scaleY,
                       uint16_t blend) {
  // 24 bytes of fixed fields and seven 16-bit values make 38. The stored order differs from the
  // parameters: scale comes before rotation and alpha, and blend leads the tail.
  AnmdPart part = Part(0, 38);
  std::string& b = part.bytes;
  Put(b, 4, static_cast<uint16_t>(x), 2);
  Put(b, 6, static_cast<uint16_t>(y), 2);
  PutFloat(b, 8, scaleX);
  PutFloat(b, 12, scaleY);
  PutFloat(b, 16, rotation);
  PutFloat(b, 20, alpha);
  const uint16_t tail[] = {blend, left, top, width, height, image, flip};
  for (size_t i = 0; i < std::size(tail); ++i) Put(b, 24 + 2 * i, tail[i], 2);
  return part;
}

AnmdPart AnmdHitPart(uint16_t kind, int16_t left, int16_t top, int16_t width, int16_t height) {
  AnmdPart part = Part(kind, 12);
  const int16_t fields[] = {left, top, width, height};
  for (size_t i = 0; i < std::size(fields); ++i)
    Put(part.bytes, 4 + 2 * i, static_cast<uint16_t>(fields[i]), 2);
  return part;
}

AnmdPart AnmdNestPart(int16_t x, int16_t y, uint16_t layer, uint16_t subType, uint16_t ref, uint16_t anim,
                      uint16_t flags, float alpha) {
  AnmdPart part = Part(3, 26);
  std::string& b = part.bytes;
  Put(b, 4, static_cast<uint16_t>(x), 2);
  Put(b, 6, static_cast<uint16_t>(y), 2);
  PutFloat(b, 12, alpha);
  const uint16_t tail[] = {layer, subType, ref, anim, flags};
  for (size_t i = 0; i < std::size(tail); ++i) Put(b, 16 + 2 * i, tail[i], 2);
  return part;
}

AnmdPart AnmdAnimPart(int16_t x, int16_t y, int16_t anim, bool loop) {
  AnmdPart part = Part(4, 12);
  Put(part.bytes, 4, static_cast<uint16_t>(x), 2);
  Put(part.bytes, 6, static_cast<uint16_t>(y), 2);
  Put(part.bytes, 8, static_cast<uint16_t>(anim), 2);
  Put(part.bytes, 10, loop ? 1 : 0, 1);
  return part;
}

std::string BuildAnmdImage(const std::vector<AnmdCell>& cells, const std::vector<AnmdAnim>& anims) {
  DataImageWriter w("ANMD", 1, 28);
  // The cell count and table offset take bytes 12 to 19, the animation pair 20 to 27; base 0 makes
  // both offsets count from the image start.
  const uint32_t cellTable = OffsetTable(w, 12, cells.size(), 0);
  for (size_t i = 0; i < cells.size(); ++i) AppendCell(w, cellTable + 4 * i, cells[i]);
  const uint32_t animTable = OffsetTable(w, 20, anims.size(), 0);
  for (size_t i = 0; i < anims.size(); ++i) AppendAnim(w, animTable + 4 * i, anims[i]);
  return w.Bytes();
}

}  // namespace zorvtest
