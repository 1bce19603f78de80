/*
 * Draws a modeless message box from skin images and opens such boxes for an owner window.
 * ShowTtlMsgBox creates the box and only then applies the look, because LoadSkins passes over
 * buttons that are not created yet. When the box is painted, OnDraw lays the border, caption bar
 * and filter under the base class's drawing, while DrawFrame writes the caption text.
 */
#include "CGWSkinModelessMsgBox.h"

#include "CGWEditCtrl.h"
#include "CGWImageSrcManager.h"
#include "CGWRenderSet.h"
#include "CGWSkinPartName.h"
#include "CGWUISystem.h"
#include "CGWTitleAllFrame.h"
#include "CGWViewportScope.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// The inner windows' frame parts, then the box's filter.
std::vector<CGWSkinPartName> FrameParts() {
  const CGWSkinPartName* shared = TtlFramePartNames();
  std::vector<CGWSkinPartName> parts(shared, shared + kTtlFramePartCount);
  // The id must equal kFilterImage, by which OnDraw draws this part. The end row has to stay last,
  // since the loader gets a bare pointer without a length.
  parts.push_back({"GW_IMG_IDX_MB_FILTER", 190});
  parts.push_back({"", CGWSkinPartName::kEnd});
  return parts;
}

constexpr uint32_t kFilterImage = 190;
constexpr int kCaptionBarHeight = 24;
constexpr uint32_t kTextColor = 0xFF504640;
constexpr uint32_t kButtonUp = 0xFF386D26, kButtonPressed = 0xFFFFFFFF, kButtonHover = 0xFF386D26;
constexpr uint32_t kTitleBoxFlags = 0x3210;
constexpr char16_t kErrorCaption[] = u"Error";

}  // namespace

bool CGWSkinModelessMsgBox::LoadSkins(const char* pszFrameBcv, const char* pszButtonBcv) {
  // The temporary vector lives until this statement ends, so its data may be used only during the
  // call. A frame file that fails returns before any button is touched.
  if (LoadSkinImages(pszFrameBcv, FrameParts().data()) == GW_RESULT_FAIL) return false;
  // The buttons take the file with their own part table.
  bool bLoaded = true;
  for (int i = 0; i < kButtonCount; ++i) {
    CGWBase* pButton = GetButton(i);
    // SetSkin stands left of the && so that it still runs for the remaining buttons after one has
    // failed.
    if (pButton != nullptr && pButton->IsCreated()) bLoaded = pButton->SetSkin(pszButtonBcv) && bLoaded;
  }
  return bLoaded;
}

bool CGWSkinModelessMsgBox::ApplyTitleLook() {
  // The colours are set even when a skin fails to load; the result reports the skins alone.
  const bool bLoaded = LoadSkins("ui/ttlfrm0.bcv", "ui/btn02.bcv");
  SetTextColor(kTextColor);
  SetButtonTextColors(kButtonUp, kButtonPressed, kButtonHover);
  return bLoaded;
}

int CGWSkinModelessMsgBox::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (IsVisibleRectEmpty()) return GW_RESULT_HANDLED;
  RECT visible, r;
  GetVisibleRect(&visible);
  GetWindowRect(&r);
  CGWViewportScope viewport(ctx, visible);
  const RECT frame{r.left, r.top + kCaptionBarHeight, r.right, r.bottom};
  const CGWNinePartIDs border;
  CGWEditCtrl::DrawNinePart(ctx, &frame, GetImageSrc(), &border, false);
  const RECT bar{r.left, r.top, r.right, r.top + kCaptionBarHeight};
  const CGWThreePartIDs caption;
  CGWEditCtrl::DrawThreePart(ctx, &bar, GetImageSrc(), &caption);
  // The filter starts 20 below the top and the caption bar ends at 24, so the filter, drawn later,
  // covers the bar's lowest 4 rows.
  const RECT filter{r.left + 5, r.top + 20, r.right - 5, r.bottom - 5};
  GetImageSrc()->DrawImage(ctx, kFilterImage, &filter, nullptr);
  return CGWModelessMsgBox::OnDraw(ctx, value);
}

int CGWSkinModelessMsgBox::DrawFrame(CGWDrawContext* ctx) {
  if (IsVisibleRectEmpty()) return GW_RESULT_HANDLED;
  CGWUISystem* pUI = GetUISystem();
  RECT visible, r;
  GetVisibleRect(&visible);
  GetWindowRect(&r);
  const bool bActive = pUI->IsActiveWindow(this) || ((GetStyle() & GWS_POPUP) && pUI->IsInActiveWindow(this));
  CGWViewportScope viewport(ctx, visible);
  pUI->GetRenderSet()->DrawText(ctx, r.left + 8, r.top + 9, GetFontID(), Text().c_str(),
                                bActive ? m_dwCaptionColor : m_dwCaptionColorInactive);
  return GW_RESULT_HANDLED;
}

bool ShowTtlMsgBox(CGWBase* pOwner, const char16_t* pszText, const char16_t* pszCaption, uint32_t dwFlags) {
  if (pOwner == nullptr) return false;
  auto* pBox = new (std::nothrow) CGWSkinModelessMsgBox;
  if (pBox == nullptr) return false;
  pBox->m_nTextMarginX = 24;
  pBox->m_nTextMarginY = 24;
  // The fixed flags are added to the caller's: the error box's 1 becomes 0x3211.
  if (!pBox->Create(pOwner->GetUISystem(), 0, pszCaption, pszText, dwFlags | kTitleBoxFlags, pOwner, pOwner,
                    0)) {
    delete pBox;
    return false;
  }
  // The result is not used: a box whose skins fail to load stays open and still counts as shown.
  pBox->ApplyTitleLook();
  pOwner->GetUISystem()->PlayUISound5();
  return true;
}

bool ShowTtlErrorBox(CGWBase* pOwner, const char16_t* pszText) {
  return ShowTtlMsgBox(pOwner, pszText, kErrorCaption, 1);
}
