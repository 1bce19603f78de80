// The pixels of a surface: colour in its D3D format, or depth values.
#pragma once

#include "Formats.h"

#include <cstdint>
#include <vector>

namespace layer::d3d9 {

struct Image {
  Image(D3DFORMAT format, UINT width, UINT height);

  D3DFORMAT format;
  UINT width;
  UINT height;
  int pitch;                    // bytes a row of colour
  std::vector<uint8_t> bits;    // colour rows (zero-filled when new)
  std::vector<uint32_t> depth;  // depth values, for depth formats
  uint32_t depthMax;            // the largest depth value (0: a colour image)

  uint8_t* Row(int y) { return bits.data() + static_cast<size_t>(y) * pitch; }
  const uint8_t* Row(int y) const { return bits.data() + static_cast<size_t>(y) * pitch; }
  uint32_t Read(int x, int y) const;

  // The pixels as ARGB8888 for sampling; what changed is converted again
  // before the next sample.
  const uint32_t* Argb();
  void MarkChanged() { MarkChanged(RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)}); }
  void MarkChanged(const RECT& area);

 private:
  std::vector<uint32_t> argb_;
  RECT stale_{0, 0, 0, 0};  // empty: the copy is current
};

}  // namespace layer::d3d9
