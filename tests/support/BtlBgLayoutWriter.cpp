/*
 * Packs records of 23 words behind a 16-byte head. BtlBgStrip fills the basic words and
 * BtlBgGround adds its float range on top, with floats held as their bits so that one
 * little-endian writer serves every word. BuildBtlBgLayout then fits each record to the size that
 * the version calls for.
 */
#include "BtlBgLayoutWriter.h"

#include <bit>

namespace zorvtest {

namespace {

void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}

}  // namespace

uint32_t FloatBits(float value) {
  return std::bit_cast<uint32_t>(value);
}

BtlBgRecord BtlBgStrip(uint32_t type, uint32_t image, uint32_t w, uint32_t h) {
  BtlBgRecord record;
  record.words[0] = type;
  record.words[1] = image;
  record.words[2] = w;
  record.words[3] = h;
  record.words[6] = record.words[7] = FloatBits(1.0f);
  record.words[12] = 1;
  return record;
}

BtlBgRecord BtlBgGround(uint32_t image, uint32_t w, uint32_t h, float startX, float endX, float nearZ,
                        float farZ) {
  BtlBgRecord record = BtlBgStrip(0, image, w, h);
  record.words[17] = FloatBits(startX);
  record.words[18] = FloatBits(endX);
  record.words[19] = FloatBits(nearZ);
  record.words[20] = FloatBits(farZ);
  return record;
}

std::string BuildBtlBgLayout(int16_t version, int16_t recordSize, const std::vector<BtlBgRecord>& records) {
  std::string out;
  out += static_cast<char>(version & 0xFF);
  out += static_cast<char>((version >> 8) & 0xFF);
  out += static_cast<char>(recordSize & 0xFF);
  out += static_cast<char>((recordSize >> 8) & 0xFF);
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(records.size()));
  Put32(out, 0);
  // Versions up to 16 get 84 bytes whatever recordSize says, though the head still carries
  // recordSize. The 23 words make 92 bytes, so the resize drops the last two; word 20, the far z,
  // ends exactly at byte 84 and is kept.
  const size_t size = version <= 16 ? 84 : static_cast<size_t>(recordSize);
  for (const BtlBgRecord& record : records) {
    std::string bytes;
    for (uint32_t word : record.words) Put32(bytes, word);
    bytes.resize(size, '\0');
    out += bytes;
  }
  return out;
}

}  // namespace zorvtest
