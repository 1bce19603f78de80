/*
 * Draws two elemental values of the own character as signed numbers and as bars on a shared gauge.
 * SetElement chooses the element of each side, before or after creation. DrawSkinBackground lays
 * out icons and gauge from the first value text's position and keeps the gauge rectangle, which
 * DrawValue needs for the bars, so the background has to be drawn first. The values are read from
 * the actor at each OnDraw and not stored.
 */
#include "CGWElmStatusPair.h"

#include "CActorCl.h"
#include "CCharaStatus.h"
#include "CGWImageSrcManager.h"
#include "FormatWString.h"
#include "GsRecvCommon.h"

#include <algorithm>

namespace {

constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kTopColor = 0xFF006400;
constexpr uint32_t kBottomColor = 0xFFE10000;
constexpr uint32_t kShown = GWS_CHILD | GWS_VISIBLE;
constexpr uint32_t kCaptionExStyle = 0x40000, kValueExStyle = 0x40200;
constexpr const char* kSkinFile = "ui\\elmstatus.bcv";

constexpr CGWSkinPartName kSkinParts[] = {
    {"GW_IMG_ELMICON_WARTER", 5500}, {"GW_IMG_ELMICON_THUNDER", 5501}, {"GW_IMG_ELMICON_FIRE", 5502},
    {"GW_IMG_ELMICON_ICE", 5503},    {"GW_IMG_ELMICON_WIND", 5504},    {"GW_IMG_ELMICON_EARTH", 5505},
    {"GW_IMG_ELMICON_LIGHT", 5506},  {"GW_IMG_ELMICON_DARK", 5507},    {"GW_IMG_ELMGAUGE_BK", 5508},
    {"GW_IMG_ELMGAUGE_MINUS", 5509}, {"GW_IMG_ELMGAUGE_PLUS", 5510},   {"GW_IMG_ELMGAUGE_M100", 5511},
    {"GW_IMG_ELMGAUGE_ZERO", 5512},  {"GW_IMG_ELMGAUGE_P100", 5513},   {"dummy", CGWSkinPartName::kEnd},
};

constexpr const char16_t* kCaptions[CGWElmStatusPair::kElements] = {
    u"水属性", u"雷属性", u"火属性", u"氷属性", u"風属性", u"地属性", u"光属性", u"闇属性"};

// The status block keeps the values as floats in the order water, wind,
// fire, earth, ice, thunder, light, dark, from status parameter 28 on.
constexpr int kFirstParam = 28;
// Translates the display order into the status block's order: element 1, thunder, is at place 5
// and so is parameter 28 + 5 = 33.
constexpr int kStatusPlace[CGWElmStatusPair::kElements] = {0, 5, 2, 4, 1, 3, 6, 7};

}  // namespace

int CGWElmStatusPair::ElementValue(const CActorCl& own, int nElement) {
  if (nElement < 0 || nElement >= kElements) return 0;
  const float fValue = own.GetStatus().GetStatusParamById(kFirstParam + kStatusPlace[nElement]);
  // Held to the range before the cast drops the fraction: 99.9 becomes 99, so the limit colours in
  // DrawValue appear only at a full 100 or -100.
  return static_cast<int>(std::clamp(fValue, -100.0f, 100.0f));
}

// Before creation only the element and icon are stored, and OnCreate takes the caption from them.
// An index outside 0 to 7 is stored too, but icon and caption stay as they were and the value
// reads 0.
void CGWElmStatusPair::SetElement(int nSide, int nElement) {
  m_nElement[nSide] = nElement;
  if (nElement < 0 || nElement >= kElements) return;
  // Relies on the icon ids following one another in the same order as kCaptions.
  m_nIconId[nSide] = static_cast<int32_t>(kIconBase) + nElement;
  if (m_NameText[nSide].IsCreated()) m_NameText[nSide].SetText(kCaptions[nElement]);
}

int CGWElmStatusPair::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) != GW_RESULT_HANDLED) return GW_RESULT_FAIL;
  const int f = GetFontHeight();
  CGWUISystem* ui = GetUISystem();
  for (int i = 0; i < 2; ++i) {
    const int y = 16 * i;
    const int nElement = m_nElement[i];
    const char16_t* pszCaption = nElement >= 0 && nElement < kElements ? kCaptions[nElement] : u"";
    if (!m_NameText[i].Create(ui, pszCaption, 0, y, 3 * f, 16, kShown, kCaptionExStyle, this, this, 0, 0, 0) ||
        !m_ValueText[i].Create(ui, u"0", 3 * f + 4, y, 2 * f, 16, kShown, kValueExStyle, this, this, 0, 0, 0))
      return GW_RESULT_FAIL;
    m_NameText[i].SetTextColor(kTextColor);
    m_ValueText[i].SetTextColor(kTextColor);
  }
  return LoadSkinImages(kSkinFile, kSkinParts, &m_Skin) == GW_RESULT_HANDLED ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

int CGWElmStatusPair::DrawSkinBackground(CGWDrawContext* ctx) {
  CGWImageSrcManager* images = GetImageSrc();
  if (images == nullptr) return GW_RESULT_HANDLED;
  const RECT& value = m_ValueText[0].WindowRect();
  const int r = value.right, t = value.top, c = ClientRectScreen().top;
  const RECT icon0{r + 4, t, r + 20, t + 16}, icon1{r + 4, t + 16, r + 20, t + 32};
  images->DrawImage(ctx, m_nIconId[0], &icon0, nullptr);
  images->DrawImage(ctx, m_nIconId[1], &icon1, nullptr);
  // The gauge is 168 by 16 pixels, starting 28 to the right of the value text and 8 below the
  // row's top, which leaves room for the scale marks above.
  m_GaugeRect = RECT{r + 28, c + 8, r + 196, c + 24};
  images->DrawImage(ctx, kGaugeBack, &m_GaugeRect, nullptr);
  if (m_bShowScale != 0) {
    const RECT& g = m_GaugeRect;
    // Puts the 8-pixel mark at 77 to 85 from the gauge's left edge, around the place where the
    // bars begin.
    const int zero = g.left + (g.right - g.left) / 2 - 7;
    const RECT marks[] = {{g.left, c, g.left + 18, c + 8}, {zero, c, zero + 8, c + 8}, {g.right - 24, c, g.right - 6, c + 8}};
    const uint32_t ids[] = {kMarkMinus100, kMarkZero, kMarkPlus100};
    for (size_t i = 0; i < std::size(marks); ++i) images->DrawImage(ctx, ids[i], &marks[i], nullptr);
  }
  return GW_RESULT_HANDLED;
}

// Writes the number and then the bar. A value of 50 gives 40 pixels, from 82 to 122 within the
// gauge; -50 runs from 81 back to 41.
void CGWElmStatusPair::DrawValue(CGWDrawContext* ctx, int nSide, const CActorCl& own) {
  const int v = ElementValue(own, m_nElement[nSide]);
  const uint32_t dwColor = v == 100 ? kTopColor : v == -100 ? kBottomColor : kTextColor;
  m_ValueText[nSide].SetTextAndColor(FormatWString(u"%+d", v).c_str(), dwColor);
  const int n = BarLength(v);
  CGWImageSrcManager* images = GetImageSrc();
  // Values of 1 and -1 come to less than a pixel and get no bar, though their number is still
  // shown.
  if (n == 0 || images == nullptr) return;
  const RECT& g = m_GaugeRect;
  // Side 0 uses the upper half of the gauge and side 1 the lower; the two 8-pixel bars overlap by
  // one line.
  const int y = nSide == 0 ? g.top + 1 : g.top + 8;
  // A negative bar's right edge lies left of its left edge: it runs leftward from the centre.
  const RECT bar = n > 0 ? RECT{g.left + 82, y, g.left + 82 + n, y + 8} : RECT{g.left + 81, y, g.left + 81 + n, y + 8};
  images->DrawImage(ctx, n > 0 ? kGaugePlus : kGaugeMinus, &bar, nullptr);
}

int CGWElmStatusPair::OnDraw(CGWDrawContext* ctx, uint32_t /*param*/) {
  const CActorCl* own = GsOwnActor();
  if (own == nullptr) return GW_RESULT_FAIL;
  DrawValue(ctx, 0, *own);
  DrawValue(ctx, 1, *own);
  return GW_RESULT_HANDLED;
}
