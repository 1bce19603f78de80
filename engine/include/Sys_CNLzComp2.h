// LZ2: a byte-aligned sliding-window coder. Flag bytes (used from the top bit
// down, each read when its first flag is needed) are interleaved with data:
//   0           a literal byte;
//   1 1 D N     copy N + 3 bytes from D (1..255) bytes back;
//   1 0 Vh Vl   V = 0 ends the stream, else copy (V & 15) + 3 bytes from
//               V >> 4 (1..4,095) bytes back.
// Copies run byte by byte, so they may overlap what they produce.
#pragma once

#include <cstdint>

namespace qvk {

class CNLzComp2 {
 public:
  // Encodes src (at least one byte) into dst (more than 4 bytes). outSize is
  // 0 first and the bytes written, end token included, on success; false when
  // dst is too small.
  bool Compress(void* dst, uint32_t dstMax, uint32_t& outSize, const void* src, uint32_t srcSize);
  // Decodes src into dst. False (outSize 0) when dst is too small, the input
  // ends before the end token, or a copy reaches before the first byte.
  bool Decompress(void* dst, uint32_t dstMax, uint32_t& outSize, const void* src, uint32_t srcSize);
};

// Decoding through the engine's global object; it keeps no state.
bool NLZDecompress2(void* dst, uint32_t dstMax, uint32_t& outSize, const void* src, uint32_t srcSize);

}  // namespace qvk
