/*
 * Puts three buttons in the window, sends a logout request for the first two and the window's own
 * close message for the third. OnCreate numbers the buttons from kToTitle upwards, and OnCommand
 * tells them apart by that number in a. OnUpdate watches the own actor for a battle id.
 */
#include "CGWLogout.h"

#include "CGWUISystem.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "NetRequestSenders.h"

namespace {

// In the order of kToTitle, kQuit and kCancel, since OnCreate pairs caption i with command 221 +
// i.
constexpr const char16_t* kCaptions[] = {u"タイトル画面へ戻る", u"ゲームを終了する", u"キャンセル"};
constexpr int kMargin = 4, kButtonHeight = 24, kRowStep = 26;
constexpr uint32_t kCloseMessage = 2;
constexpr uint32_t kLogoutToTitle = 0, kLogoutQuit = 1;

const CActorCl* OwnActor() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr && context->m_pActorManager != nullptr ? context->m_pActorManager->GetOwnActor()
                                                                   : nullptr;
}

}  // namespace

int CGWLogout::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  for (int i = 0; i < 3; ++i) {
    if (!m_Buttons[i].Create(GetUISystem(), u"button", kMargin, kMargin + kRowStep * i,
                             client.right - client.left - 2 * kMargin, kButtonHeight, 0x24, 0, this, this,
                             kToTitle + uint32_t(i), 0, 0))
      return GW_RESULT_FAIL;
    m_Buttons[i].SetText(kCaptions[i]);
  }
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

int CGWLogout::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CGWUISystem* ui = GetUISystem();
  if (code == GWBN_CLICKED && ui != nullptr) {
    if (a == kToTitle || a == kQuit) {
      ui->PlayUISound0();
      NetSendLogoutReq(a == kToTitle ? kLogoutToTitle : kLogoutQuit);
    } else if (a == kCancel) {
      ui->PlayUISound7();
      SendMessage(this, kCloseMessage, 0, 0, 0);
    }
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// Sends the close message on each update for as long as the battle id is not 0; without an own
// actor nothing is sent.
int CGWLogout::OnUpdate() {
  const CActorCl* own = OwnActor();
  if (own != nullptr && own->m_qwBattleId != 0) SendMessage(this, kCloseMessage, 0, 0, 0);
  return CGWLayoutFrame::OnUpdate();
}
