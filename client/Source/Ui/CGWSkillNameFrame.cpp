/*
 * Draws a technique's name as a text control on a ribbon of three pictures. SetSkillName measures
 * the text, centres the control and keeps the width and side, from which OnDraw later works out
 * the ribbon. The window does not follow the field view by itself; UpdatePosition has to be called
 * for that.
 */
#include "CGWSkillNameFrame.h"

#include "CGWFonts.h"
#include "CGWImageSrcManager.h"
#include "CGWUISystem.h"

#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"

#include <ZivA_CNFont.h>

#include <algorithm>
#include <string>

namespace {

// Each side's parts are numbered left, centre, right without a gap, because OnDraw adds 0 to 2 to
// the side's first number.
constexpr CGWSkinPartName kParts[] = {{"GW_IMG_BTLSKILL_PLY_L", 4000}, {"GW_IMG_BTLSKILL_PLY_C", 4001},
                                      {"GW_IMG_BTLSKILL_PLY_R", 4002}, {"GW_IMG_BTLSKILL_ENE_L", 4003},
                                      {"GW_IMG_BTLSKILL_ENE_C", 4004}, {"GW_IMG_BTLSKILL_ENE_R", 4005},
                                      {"dummy", CGWSkinPartName::kEnd}};
constexpr char16_t kPlaceholder[] = u"スキル名";
constexpr int kCapWidth = 80, kMinCentre = 30, kTextAllowance = 96, kTop = 5, kBottom = 53;

}  // namespace

// The text must not be null, since its length is taken directly; SetSkillName replaces null
// beforehand. Without the font the size is 0 by 0.
SIZE CGWSkillNameFrame::MeasureText(const char16_t* text) {
  SIZE size{0, 0};
  if (qvk::CNFont* font = GWFontOf(kFont)) {
    int w = 0, h = 0;
    font->GetTextExtentW(text, int(std::char_traits<char16_t>::length(text)), 0, &w, &h);
    size = SIZE{w, h};
  }
  return size;
}

int CGWSkillNameFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetFontID(kFont);
  m_dwBkColor = 0x000000FF;
  const SIZE size = MeasureText(kPlaceholder);
  if (!m_Name.Create(GetUISystem(), kPlaceholder, 0, 0, size.cx, size.cy, 0x10000024, 0x100, this,
                     this, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_Name.SetFontID(kFont);
  m_Name.SetTextColor(0xFFFFFFFF);
  LoadSkinImages("ui\\btlskillname.bcv", kParts, &m_Skin);
  return GW_RESULT_HANDLED;
}

void CGWSkillNameFrame::SetSkillName(const char16_t* text, uint8_t side) {
  if (text == nullptr) text = u"";
  const SIZE size = MeasureText(text);
  RECT client;
  GetClientRect(&client);
  if (m_Name.IsCreated()) {
    // Centres the name: a 120 pixel text in a 400 pixel client starts at x = 140.
    m_Name.SetWindowPos((client.right - client.left - size.cx) / 2, 0, size.cx, size.cy, 0);
    m_Name.SetText(text);
  }
  m_nTextWidth = size.cx;
  m_bySide = side;
}

// Reads the view's origin afresh, so it must run again after the view moves or SetOffset changes
// the offset.
void CGWSkillNameFrame::UpdatePosition() {
  const CGameContextCl* context = GetGameContext();
  if (context == nullptr || context->m_pMyCharaData == nullptr) return;
  const CMyCharaDataCl& own = *context->m_pMyCharaData;
  SetWindowPos(own.m_nViewX + m_nOffsetX, own.m_nViewY + m_nOffsetY, 0, 0, GW_SWP_NOSIZE);
}

// The end caps carry 96 pixels of the text, and the centre stretches for the rest. For a window
// from 0 to 400 and a text of 201, the centre is 105, made even as 106. It then spans 147 to 253,
// with the caps at 67 to 147 and 253 to 333. Short texts keep a centre of 30. An even width lets
// both halves match exactly.
void CGWSkillNameFrame::RibbonRects(const RECT& window, int textWidth, RECT out[3]) {
  int w = std::max(textWidth - kTextAllowance, kMinCentre);
  w += w & 1;
  const int x0 = (window.left + window.right) / 2 - w / 2;
  const int top = window.top + kTop, bottom = window.top + kBottom;
  out[0] = RECT{x0 - kCapWidth, top, x0, bottom};
  out[1] = RECT{x0, top, x0 + w, bottom};
  out[2] = RECT{x0 + w, top, x0 + w + kCapWidth, bottom};
}

int CGWSkillNameFrame::OnDraw(CGWDrawContext* ctx, uint32_t) {
  CGWImageSrcManager* images = GetImageSrc();
  if (ctx == nullptr || images == nullptr) return GW_RESULT_HANDLED;
  RECT window;
  GetWindowRect(&window);
  RECT parts[3];
  RibbonRects(window, m_nTextWidth, parts);
  const uint32_t first = m_bySide != 0 ? kPlayerLeft : kEnemyLeft;
  for (uint32_t i = 0; i < 3; ++i) images->DrawImage(ctx, first + i, &parts[i], nullptr);
  return GW_RESULT_HANDLED;
}
