/*
 * Builds a small frame with two text lines and a release button, and turns a press of that button
 * into a release request. OnCreate lays the controls out with sample texts; SetCarryTexts then
 * puts in the real partner and role and refits both lines. A click reaches OnCommand, which sends
 * the release if a carry is still active and hides the frame.
 */
#include "CGWCarryFrame.h"

#include "CCarryRequestCl.h"
#include "CGWFonts.h"
#include "CGWUISystem.h"
#include "FormatWString.h"
#include "GsRecvCommon.h"
#include "CGameContextCl.h"

#include <ZivA_CNFont.h>

namespace {

constexpr uint32_t kFont = 7;
constexpr uint32_t kBackColour = 0x800000FF;
constexpr uint32_t kTextColour = 0xFF50463C;
constexpr int kStandardHeightMetric = 21;
constexpr const char16_t* kSampleName = u"○○○さん";
constexpr const char16_t* kCarrying = u"をおんぶしています。";
constexpr const char16_t* kCarried = u"におんぶされています。";
constexpr const char16_t* kReleaseCaption = u"おんぶ解除";
constexpr uint32_t kLineStyle = GWS_MOUSETRANSPARENT | GWS_VISIBLE | GWS_CHILD;

SIZE Extent(const char16_t* pszText) {
  SIZE size{0, 0};
  int w = 0, h = 0;
  if (qvk::CNFont* pFont = GWFontOf(kFont)) pFont->GetTextExtentW(pszText, -1, 0, &w, &h);
  size.cx = w;
  size.cy = h;
  return size;
}

// The line sized to its text in the frame's font.
void FitLine(CGWStaticText& line, const char16_t* pszText) {
  const SIZE size = Extent(pszText);
  line.SetText(pszText);
  // NOMOVE keeps the position MakeLine chose, so the two zeros are not used and only the size
  // changes.
  line.SetWindowPos(0, 0, size.cx, size.cy, GW_SWP_NOMOVE | GW_SWP_NOKEEPONSCREEN);
}

bool MakeLine(CGWStaticText& line, CGWCarryFrame* pFrame, const char16_t* pszText, int y) {
  const SIZE size = Extent(pszText);
  line.SetFontID(kFont);
  if (!line.Create(pFrame->GetUISystem(), pszText, 8, y, size.cx, size.cy, kLineStyle, GWS_EX_ST_LEFT, pFrame,
                   pFrame, 0, 0, 0))
    return false;
  line.SetTextColor(kTextColour);
  return true;
}

}  // namespace

void CGWCarryFrame::SetCarryTexts(const char16_t* pszPartner, int nRole) {
  // Texts given before OnCreate has made both lines are dropped, not stored for later, so creation
  // has to come first.
  if (!m_Partner.IsCreated() || !m_Role.IsCreated()) return;
  FitLine(m_Partner, FormatWString(u"%sさん", pszPartner != nullptr ? pszPartner : u"").c_str());
  FitLine(m_Role, nRole == kRoleCarrier ? kCarrying : kCarried);
}

int CGWCarryFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kBackColour);
  SetFontID(kFont);
  RECT client;
  GetClientRect(&client);
  const int h = Extent(kSampleName).cy;
  if (!MakeLine(m_Partner, this, kSampleName, 0) || !MakeLine(m_Role, this, kCarried, h + 2)) return GW_RESULT_FAIL;
  m_Release.SetFontID(kFont);
  // Sixteen pixels wider than the caption, then centred: a 60 pixel caption in a 200 pixel client
  // area gives w = 76 and x = 62.
  const int w = Extent(kReleaseCaption).cx + 16;
  const int x = (client.right - client.left - w) / 2;
  if (!m_Release.Create(GetUISystem(), kReleaseCaption, x, 2 * h + 8, w, Metric(kStandardHeightMetric),
                        GWS_CHILD | GWS_VISIBLE, 0, this, this, kReleaseButton, 0, 0))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWCarryFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code != GWBN_CLICKED || a != kReleaseButton) return CGWBaseFrame::OnCommand(code, a, b, c, sender);
  const CGameContextCl* pGame = GsGame();
  // The request goes out only while the own carry is active; the hiding follows either way, so a
  // late click still closes the frame.
  if (pGame != nullptr && pGame->m_pCarryRequest != nullptr && IsOwnCarryActive()) SendCarryRelease();
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound0();
  ShowWindow(GW_SW_HIDE);
  return GW_RESULT_HANDLED;
}

int CGWCarryFrame::HitTest(POINT) {
  return GW_HT_CAPTION;
}
