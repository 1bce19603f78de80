/*
 * Builds a column of texts, countdown, dividing lines and button, then keeps it current from the
 * own character data. OnDraw reads the start and length anew and rewrites the countdown, so the
 * frame needs no timer of its own. A click on the button arrives in OnCommand, which checks the
 * same two values, sets the sent flag beside them and hides the frame. Without character data the
 * countdown reads 00:00 and a click goes to the base class.
 */
#include "CGWReturnHomeFrame.h"

#include "CGWFonts.h"
#include "CGWMetrics.h"
#include "CGWUISystem.h"

#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "MsgText.h"
#include "NetRequestSenders.h"

#include <ZivA_CNFont.h>
#include <win32.h>

#include <cstdio>

namespace {

constexpr uint32_t kBackColour = 0x800000FF;
constexpr uint32_t kTextFont = 7, kCountFont = 34;
constexpr uint32_t kTextColour = 0xFF50463C, kCountColour = 0xFFFF0000;
constexpr uint32_t kUpperText = 5600, kLowerText = 5601, kButtonText = 5602;
constexpr uint32_t kUpperId = 100, kCountId = 101;
constexpr uint32_t kChildStyle = 0x24;
constexpr uint32_t kLowerExStyle = 0x100;
constexpr uint32_t kDescendants = 11;
constexpr int kButtonHeightMetric = 47;

// Without the font the size is 0 by 0, so the layout in OnCreate closes up instead of failing.
SIZE Extent(uint32_t font, const std::u16string& text) {
  int w = 0, h = 0;
  if (qvk::CNFont* f = GWFontOf(font)) f->GetTextExtentW(text.c_str(), -1, 0, &w, &h);
  return SIZE{w, h};
}

CMyCharaDataCl* OwnData() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pMyCharaData : nullptr;
}

}  // namespace

// The window goes while the member controls still exist; they are destroyed only after this body.
CGWReturnHomeFrame::~CGWReturnHomeFrame() {
  if (IsCreated()) DestroyWindow();
}

int CGWReturnHomeFrame::OnCreate(const CGWCreateParams* params) {
  const int base = CGWBaseFrame::OnCreate(params);
  if (base == GW_RESULT_FAIL) return base;
  SetBkColor(kBackColour);
  SetFontID(kTextFont);
  CGWUISystem* ui = GetUISystem();
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left;
  const std::u16string upper = GetMsgText(kUpperText), lower = GetMsgText(kLowerText),
                       button = GetMsgText(kButtonText);
  const int h1 = Extent(kTextFont, upper).cy, h2 = Extent(kTextFont, lower).cy;
  const int h34 = Extent(kCountFont, u"0").cy;
  // Each top follows from the heights above it: with h1 = 16, h34 = 20 and h2 = 16 the countdown
  // starts at 28, the lines lie at 52 and 109 and the button at 114. A child that cannot be
  // created ends the layout, yet the frame keeps the base result, so m_Return may not exist later.
  if (!m_Texts[0].Create(ui, upper.c_str(), 0, 8, w, h1, kChildStyle, 0, this, this, kUpperId, 0, 0)) return base;
  m_Texts[0].SetFontID(kTextFont);
  m_Texts[0].SetTextColor(kTextColour);
  if (!m_Texts[1].Create(ui, u"", 0, h1 + 12, w, h34, kChildStyle, 0, this, this, kCountId, 0, 0)) return base;
  m_Texts[1].SetFontID(kCountFont);
  const int sep1 = h1 + 16 + h34;
  if (!m_Borders[0].Create(ui, nullptr, 0, sep1, w, 1, kChildStyle, 0, this, this, 0, 0, 0)) return base;
  const int lowerY = sep1 + 5;
  if (!m_Texts[2].Create(ui, lower.c_str(), 0, lowerY, w, 3 * h2, kChildStyle, kLowerExStyle, this, this, 0, 0, 0))
    return base;
  m_Texts[2].SetFontID(kTextFont);
  m_Texts[2].SetTextColor(kTextColour);
  const int sep2 = lowerY + 3 * h2 + 4;
  if (!m_Borders[1].Create(ui, nullptr, 0, sep2, w, 1, kChildStyle, 0, this, this, 0, 0, 0)) return base;
  const int bw = Extent(kTextFont, button).cx + 16;
  const int bh = ui != nullptr ? ui->GetMetric(kButtonHeightMetric) : 24;
  if (!m_Return.Create(ui, button.c_str(), (w - bw) / 2, sep2 + 5, bw, bh, kChildStyle, 0, this, this,
                       kReturnButtonId, 0, 0))
    return base;
  m_Return.SetFontID(kTextFont);
  return base;
}

std::u16string CGWReturnHomeFrame::CountdownText(uint32_t dwStart, uint32_t dwDuration, uint32_t dwNow) {
  const uint32_t elapsed = dwNow - dwStart;
  // Whole seconds, rounded down: 90000 ms with 25500 gone leaves 64500, shown as 01:04. The test
  // against the duration comes first because the unsigned subtraction would wrap once the time has
  // run out.
  const uint32_t s = dwDuration != 0 && elapsed < dwDuration ? (dwDuration - elapsed) / 1000 : 0;
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u", s / 60 % 60, s % 60);
  std::u16string out;
  for (const char* p = text; *p != '\0'; ++p) out += char16_t(*p);
  return out;
}

int CGWReturnHomeFrame::OnDraw(CGWDrawContext*, uint32_t) {
  const CMyCharaDataCl* own = OwnData();
  const std::u16string text = own != nullptr ? CountdownText(own->m_adwReturnHome[0], own->m_adwReturnHome[1],
                                                             timeGetTime())
                                             : CountdownText(0, 0, 0);
  m_Texts[1].SetTextAndColor(text.c_str(), kCountColour);
  return GW_RESULT_HANDLED;
}

int CGWReturnHomeFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CMyCharaDataCl* own = OwnData();
  if (code != GWBN_CLICKED || a != kReturnButtonId || own == nullptr || own->m_adwReturnHome[1] == 0)
    return CGWBaseFrame::OnCommand(code, a, b, c, sender);
  const bool bRunning = timeGetTime() - own->m_adwReturnHome[0] < own->m_adwReturnHome[1];
  // The flag goes up before the request, so a second click sends nothing. A click after the time
  // ran out or after sending still plays the sound and hides the frame.
  if (bRunning && own->m_byReturnHome == 0) {
    own->m_byReturnHome = 1;
    NetSendReturnHome();
  }
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound0();
  ShowWindow(GW_SW_HIDE);
  return GW_RESULT_HANDLED;
}

int CGWReturnHomeFrame::EnableButton(bool bEnable) {
  if (!IsCreated() || !m_Return.IsCreated()) return 1;
  const bool bEnabled = (m_Return.GetStyle() & GWS_DISABLED) == 0;
  const bool bShown = (m_Return.GetStyle() & GWS_VISIBLE) != 0;
  if (!bEnable && (!bEnabled || !bShown)) return 1;
  if (bEnable && bEnabled && bShown) return 0;
  // Only a shown, enabled button gets here for a disable, and the cancel and the message go out
  // before its state changes.
  if (!bEnable) {
    m_Return.OnCancelMode();
    m_Return.SendMessage(GWRouteTarget(GW_ROUTE_DESCENDANTS), kDescendants, 0, 0, 0);
  }
  return m_Return.OnEnable(bEnable) ? 1 : 0;
}
