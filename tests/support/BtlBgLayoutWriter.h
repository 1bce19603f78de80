// Writes battle-background layouts ("BBg%04d.inf"): the 16-byte head
// (version, record size, record count at 8) and the records, each its words
// padded with zeros to the record size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

// The 23 words of one record; floats go in as their bits.
struct BtlBgRecord {
  uint32_t words[23] = {};
};

// An image record (types 1-4) of image `image`, w x h, scale 1.
BtlBgRecord BtlBgStrip(uint32_t type, uint32_t image, uint32_t w, uint32_t h);
// A ground record of image `image`, w x h, from x start to x end between the near and far z.
BtlBgRecord BtlBgGround(uint32_t image, uint32_t w, uint32_t h, float startX, float endX, float nearZ,
                        float farZ);
// The float's bits.
uint32_t FloatBits(float value);

std::string BuildBtlBgLayout(int16_t version, int16_t recordSize, const std::vector<BtlBgRecord>& records);

}  // namespace zorvtest
