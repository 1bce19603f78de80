/*
 * Shows the synthesis fee, the vials owned and the vials needed. CGWRefine writes fee and need
 * straight into the fields, and OnDraw turns all three numbers into text at each draw, so a
 * changed field needs no further call. The owned count is a snapshot that changes only through
 * UpdateOwnedCount, which Reset calls.
 */
#include "CGWRefineGlyphVial.h"

#include "CGWImageSrcManager.h"
#include "CGWInventoryFrame.h"
#include "CGWRefine.h"
#include "CGWSkinPartName.h"
#include "CraftIconView.h"

#include "ItemMarkIcons.h"

#include <Bas_GNStr.h>

#include <algorithm>

namespace {

const CGWSkinPartName kSkinParts[] = {{"GW_IMG_IDX_GLYPHVIAL_FRAME", CGWRefineGlyphVial::kFrame},
                                      {"dummy", CGWSkinPartName::kEnd}};
constexpr uint32_t kTextColor = 0xFF50463C, kCaptionColor = 0xFFE1E1E1;
constexpr int32_t kMaxShown = 99;

void Write(CGWStaticText& text, const char16_t* format, int32_t value) {
  // Room enough for the formats used here: a number of up to 11 characters and a four-character
  // suffix.
  char16_t buffer[32];
  qvk::NSPrintfW(buffer, 32, format, static_cast<int>(value));
  text.SetText(buffer);
}

}  // namespace

int CGWRefineGlyphVial::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  if (LoadSkinImages("ui\\gousei.bcv", kSkinParts) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  bool ok = m_Labels[0].Create(ui, u" 手数料", 1, -1, 45, 24, 0x24, 0x100, this, this, 0, 0, 0);
  ok = ok && m_Labels[1].Create(ui, u" グリフバイアル", 1, 18, 143, 24, 0x24, 0x100, this, this, 0, 0, 0);
  ok = ok && m_Labels[2].Create(ui, u" 所持数", 34, 36, 48, 22, 0x24, 0x100, this, this, 0, 0, 0);
  ok = ok && m_Labels[3].Create(ui, u" 消費", 34, 52, 48, 22, 0x24, 0x100, this, this, 0, 0, 0);
  ok = ok && m_FeeText.Create(ui, u"", 46, 4, 96, 16, 0x24, 0x40200, this, this, 0, 0, 0);
  ok = ok && m_OwnedText.Create(ui, u"", 80, 38, 62, 16, 0x24, 0x40200, this, this, 0, 0, 0);
  ok = ok && m_NeededText.Create(ui, u"", 80, 54, 62, 16, 0x24, 0x40200, this, this, 0, 0, 0);
  ok = ok && m_Icon.Create(ui, nullptr, 1, 38, 38, 38, 0x8000024, 0x20000, this, this, 0, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  for (int i = 0; i < 4; ++i) {
    // The new bits are added to the style already set; the first two labels, the captions, also
    // get 0x20000.
    m_Labels[i].SetExStyle(m_Labels[i].GetExStyle() | (i < 2 ? 0x60000 : 0x40000));
    m_Labels[i].SetTextColor(i < 2 ? kCaptionColor : kTextColor);
  }
  for (CGWStaticText* value : {&m_FeeText, &m_OwnedText, &m_NeededText}) value->SetTextColor(kTextColor);
  SetCraftIconView(m_Icon, SIZE{38, 38}, 1);
  m_Icon.InsertItem(-1, CGWInventoryFrame::kItemIconSet, GetCategoryIconIndex(8, 26), 0, u"グリフバイアル", 0, 0, 0);
  return GW_RESULT_HANDLED;
}

void CGWRefineGlyphVial::Reset() {
  m_nOwned = m_nNeeded = m_nFee = 0;
  for (CGWStaticText* value : {&m_FeeText, &m_OwnedText, &m_NeededText}) value->SetText(u"");
  // Comes after the zeroing, so the owned count ends up current while fee and need stay 0.
  UpdateOwnedCount();
}

void CGWRefineGlyphVial::UpdateOwnedCount() {
  // The cap is for display only: 150 vials show as 99, while CGWRefine::CanPayCost counts the
  // items itself.
  m_nOwned = std::clamp(CountOwnGlyphVials(), 0, kMaxShown);
}

int CGWRefineGlyphVial::OnDraw(CGWDrawContext* ctx, uint32_t) {
  // Without an image source only the frame is left out; the texts are still written.
  if (CGWImageSrcManager* images = GetImageSrc()) {
    RECT frame = WindowRect();
    // Moving both edges shifts the frame two pixels down without changing its height.
    frame.top += 2;
    frame.bottom += 2;
    images->DrawImage(ctx, kFrame, &frame, nullptr);
  }
  Write(m_OwnedText, u"%d 個", m_nOwned);
  Write(m_NeededText, u"%d 個", m_nNeeded);
  Write(m_FeeText, u"%d ペルツ", m_nFee);
  return GW_RESULT_HANDLED;
}
