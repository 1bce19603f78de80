/*
 * Centres one button, sized to its caption, in a small bar. Clicking it asks for the follow to end
 * and hides the bar.
 */
#include "CGWFollowFrame.h"

#include "CActorCl.h"
#include "CGWFonts.h"
#include "CGWSideSizingHit.h"
#include "CGWUISystem.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"

#include <ZivA_CNFont.h>

namespace {

constexpr const char16_t* kCaption = u"追従解除";
constexpr uint32_t kFont = 7;
constexpr uint32_t kBackColour = 0x800000FF;
constexpr int32_t kFollowing = 1;

}  // namespace

int CGWFollowFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kBackColour);
  RECT client;
  GetClientRect(&client);
  int nTextW = 0;
  // Without the font nTextW stays 0, and the button is then just its 16 pixels of margin wide.
  if (qvk::CNFont* pFont = GWFontOf(kFont)) pFont->GetTextExtentW(kCaption, -1, 0, &nTextW, nullptr);
  // Set before GetFontHeight is called, so that the height belongs to this font.
  m_End.SetFontID(kFont);
  const int w = nTextW + 16;
  const int h = m_End.GetFontHeight();
  // With a client 100 wide and a text of 48, w is 64 and x is 18.
  const int x = (client.right - client.left - w) / 2, y = (client.bottom - client.top - h) / 2;
  if (!m_End.Create(GetUISystem(), kCaption, x, y, w, h, GWS_CHILD | GWS_VISIBLE, 0, this, this, kEndButton, 0, 0))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWFollowFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code != GWBN_CLICKED || a != kEndButton) return CGWBaseFrame::OnCommand(code, a, b, c, sender);
  const CActorCl* pOwn = GsOwnActor();
  // Sent only while really following; the bar closes either way, without waiting for an answer.
  if (pOwn != nullptr && pOwn->m_nFollowState == kFollowing) NetSendFollowReq(0, true);
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound0();
  ShowWindow(GW_SW_HIDE);
  return GW_RESULT_HANDLED;
}

int CGWFollowFrame::HitTest(POINT screen) {
  return SideSizingHit(HitTestPoint(&screen));
}
