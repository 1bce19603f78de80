/*
 * Supplies sample data for the growth windows in two independent pieces: message ids with their
 * texts, which SampleMessages appends to its table, and a 256 x 32 TGA that is painted in memory
 * and then written below the given root.
 */
#include "SampleGrowthFiles.h"

#include "TgaWriter.h"

namespace zorvtest {

std::vector<Sms2Message> GrowthWindowMessages() {
  return {
      {7307, u"グロウ譲渡"},
      {9900, u"複製"},
      {9901, u"アップグレード"},
      {9902, u"修理"},
      {9903, u"説明"},
      {9906, u"プロミスメッセージ"},
      {9907, u"料金"},
      {9908, u"%d G"},
      {9909, u"よろしいですか？"},
      {9910, u"複製数"},
      {9911, u"プロミスメッセージ"},
      {9912, u"料金"},
      {9913, u"所持金"},
      {9914, u"G"},
      {9915, u"閉じる"},
      {9916, u"グロウクリエイタ"},
      {9917, u"確認"},
      {9920, u"複製するアイテム"},
      {9921, u"複製する"},
      {9923, u"アップグレードするアイテム"},
      {9924, u"アップグレードする"},
      {9926, u"修理するアイテム"},
      {9927, u"%d 個"},
      {9947, u"修理する"},
  };
}

void WriteGrowthMeterImage(const ScratchFolder& folder, const std::string& root) {
  TgaImage image;
  image.width = 256;
  image.height = 32;
  image.descriptor = 0x28;  // top-left origin, 8 alpha bits
  image.pixels.assign(256 * 32, 0);
  const struct {
    int left, top, right, bottom;
    uint32_t colour;
  } parts[] = {{8, 8, 208, 29, kGrowthBarColour},
               {225, 8, 231, 14, kGrowthPartColour},
               {241, 8, 247, 14, kGrowthFullColour}};
  // Right and bottom are exclusive, so running from one before to the bound itself adds the rim:
  // the bar fills x 7 to 208 and y 7 to 29. A rectangle must stay one texel inside the image.
  for (const auto& part : parts)
    for (int y = part.top - 1; y <= part.bottom; ++y)
      for (int x = part.left - 1; x <= part.right; ++x)
        image.pixels[size_t(y) * 256 + size_t(x)] = part.colour;
  folder.Write(root + "/UI/image/grow_00.tga", WriteTga(image));
}

}  // namespace zorvtest
