/*
 * Holds a surface's pixels in their stored format and keeps a lazily converted ARGB copy beside
 * them. Writers change the stored rows and report the area through MarkChanged; Argb then converts
 * just the stale rectangle, and OpaqueArea answers from sums built over that copy. The fills do
 * not call MarkChanged themselves, so the copy misses their change until the caller does.
 */
#include "Image.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace layer::d3d9 {
namespace {

// One atomic counter serves all images, so threads creating or changing different images still get
// distinct numbers. The first is 1.
uint64_t NewVersion() {
  static std::atomic<uint64_t> s_last{0};
  return ++s_last;
}

}  // namespace

Image::Image(D3DFORMAT format_, UINT width_, UINT height_)
    : format(format_),
      width(width_),
      height(height_),
      pitch(static_cast<int>(width_) * ColourBytes(format_)),
      depthMax(DepthMax(format_)),
      version(NewVersion()) {
  const size_t pixels = static_cast<size_t>(width) * height;
  // Just one of the three buffers is filled. Depth starts at its largest value, and the 0xFFFF
  // limit must agree with ShortDepth, which picks the buffer later.
  if (depthMax > 0xFFFF) {
    depth32.assign(pixels, depthMax);
  } else if (depthMax != 0) {
    depth16.assign(pixels, static_cast<uint16_t>(depthMax));
  } else {
    bits.assign(static_cast<size_t>(pitch) * height, 0);
  }
}

std::vector<uint32_t> Image::Depths() const {
  return ShortDepth() ? std::vector<uint32_t>(depth16.begin(), depth16.end()) : depth32;
}

uint32_t Image::Read(int x, int y) const {
  return ReadPixel(format, Row(y) + x * ColourBytes(format));
}

void Image::Fill(const RECT& area, uint32_t argb) {
  // A negative width would turn into a huge size_t in the row allocation below.
  if (area.left >= area.right) return;
  const int bytes = ColourBytes(format);
  // One row of the packed colour, copied into every row of the area.
  std::vector<uint8_t> row(static_cast<size_t>(area.right - area.left) * bytes);
  for (LONG x = area.left; x < area.right; ++x) WritePixel(format, row.data() + (x - area.left) * bytes, argb);
  for (LONG y = area.top; y < area.bottom; ++y) std::memcpy(Row(y) + area.left * bytes, row.data(), row.size());
}

void Image::FillDepth(const RECT& area, uint32_t value) {
  for (LONG y = area.top; y < area.bottom && area.left < area.right; ++y) {
    if (ShortDepth()) {
      std::fill_n(DepthAt<uint16_t>(area.left, y), area.right - area.left, static_cast<uint16_t>(value));
    } else {
      std::fill_n(DepthAt<uint32_t>(area.left, y), area.right - area.left, value);
    }
  }
}

void Image::MarkChanged(const RECT& area) {
  version = NewVersion();
  if (stale_.left >= stale_.right) {
    stale_ = area;
    return;
  }
  // The union can take in unchanged pixels, which costs only extra conversion: rows 0..10 and
  // 90..100 make 0..100 stale.
  stale_ = RECT{std::min(stale_.left, area.left), std::min(stale_.top, area.top),
                std::max(stale_.right, area.right), std::max(stale_.bottom, area.bottom)};
}

const uint32_t* Image::Argb() {
  // The first call allocates the copy and marks the whole image stale, which also gives it a new
  // version.
  if (argb_.size() != static_cast<size_t>(width) * height) {
    argb_.resize(static_cast<size_t>(width) * height);
    MarkChanged();
  }
  if (stale_.left < stale_.right) clearSums_.clear();
  for (LONG y = stale_.top; y < stale_.bottom && stale_.left < stale_.right; ++y) {
    ReadRow(format, Row(y) + stale_.left * ColourBytes(format), stale_.right - stale_.left,
            argb_.data() + static_cast<size_t>(y) * width + stale_.left);
  }
  stale_ = RECT{0, 0, 0, 0};
  return argb_.data();
}

bool Image::OpaqueArea(int x0, int y0, int x1, int y1) {
  const size_t w = width, h = height;
  if (argb_.size() != w * h) return false;
  const size_t stride = w + 1;
  if (clearSums_.empty()) {
    clearSums_.assign(stride * (h + 1), 0);
    for (size_t y = 0; y < h; ++y) {
      uint32_t row = 0;
      for (size_t x = 0; x < w; ++x) {
        row += (argb_[y * w + x] >> 24) != 255;
        clearSums_[(y + 1) * stride + x + 1] = clearSums_[y * stride + x + 1] + row;
      }
    }
  }
  const auto at = [&](int x, int y) { return clearSums_[static_cast<size_t>(y) * stride + x]; };
  // The extra zero row and column spare the edges a special case. With one clear texel at (1, 1)
  // of a 4 x 4 image, asking for 2..3 by 2..3 gives 1 - 1 - 1 + 1 = 0, so opaque; the unsigned
  // wrap midway cancels out.
  return at(x1 + 1, y1 + 1) - at(x0, y1 + 1) - at(x1 + 1, y0) + at(x0, y0) == 0;
}

}  // namespace layer::d3d9
