/*
 * Assembles an icon-definition file in memory and makes pixel patterns to fill it with. BuildIcnd
 * grows two strings side by side, one for the head, groups and entries and one for the icon data,
 * and joins them at the end. Each entry therefore has to work out its data's place before the
 * table in front of that data is complete.
 */
#include "IcndWriter.h"

#include "LeBytes.h"
#include "Sys_CNLzComp2.h"

#include <stdexcept>

namespace zorvtest {
namespace {

void Append16(std::string& bytes, uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

void Append32(std::string& bytes, uint32_t value) {
  bytes.append(4, '\0');
  PutLE32(bytes, bytes.size() - 4, value);
}

std::string PixelBytes(const std::vector<uint16_t>& pixels) {
  std::string bytes;
  for (uint16_t pixel : pixels) Append16(bytes, pixel);
  return bytes;
}

// The buffer is twice the input plus 64 bytes, and is cut to the size Compress reports; a failure
// throws, so no half-packed icon gets into a file.
std::string Lz2(const std::string& plain) {
  std::string packed(plain.size() * 2 + 64, '\0');
  uint32_t size = 0;
  qvk::CNLzComp2 codec;
  if (!codec.Compress(packed.data(), static_cast<uint32_t>(packed.size()), size, plain.data(),
                      static_cast<uint32_t>(plain.size())))
    throw std::runtime_error("LZ2 compression failed");
  packed.resize(size);
  return packed;
}

}  // namespace

std::string BuildIcnd(uint32_t iconSize, const std::vector<IcndGroup>& groups,
                      const std::vector<IcndIcon>& icons) {
  std::string bytes = "ICND";
  Append16(bytes, 1);
  Append16(bytes, 0);
  Append32(bytes, iconSize);
  bytes.append(12, '\0');
  Append32(bytes, static_cast<uint32_t>(groups.size()));
  Append32(bytes, static_cast<uint32_t>(icons.size()));
  for (const IcndGroup& group : groups) {
    std::string name = group.name.substr(0, 16);
    name.resize(16, '\0');
    // The padding is inverted too, so the NULs behind a short name are stored as 0xFF.
    for (char c : name) bytes += static_cast<char>(~c);
    Append32(bytes, group.firstIcon);
    Append32(bytes, group.value);
  }
  const size_t entries = bytes.size();
  std::string data;
  for (const IcndIcon& icon : icons) {
    const std::string plain = PixelBytes(icon.pixels);
    const std::string stored = icon.store == IcndStore::Lz2 ? Lz2(plain) : plain;
    const bool hasData = icon.store != IcndStore::NoData;
    // Offsets count from the start of the file. With one group and two icons the entries start at
    // 32 + 24 = 56, so the first icon's data is at 56 + 2 * 16 = 88.
    const size_t offset = entries + icons.size() * 16 + data.size();
    Append32(bytes, icon.store == IcndStore::Lz2 ? 1 : 0);
    Append32(bytes, hasData ? static_cast<uint32_t>(stored.size()) : 0);
    Append32(bytes, hasData ? static_cast<uint32_t>(plain.size()) : 0);
    Append32(bytes, hasData ? static_cast<uint32_t>(offset) : 0);
    if (hasData) data += stored;
  }
  return bytes + data;
}

std::vector<uint16_t> IcndPattern(uint32_t iconSize, uint32_t seed) {
  std::vector<uint16_t> pixels(size_t{iconSize} * iconSize);
  // Runs of four equal pixels, so that LZ2 has something to pack.
  for (size_t i = 0; i < pixels.size(); ++i) {
    const size_t x = i % iconSize / 4;
    const size_t y = i / iconSize / 4;
    // With seed 1 the pixel at column 4 of row 0 has x = 1 and y = 0, giving 0x8000 | 38 = 0x8026.
    pixels[i] = static_cast<uint16_t>(0x8000 | ((seed * 37 + x + y * 3) & 0x7FFF));
  }
  return pixels;
}

}  // namespace zorvtest
