#include "DrawFieldSceneHud.h"

#include "CActorCl.h"
#include "CFloorCl.h"
#include "CGameContextCl.h"
#include "DrawFieldSceneActors.h"
#include "Ui/CGWImageSrcManager.h"
#include "Ui/CGWStatusBarGauge.h"
#include "Ui/CGWUISystem.h"

#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <string>

namespace {

constexpr int kLabelFont = 2;
constexpr uint32_t kPartyImage = 0x82;
constexpr int kHpBar = 0, kTpBar = 1;
constexpr float kBaseLift = 16.0f;
constexpr float kGaugeHalfWidth = 32.0f;
constexpr int kGaugeHeight = 8;
constexpr int kGaugeStep = 10;  // the second gauge, and the icon's drop per gauge
constexpr int kIconSize = 16;
constexpr int kIconGap = 18;  // from the icon's left edge to the name's

qvk::CNFontManager* Fonts() {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  return game != nullptr ? game->m_pFontMan : nullptr;
}

int LineHeight(qvk::CNFontManager* pFonts) {
  const qvk::CNFont* pFont = pFonts != nullptr ? pFonts->GetFont(kLabelFont) : nullptr;
  return pFont != nullptr ? pFont->GetPixelHeight() : 0;
}

int NameWidth(qvk::CNFontManager* pFonts, const CActorCl& actor) {
  const std::u16string name = actor.GetNameString();
  int width = 0, height = 0;
  if (pFonts != nullptr && !name.empty())
    pFonts->GetTextExtent(kLabelFont, name.c_str(), static_cast<int>(name.size()), 0, &width, &height);
  return width;
}

// One status-bar gauge 64 x 8 centred on x: the status value against its
// maximum, with the shown value trailing it.
void DrawGauge(CGWDrawContext* ctx, CGWImageSrcManager* pImages, int barKind, int32_t nValue, int32_t nMax,
               int32_t nShown, float x, int top) {
  CGWStatusBarGauge gauge;
  gauge.barKind = barKind;
  gauge.SetValues(nValue, nMax, nShown);
  gauge.Draw(ctx, pImages, static_cast<int>(x - kGaugeHalfWidth), top, static_cast<int>(x + kGaugeHalfWidth),
             top + kGaugeHeight);
}

void DrawActorHud(CGWDrawContext* ctx, CGWImageSrcManager* pImages, qvk::CNFontManager* pFonts,
                  const t_FieldView& view, const CActorCl& actor, int nLineHeight) {
  const uint32_t dwFlags = actor.m_dwDispFlags;
  if (!(dwFlags & (kDrawHasLabel | kDrawName))) return;
  const float px = view.ScreenX(actor.m_fWorldX);
  const float py = view.ScreenY(actor.m_fWorldY);
  const int base = static_cast<int>(
      py + (actor.m_fLabelHeight + static_cast<float>(actor.m_nDrawOffsetY)) * view.m_fZoom - kBaseLift);
  const CCharaStatus& status = actor.GetStatus();
  int nGauges = 0;
  if (dwFlags & kDrawGauge1) {
    DrawGauge(ctx, pImages, kHpBar, status.m_nGaugeA, status.m_nGaugeAMax, actor.m_nShownGaugeA, px, base);
    ++nGauges;
  }
  if (dwFlags & kDrawGauge2) {
    DrawGauge(ctx, pImages, kTpBar, status.m_nGaugeB, status.m_nGaugeBMax, actor.m_nShownGaugeB, px,
              base + kGaugeStep);
    ++nGauges;
  }
  if (actor.m_dwPartyId == 0) return;
  const int left = static_cast<int>(px - static_cast<float>(NameWidth(pFonts, actor) / 2 + kIconGap));
  const int top = base + (kIconSize - nLineHeight) / 2 + kGaugeStep * nGauges;
  const RECT icon{left, top, left + kIconSize, top + kIconSize};
  pImages->DrawImage(ctx, kPartyImage, &icon, nullptr);
}

}  // namespace

void DrawFieldSceneHud(CGWDrawContext* ctx, const CFloorCl& floor, const t_FieldSceneActors& actors,
                       bool bShot) {
  const CGameContextCl* pContext = GetGameContext();
  if (bShot || ctx == nullptr || pContext == nullptr || pContext->m_pUISystem == nullptr) return;
  CGWImageSrcManager* pImages = pContext->m_pUISystem->GetImageSrc();
  qvk::CNFontManager* pFonts = Fonts();
  const int nLineHeight = LineHeight(pFonts);
  for (const CActorCl* pActor : actors.drawn)
    DrawActorHud(ctx, pImages, pFonts, floor.m_DrawCtx.m_FieldView, *pActor, nLineHeight);
}
