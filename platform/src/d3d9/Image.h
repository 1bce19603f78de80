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
  int pitch;                  // bytes a row of colour
  std::vector<uint8_t> bits;  // colour rows (zero-filled when new)
  // Depth values, for depth formats: in 16 bits where the format has no
  // more (half the memory the Z test reads), else in 32.
  std::vector<uint16_t> depth16;
  std::vector<uint32_t> depth32;
  uint32_t depthMax;  // the largest depth value (0: a colour image)
  // A number no other state of any image's pixels has had: new with the
  // image and at every change but drawing (locks, copies, loads), so that a
  // draw's fingerprint names the texels it samples.
  uint64_t version;
  // A fingerprint of the draws queued onto this image since its device last
  // took it (0: none).
  uint64_t drawPrint = 0;

  uint8_t* Row(int y) { return bits.data() + static_cast<size_t>(y) * pitch; }
  const uint8_t* Row(int y) const { return bits.data() + static_cast<size_t>(y) * pitch; }
  // The depth values from (x, y) on, of the width the format stores.
  template <class T>
  T* DepthAt(int x, int y) {
    T* values;
    if constexpr (sizeof(T) == 2) {
      values = depth16.data();
    } else {
      values = depth32.data();
    }
    return values + static_cast<size_t>(y) * width + x;
  }
  bool ShortDepth() const { return depthMax != 0 && depthMax <= 0xFFFF; }
  // The depth values as 32-bit numbers.
  std::vector<uint32_t> Depths() const;
  uint32_t Read(int x, int y) const;
  // Paints the area (inside the image) with one colour, or with one depth
  // value for depth formats.
  void Fill(const RECT& area, uint32_t argb);
  void FillDepth(const RECT& area, uint32_t value);

  // The pixels as ARGB8888 for sampling; what changed is converted again
  // before the next sample.
  const uint32_t* Argb();
  void MarkChanged() { MarkChanged(RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)}); }
  void MarkChanged(const RECT& area);
  // Whether every texel of the ARGB copy as it stands in columns x0..x1 and
  // rows y0..y1 (inclusive, inside the image) has alpha 255.
  bool OpaqueArea(int x0, int y0, int x1, int y1);

 private:
  std::vector<uint32_t> argb_;
  // Texels below alpha 255 of the copy, summed over each rectangle from the
  // top-left corner ((width + 1) x (height + 1)); empty until asked for, and
  // again whenever the copy changes.
  std::vector<uint32_t> clearSums_;
  RECT stale_{0, 0, 0, 0};  // empty: the copy is current
};

}  // namespace layer::d3d9
