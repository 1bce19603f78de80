#include "CGWChatFaceOne.h"

#include "CActorCl.h"
#include "CGWMenu.h"
#include "CGWRenderSet.h"
#include "CGWUISystem.h"
#include "Chat/CChatRoomManagerCl.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"

#include <win32.h>

namespace {

constexpr uint32_t kMenuChoice = 6;
constexpr uint32_t kPlayerActionTrade = 4, kPlayerActionFriend = 8;
constexpr uint32_t kFrameColor = 0xFFFFFFFF, kSpeakColor = 0xFFFFD040, kNameColor = 0xFFFFFFFF;
constexpr uint32_t kFillColor = 0x80000000;

struct t_MenuRow {
  uint32_t id;
  const char16_t* text;
};

}  // namespace

CGWChatFaceOne::~CGWChatFaceOne() = default;

int CGWChatFaceOne::OnCreate(const CGWCreateParams* params) {
  const int r = CGWBase::OnCreate(params);
  if (GetUISystem() != nullptr) GetUISystem()->AddUpdateWindow(this);
  m_nChangedAt = -1;
  return r;
}

void CGWChatFaceOne::SetFace(const std::u16string& name, uint64_t qwMember, uint32_t dwExpression) {
  m_Name = name;
  m_qwMember = qwMember;
  SetExpression(dwExpression);
}

void CGWChatFaceOne::SetExpression(uint32_t dwExpression) {
  if (dwExpression != kPlain) m_nChangedAt = timeGetTime();
  m_dwExpression = dwExpression;
  m_bSpeaking = false;
}

void CGWChatFaceOne::Speak() { m_bSpeaking = true; }

int CGWChatFaceOne::OnUpdate() {
  if (m_dwExpression != kPlain && m_nChangedAt >= 0 && timeGetTime() - uint32_t(m_nChangedAt) > kHoldMs)
    SetExpression(kPlain);
  return CGWBase::OnUpdate();
}

int CGWChatFaceOne::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (ctx == nullptr || GetUISystem() == nullptr) return CGWBase::OnDraw(ctx, value);
  RECT r = ClientRectScreen();
  CGWRenderSet::FillRect(ctx, &r, kFillColor);
  CGWRenderSet::DrawGradientFrame(ctx, &r, 1, m_bSpeaking ? kSpeakColor : kFrameColor, kFrameColor, kFrameColor,
                                  kFrameColor);
  GetUISystem()->GetRenderSet()->DrawText(ctx, r.left + 4, r.bottom - 18, 0, m_Name.c_str(), kNameColor);
  return GW_RESULT_HANDLED;
}

int CGWChatFaceOne::OnContextMenu(uint32_t, int x, int y) {
  const CActorCl* pOwn = GsOwnActor();
  const CChatRoomManagerCl* pRooms = GetChatRoomManager();
  CGWUISystem* ui = GetUISystem();
  if (pOwn == nullptr || pRooms == nullptr || pRooms->GetRoom() == nullptr || ui == nullptr) return GW_RESULT_FAIL;
  if (m_qwMember == pOwn->m_qwUid) return GW_RESULT_HANDLED;
  CGWMenu menu;
  if (!menu.Create(ui)) return GW_RESULT_HANDLED;
  const t_MenuRow rows[] = {{kMenuTrade, u"トレード"}, {kMenuFriend, u"フレンド登録"}};
  for (const t_MenuRow& row : rows) menu.AppendItem(0, row.id, row.text, 0, 0, nullptr);
  if (pRooms->GetRoom()->m_qwOwner == pOwn->m_qwUid)
    menu.AppendItem(0, kMenuOwner, u"ルーム設定権限の移動", 0, 0, nullptr);
  menu.AppendItem(0, 0, u"キャンセル", 0, 0, nullptr);
  if (CGWPopupMenu* pPopup = ui->CreateContextPopup()) ui->TrackPopupMenu(pPopup, &menu, 5, x, y, 0, this);
  return GW_RESULT_HANDLED;
}

void CGWChatFaceOne::RunMenu(uint32_t dwChoice) {
  switch (dwChoice) {
    case kMenuTrade:
      NetSendPlayerAction(m_qwMember, kPlayerActionTrade, 0, 0);
      return;
    case kMenuFriend:
      NetSendPlayerAction(m_qwMember, kPlayerActionFriend, 0, 0);
      return;
    case kMenuOwner:
      if (CChatRoomManagerCl* pRooms = GetChatRoomManager(); pRooms != nullptr && pRooms->GetRoom() != nullptr)
        pRooms->PassAuthority(pRooms->GetRoom()->m_dwId, m_qwMember);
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
