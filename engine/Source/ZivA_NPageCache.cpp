/*
 * Shrinks a requested page size to the device's texture limits and raises the page limit to make
 * up for the lost area.
 */
#include "ZivA_NPageCache.h"

#include "DX9_CNDxGraphics.h"

#include <algorithm>
#include <cmath>

namespace qvk {

void NFitPageToDevice(const CNDxGraphics& graphics, int reqWidth, int reqHeight, int reqLimit, int& width,
                      int& height, int& limit) {
  const auto maxWidth = static_cast<int>(graphics.m_d3dCaps.MaxTextureWidth);
  const auto maxHeight = static_cast<int>(graphics.m_d3dCaps.MaxTextureHeight);
  // A reported maximum of 0 counts as no limit.
  width = maxWidth > 0 ? std::min(reqWidth, maxWidth) : reqWidth;
  height = maxHeight > 0 ? std::min(reqHeight, maxHeight) : reqHeight;
  if (reqLimit > 0 && width > 0 && height > 0 && (width < reqWidth || height < reqHeight)) {
    // For example, 2 pages of 2048x2048 on a device limited to 1024 become 2 * 2 * 2 = 8 pages. If
    // nothing shrank, limit keeps the caller's value.
    const double pages =
        (static_cast<double>(reqWidth) / width) * (static_cast<double>(reqHeight) / height) * reqLimit;
    limit = static_cast<int>(std::ceil(pages));
  }
}

}  // namespace qvk
