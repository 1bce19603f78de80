/*
 * Tests four device capabilities and turns each missing one into a warning line. The table pairs a
 * test with its text, so a further check needs only another row, and the return value follows from
 * whether the loop added a line.
 */
#include "GraphicsCaps.h"

#include <Bas_GNStr.h>
#include <DX9_CNDxGraphics.h>

namespace {
constexpr int32_t kCapsMissing = static_cast<int32_t>(0x80000002);
}  // namespace

int32_t CheckGraphicsCaps(std::vector<std::string>& warnings, const D3DCAPS9& caps,
                          const qvk::CNDxGraphics& graphics) {
  const struct {
    bool bMissing;
    const char16_t* pszLine;
  } kChecks[] = {
      {(caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) == 0,
       u"warn: "
       u"D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_"
       u"DISCARDがサポートされていません。αブレンドが正常に表示されません。"},
      {(caps.PrimitiveMiscCaps & D3DPMISCCAPS_BLENDOP) == 0,
       u"warn: D3DPMISCCAPS_BLENDOPがサポートされていません。減算ブレンド等が正常に表示されません。"},
      {(caps.TextureCaps & D3DPTEXTURECAPS_ALPHA) == 0,
       u"warn: D3DPTEXTURECAPS_ALPHAがサポートされていません。テクスチャアルファが使用できません。"},
      {!graphics.m_bTexture32Supported,
       u"warn: 32bitテクスチャがサポートされていません。正しく描画されない可能性があります。"},
  };
  warnings.clear();
  for (const auto& check : kChecks) {
    if (check.bMissing) warnings.push_back(qvk::NToString(check.pszLine));
  }
  // Must come before the line below is added. As the vector is filled on success too, callers have
  // to go by the return value.
  if (!warnings.empty()) return kCapsMissing;
  warnings.push_back(qvk::NToString(u"特に問題はありません"));
  return 0;
}
