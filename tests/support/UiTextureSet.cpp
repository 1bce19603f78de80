#include "UiTextureSet.h"

#include "TgaWriter.h"

namespace zorvtest {

uint32_t QuadrantTexture::Texel(int x, int y) {
  const bool right = x >= kSize / 2, bottom = y >= kSize / 2;
  if (bottom) return right ? kBottomRight : kBottomLeft;
  return right ? kTopRight : kTopLeft;
}

std::string QuadrantTexture::Tga() {
  TgaImage image;
  image.width = kSize;
  image.height = kSize;
  image.descriptor = 0x28;  // top row first, 8 alpha bits
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) image.pixels.push_back(Texel(x, y));
  return WriteTga(image);
}

void WriteUiTextureSet(const ScratchFolder& folder, const std::string& relative) {
  folder.Write(relative + "/UI/image/quadrants.tga", QuadrantTexture::Tga());
}

}  // namespace zorvtest
