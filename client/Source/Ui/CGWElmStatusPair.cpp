#include "CGWElmStatusPair.h"

#include "CGWImageSrcManager.h"
#include "CGWSkinPartName.h"

#include "CActorCl.h"
#include "CCharaStatus.h"
#include "GsRecvCommon.h"
#include "Item/ElementStones.h"

#include <Bas_GNStr.h>

#include <algorithm>
#include <cmath>

namespace {

const CGWSkinPartName kSkinParts[] = {
    {"GW_IMG_ELMICON_WARTER", 5500}, {"GW_IMG_ELMICON_THUNDER", 5501}, {"GW_IMG_ELMICON_FIRE", 5502},
    {"GW_IMG_ELMICON_ICE", 5503},    {"GW_IMG_ELMICON_WIND", 5504},    {"GW_IMG_ELMICON_EARTH", 5505},
    {"GW_IMG_ELMICON_LIGHT", 5506},  {"GW_IMG_ELMICON_DARK", 5507},    {"GW_IMG_ELMGAUGE_BK", 5508},
    {"GW_IMG_ELMGAUGE_MINUS", 5509}, {"GW_IMG_ELMGAUGE_PLUS", 5510},   {"GW_IMG_ELMGAUGE_M100", 5511},
    {"GW_IMG_ELMGAUGE_ZERO", 5512},  {"GW_IMG_ELMGAUGE_P100", 5513},   {"dummy", CGWSkinPartName::kEnd}};

// The status record's place (in its element order) of each element of the row's order.
constexpr size_t kStatusOrder[8] = {0, 5, 2, 4, 1, 3, 6, 7};
// Pixels of a bar at 100.
constexpr int kBarSpan = 80;

bool IsElement(int element) {
  return element >= 0 && element < 8;
}

}  // namespace

int ElementDisplayValue(const CCharaStatus& status, int element) {
  if (!IsElement(element)) return 0;
  const float value = status.GetFloatWord(kFirstElementWord + kStatusOrder[element]);
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), -100.0f, 100.0f));
}

CGWElmStatusPair::CGWElmStatusPair() = default;

void CGWElmStatusPair::SetElement(int side, int element) {
  if (side != 0 && side != 1) return;
  m_nElement[side] = element;
  if (!IsElement(element)) return;
  m_nIconId[side] = static_cast<int>(kFirstIcon) + element;
  m_NameText[side].SetText(ElementRows[static_cast<size_t>(element)].m_pszCaption);
}

int CGWElmStatusPair::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) != GW_RESULT_HANDLED) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  const int f = GetFontHeight();
  for (int i = 0; i < 2; ++i) {
    const int y = 16 * i;
    if (!m_NameText[i].Create(ui, u"", 0, y, 3 * f, 16, 0x24, 0x40000, this, this, 0, 0, 0) ||
        !m_ValueText[i].Create(ui, u"0", 3 * f + 4, y, 2 * f, 16, 0x24, 0x40200, this, this, 0, 0, 0))
      return GW_RESULT_FAIL;
    m_NameText[i].SetTextColor(kTextColor);
    m_ValueText[i].SetTextColor(kTextColor);
    if (IsElement(m_nElement[i])) SetElement(i, m_nElement[i]);
  }
  return LoadSkinImages("ui\\elmstatus.bcv", kSkinParts) == GW_RESULT_HANDLED ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

int CGWElmStatusPair::DrawSkinBackground(CGWDrawContext* ctx) {
  CGWImageSrcManager* images = GetImageSrc();
  const RECT& value = m_ValueText[0].WindowRect();
  const int R = value.right, T = value.top, C = ClientRectScreen().top;
  if (images != nullptr) {
    const RECT icon0{R + 4, T, R + 20, T + 16}, icon1{R + 4, T + 16, R + 20, T + 32};
    images->DrawImage(ctx, IconId(0), &icon0, nullptr);
    images->DrawImage(ctx, IconId(1), &icon1, nullptr);
  }
  m_GaugeRect = {R + 28, C + 8, R + 196, C + 24};
  if (images == nullptr) return GW_RESULT_HANDLED;
  const RECT& G = m_GaugeRect;
  images->DrawImage(ctx, kGaugeBack, &G, nullptr);
  if (m_bShowScale != 0) {
    const int zero = G.left + (G.right - G.left) / 2 - 7;
    const RECT m100{G.left, C, G.left + 18, C + 8}, mid{zero, C, zero + 8, C + 8}, p100{G.right - 24, C, G.right - 6, C + 8};
    images->DrawImage(ctx, kScaleM100, &m100, nullptr);
    images->DrawImage(ctx, kScaleZero, &mid, nullptr);
    images->DrawImage(ctx, kScaleP100, &p100, nullptr);
  }
  return GW_RESULT_HANDLED;
}

int CGWElmStatusPair::OnDraw(CGWDrawContext* ctx, uint32_t /*value*/) {
  const CActorCl* own = GsOwnActor();
  if (own == nullptr) return GW_RESULT_FAIL;
  DrawValue(ctx, 0, own->GetStatus());
  DrawValue(ctx, 1, own->GetStatus());
  return GW_RESULT_HANDLED;
}

void CGWElmStatusPair::DrawValue(CGWDrawContext* ctx, int side, const CCharaStatus& status) {
  const int v = ElementDisplayValue(status, m_nElement[side]);
  char16_t text[16];
  qvk::NSPrintfW(text, 16, u"%+d", v);
  m_ValueText[side].SetText(text);
  m_ValueText[side].SetTextColor(v == 100 ? kMaxColor : v == -100 ? kMinColor : kTextColor);
  const int n = static_cast<int>(v * 0.01 * kBarSpan);
  const RECT& G = m_GaugeRect;
  const int y = side == 0 ? G.top + 1 : G.top + 8;
  CGWImageSrcManager* images = GetImageSrc();
  if (images == nullptr || n == 0) return;
  const RECT bar = n > 0 ? RECT{G.left + 82, y, G.left + 82 + n, y + 8} : RECT{G.left + 81, y, G.left + 81 + n, y + 8};
  images->DrawImage(ctx, n > 0 ? kGaugePlus : kGaugeMinus, &bar, nullptr);
}
