/*
 * Keeps and draws one effect line: a text child, a level and two flags that decide whether the
 * cover is shown. The owner sets them and hears of a right press through a posted notification.
 * The level does not depend on the flags, so a covered line still draws its meter, over the cover.
 */
#include "CGWRefineItemEfc.h"

#include "CGWImageSrcManager.h"
#include "CGWSkinPartName.h"

#include <algorithm>

namespace {

const CGWSkinPartName kSkinParts[] = {{"GW_IMG_IDX_LEVEL_METER", CGWRefineItemEfc::kLevelMeter},
                                      {"GW_IMG_IDX_SLOT_COVER", CGWRefineItemEfc::kSlotCover},
                                      {"dummy", CGWSkinPartName::kEnd}};
constexpr int kRightButton = 2;
constexpr uint32_t kRightPress = 66;

}  // namespace

int CGWRefineItemEfc::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  if (LoadSkinImages("ui\\gousei.bcv", kSkinParts) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  if (!m_Text.Create(GetUISystem(), u"", 0, 0, 151, 16, 0x24, 0x40100, this, this, 0, 0, 0)) return GW_RESULT_FAIL;
  m_Text.SetTextColor(0xFF50463C);
  return GW_RESULT_HANDLED;
}

void CGWRefineItemEfc::Reset() {
  m_nLevel = 0;
  m_Text.SetText(u"");
  m_bOpen = m_bCovered = 0;
}

void CGWRefineItemEfc::SetLevel(int32_t level) {
  // Out-of-range levels go to the nearest limit, -1 to 0 and 12 to 8, which bounds the meter loop
  // in OnDraw.
  m_nLevel = std::clamp(level, 0, kLevelLimit);
}

int CGWRefineItemEfc::OnButtonDown(uint32_t buttons, uint32_t, int, int) {
  // Passes itself as the sender, by which the owner tells its lines apart.
  if (buttons == kRightButton) PostNotify(GetOwner(), kRightPress, 0, 0, 0, this);
  return GW_RESULT_HANDLED;
}

int CGWRefineItemEfc::OnDraw(CGWDrawContext* ctx, uint32_t) {
  CGWImageSrcManager* images = GetImageSrc();
  if (images == nullptr) return GW_RESULT_HANDLED;
  const RECT& w = WindowRect();
  if (m_bOpen == 0 || m_bCovered == 1) {
    const RECT cover{w.left + 1, w.top + 16, w.left + 151, w.top + 24};
    images->DrawImage(ctx, kSlotCover, &cover, nullptr);
  }
  for (int i = 0; i < m_nLevel; ++i) {
    // Cells are 18 wide and start 19 apart: cell 0 spans left + 1 to left + 19, cell 7 left + 134
    // to left + 152.
    const RECT meter{w.left + 1 + 19 * i, w.top + 16, w.left + 19 + 19 * i, w.top + 22};
    images->DrawImage(ctx, kLevelMeter, &meter, nullptr);
  }
  return GW_RESULT_HANDLED;
}
