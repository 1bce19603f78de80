#include "Image.h"

namespace layer::d3d9 {

Image::Image(D3DFORMAT format_, UINT width_, UINT height_)
    : format(format_),
      width(width_),
      height(height_),
      pitch(static_cast<int>(width_) * ColourBytes(format_)),
      depthMax(DepthMax(format_)) {
  const size_t pixels = static_cast<size_t>(width) * height;
  if (depthMax != 0) {
    depth.assign(pixels, depthMax);
  } else {
    bits.assign(static_cast<size_t>(pitch) * height, 0);
  }
}

uint32_t Image::Read(int x, int y) const {
  return ReadPixel(format, Row(y) + x * ColourBytes(format));
}

const uint32_t* Image::Argb() {
  if (argbStale_) {
    argb_.resize(static_cast<size_t>(width) * height);
    for (UINT y = 0; y < height; ++y) {
      ReadRow(format, Row(static_cast<int>(y)), static_cast<int>(width),
              argb_.data() + static_cast<size_t>(y) * width);
    }
    argbStale_ = false;
  }
  return argb_.data();
}

}  // namespace layer::d3d9
