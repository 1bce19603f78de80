/*
 * Draws a horizontal bar from three-part images: the background over the whole client area, then
 * the filled part over its left share. LoadGaugeSkin puts the images into the control's image
 * source, and OnDraw picks them from there by id according to m_nKind.
 */
#include "CGWGaugeCtrl.h"

#include "CGWEditCtrl.h"
#include "CGWImageSrcManager.h"
#include "CGWUiSkinManager.h"
#include "CGWViewportScope.h"

#include <Sys_CNRect.h>

namespace {

// These ids must agree with kBack and FilledIDs, which name the same images when drawing. The kEnd
// entry closes the table.
const CGWSkinPartName kGaugeParts[] = {
    {"GW_IMG_HP_BK_L", 144},          {"GW_IMG_HP_BK_C", 145},     {"GW_IMG_HP_BK_R", 146},
    {"GW_IMG_HP_FRONT_L", 147},       {"GW_IMG_HP_FRONT_C", 148},  {"GW_IMG_HP_FRONT_R", 149},
    {"GW_IMG_TP_FRONT_L", 150},       {"GW_IMG_TP_FRONT_C", 151},  {"GW_IMG_TP_FRONT_R", 152},
    {"GW_IMG_EXP_FRONT_L", 153},      {"GW_IMG_EXP_FRONT_C", 154}, {"GW_IMG_EXP_FRONT_R", 155},
    {"dummy", CGWSkinPartName::kEnd},
};

constexpr CGWThreePartIDs kBack{144, 145, 146};

CGWThreePartIDs FilledIDs(int kind) {
  switch (kind) {
    case CGWGaugeCtrl::kHP:
      return {147, 148, 149};
    case CGWGaugeCtrl::kTP:
      return {150, 151, 152};
    case CGWGaugeCtrl::kExp:
      return {153, 154, 155};
    default:
      return {};
  }
}

}  // namespace

bool CGWGaugeCtrl::LoadGaugeSkin(const char* file) {
  CGWUiSkinManager skin;
  if (!skin.Load(file != nullptr ? file : "ui/gauge.bcv", kGaugeParts)) return false;
  for (int i = 0; i < skin.GetPartCount(); ++i) skin.AddPartImage(GetImageSrc(), i);
  return true;
}

int CGWGaugeCtrl::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& visible = VisibleClientRect();
  if (ctx == nullptr || qvk::CNRect(visible).IsRectEmpty()) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  const RECT& r = ClientRectScreen();
  CGWEditCtrl::DrawThreePart(ctx, &r, GetImageSrc(), &kBack);
  // A maximum of 0 stops here with the background alone, before the division below.
  if (m_nMax == 0) return GW_RESULT_HANDLED;
  // A value above the maximum reaches past the right edge, as far as the viewport lets it.
  const int filled = static_cast<int>((r.right - r.left) * (static_cast<double>(m_nValue) / m_nMax));
  // The double keeps the fraction that an integer division would lose: value 30 of 120 in a width
  // of 200 fills 50 pixels. Zero or a negative result draws no bar.
  if (filled <= 0) return GW_RESULT_HANDLED;
  const RECT bar{r.left, r.top, r.left + filled, r.bottom};
  const CGWThreePartIDs ids = FilledIDs(m_nKind);
  CGWEditCtrl::DrawThreePart(ctx, &bar, GetImageSrc(), &ids);
  return GW_RESULT_HANDLED;
}
