/*
 * Shows one chat room member's face as a window and offers a menu of actions on that member.
 * CGWBase supplies the window side, CFaceChatOne the portrait, the speaker and the expression.
 * OnCreate registers the window for updates, and OnUpdate uses them to end an expression that has
 * been held long enough. OnContextMenu builds the menu; the choice comes back through OnCommand,
 * and RunMenu carries it out.
 */
#include "CGWChatFaceOne.h"

#include "CActorCl.h"
#include "CGWCharaInfo.h"
#include "CGWMenu.h"
#include "CGWRenderSet.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "Chat/CChatRoomManagerCl.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"

#include <win32.h>

namespace {

// A command code, compared with the code argument of OnCommand. It has the same value as
// kMenuOwner, but that one is a menu id and arrives in the argument a.
constexpr uint32_t kMenuChoice = 6;
constexpr uint32_t kPlayerActionTrade = 4, kPlayerActionFriend = 8;
constexpr uint32_t kRefusalList = 1;

struct t_MenuRow {
  uint32_t id;
  const char16_t* text;
};

CGWCharaInfo* CharaInfoFrm() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pUIManager != nullptr ? pContext->m_pUIManager->GetCharaInfoFrm()
                                                                   : nullptr;
}

}  // namespace

CGWChatFaceOne::~CGWChatFaceOne() = default;

int CGWChatFaceOne::OnCreate(const CGWCreateParams* params) {
  const int r = CGWBase::OnCreate(params);
  if (GetUISystem() != nullptr) GetUISystem()->AddUpdateWindow(this);
  m_nChangedAt = -1;
  return r;
}

void CGWChatFaceOne::SetExpression(uint32_t dwExpression) {
  // Setting a non-plain expression restarts the hold, even when it is the one already shown. The
  // 32-bit timer value is kept in a signed 64-bit field, so -1 can stand for "no stamp yet".
  if (dwExpression != kPlain) m_nChangedAt = timeGetTime();
  CFaceChatOne::SetExpression(dwExpression);
}

int CGWChatFaceOne::OnUpdate() {
  // The subtraction is unsigned and 32 bits wide, so it stays right when the timer wraps: a stamp
  // of 0xFFFFFF00 read at 0x100 gives 512 ms. At exactly 10000 ms the expression still holds.
  if (GetExpression() != kPlain && m_nChangedAt >= 0 && timeGetTime() - uint32_t(m_nChangedAt) > kHoldMs)
    SetExpression(kPlain);
  return CGWBase::OnUpdate();
}

int CGWChatFaceOne::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  // An unbuilt portrait is set up again from the values it already holds, and this pass draws only
  // the base window.
  if (!IsBuilt()) {
    SetFace(nullptr, GetSpeaker(), GetKind(), GetExpression());
    return CGWBase::OnDraw(ctx, value);
  }
  const RECT& r = ClientRectScreen();
  Draw(ctx, r.left, r.top);
  return GW_RESULT_HANDLED;
}

int CGWChatFaceOne::OnContextMenu(uint32_t, int x, int y) {
  const CActorCl* pOwn = GsOwnActor();
  const CChatRoomManagerCl* pRooms = GetChatRoomManager();
  CGWUISystem* ui = GetUISystem();
  if (pOwn == nullptr || pRooms == nullptr || pRooms->GetRoom() == nullptr || ui == nullptr) return GW_RESULT_FAIL;
  // The player's own face gets no menu, yet the request counts as handled.
  if (GetSpeaker() == pOwn->m_qwUid) return GW_RESULT_HANDLED;
  CGWMenu menu;
  if (!menu.Create(ui)) return GW_RESULT_HANDLED;
  const t_MenuRow rows[] = {{kMenuTrade, u"トレード"},
                            {kMenuFriend, u"フレンド登録"},
                            {kMenuRefuse, u"拒否リスト登録"},
                            {kMenuInfo, u"他キャラクター情報"}};
  for (const t_MenuRow& row : rows) menu.AppendItem(0, row.id, row.text, 0, 0, nullptr);
  if (pRooms->GetRoom()->m_qwOwner == pOwn->m_qwUid)
    menu.AppendItem(0, kMenuOwner, u"ルーム設定権限の移動", 0, 0, nullptr);
  // Id 0 matches no case in RunMenu, so cancelling does nothing.
  menu.AppendItem(0, 0, u"キャンセル", 0, 0, nullptr);
  if (CGWPopupMenu* pPopup = ui->CreateContextPopup()) ui->TrackPopupMenu(pPopup, &menu, 5, x, y, 0, this);
  return GW_RESULT_HANDLED;
}

void CGWChatFaceOne::RunMenu(uint32_t dwChoice) {
  switch (dwChoice) {
    case kMenuTrade:
      NetSendPlayerAction(GetSpeaker(), kPlayerActionTrade, 0, 0);
      return;
    case kMenuFriend:
      NetSendPlayerAction(GetSpeaker(), kPlayerActionFriend, 0, 0);
      return;
    case kMenuRefuse:
      // This request carries the name as well as the id, so nothing is sent when the actor cannot
      // be found.
      if (const CActorCl* pMember = GsFindActor(GetSpeaker()))
        NetSendFriendAdd(kRefusalList, pMember->GetNameString(), GetSpeaker());
      return;
    case kMenuInfo:
      if (CGWCharaInfo* pInfo = CharaInfoFrm()) pInfo->SetCharacter(GetSpeaker(), true);
      return;
    case kMenuOwner:
      // The room is looked up again because it may be gone since the menu was built.
      if (CChatRoomManagerCl* pRooms = GetChatRoomManager(); pRooms != nullptr && pRooms->GetRoom() != nullptr)
        pRooms->PassAuthority(pRooms->GetRoom()->m_dwId, GetSpeaker());
      return;
    default:
      return;
  }
}

int CGWChatFaceOne::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == kMenuChoice) {
    RunMenu(uint32_t(a));
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
