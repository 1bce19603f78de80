// The player menu that the server's answer to an actor check opens, and the
// pick menu of the actors under the pointer.
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGWMenu.h"
#include "CGWPopupMenu.h"
#include "CGWCharaInfo.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "MsgText.h"
#include "NetRequestSenders.h"
#include "Social/CPartyManagerCl.h"

#include <string>

namespace {

// This flag goes on each entry of both menus; the pick menu adds GWMF_CHECKED to it for the
// player's own actor.
constexpr uint32_t kPickItemFlags = 0x400;
// Tested against m_dwServerFlags in the pick menu only; an actor with this bit gets no entry there
// but still uses up an index.
constexpr uint32_t kActorHiddenBit = 0x8;
// Names are cut to this many char16_t units, so a character stored as a surrogate pair counts as
// two.
constexpr size_t kPickNameChars = 32;

RECT PlayArea(const CMyCharaDataCl& own) {
  return RECT{own.m_nViewX, own.m_nViewY, own.m_nViewX + own.m_nViewWidth, own.m_nViewY + own.m_nViewHeight};
}

// The halves are integer divisions: an area from 0 to 801 gives 400.
POINT AreaCentre(const CMyCharaDataCl& own) {
  const RECT area = PlayArea(own);
  return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

// Where a menu about an actor opens: beside its screen point in the play
// area, else at the area's centre.
POINT MenuPointFor(const CActorCl& actor, const CMyCharaDataCl& own, const CFloorCl* pFloor) {
  // World position becomes screen position by removing the scroll, scaling by the zoom and adding
  // the view's origin. With world x 500, scroll 400, zoom 1.5 and origin 10, x is 100 * 1.5 + 10 =
  // 160 and the menu opens at 176.
  const RECT area = PlayArea(own);
  if (pFloor != nullptr) {
    const t_FieldView& view = pFloor->m_DrawCtx.m_FieldView;
    const auto x = static_cast<LONG>((actor.m_fWorldX - view.m_fScrollX) * view.m_fZoom) + view.m_nOriginX;
    const auto y = static_cast<LONG>((actor.m_fWorldY - view.m_fScrollY) * view.m_fZoom) + view.m_nOriginY;
    // The range test takes the actor's own point, before the offset of 16 right and 64 up, and
    // leaves out the right and bottom edges. An actor outside the area falls through to the
    // centre.
    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) return POINT{x + 16, y - 64};
  }
  return AreaCentre(own);
}

}  // namespace

namespace {

// The player menu: command, the mask bit that allows it, whether it runs at
// once when its bit alone is allowed, its text and the player action it
// sends (0: another command).
struct ActorMenuRow {
  uint32_t dwCommand;
  uint32_t dwMask;
  bool bDirect;
  uint32_t dwMessage;
  uint32_t dwAction;
};
// The order here is the order of the entries on screen. Rows with action 0 need their own branch
// in ExecActorMenuCommand, which finds them by command number; a new row of that kind does nothing
// until a branch is added.
constexpr ActorMenuRow kActorMenu[] = {
    {20001, 0x1, true, 7300, 1},       {20002, 0x2, true, 7301, 2},      {20003, 0x4, true, 7302, 3},
    {20009, 0x800, true, 7303, 5},     {20004, 0x40, false, 7304, 0},    {20005, 0x8, false, 7305, 0},
    {20006, 0x20, false, 7306, 4},     {20007, 0x80, false, 7307, 6},    {20008, 0x100, false, 7308, 7},
    {20010, 0x1000, false, 7310, 8},   {20011, 0x2000, false, 7311, 0},  {20012, 0x4000, false, 7312, 0},
    {20014, 0x10000, false, 7314, 10}, {20016, 0x20000, true, 7316, 11}, {20015, 0x40000, false, 7315, 12},
    {20017, 0x80000, false, 7317, 13},
};
constexpr uint32_t kActorMenuCancelText = 7313;
constexpr uint32_t kCommandWhisper = 20004;
constexpr uint32_t kCommandPartyInvite = 20005;
constexpr uint32_t kChatModeWhisper = 4;
constexpr uint32_t kCommandFriendAdd = 20011;
constexpr uint32_t kCommandCharaInfo = 20012;
// The player action that leaves the walk flags as they are.
constexpr uint32_t kActionKeepsWalk = 8;
// The list a player registered from the menu goes to: list 1, the refusal list.
constexpr uint32_t kRegisterList = 1;

// Returns a pointer into the constant table, or null for a command that has no row.
const ActorMenuRow* FindActorMenuRow(uint32_t dwCommand) {
  for (const ActorMenuRow& row : kActorMenu)
    if (row.dwCommand == dwCommand) return &row;
  return nullptr;
}

// A player-menu command ends the mouse walk that led to it.
void ClearWalkFlags(CMyCharaDataCl* pData) {
  if (pData == nullptr) return;
  pData->m_dwWalkClick = 0;
  pData->m_byWalkHeld = 0;
}

}  // namespace

// Walks the table once and either runs a single direct command or collects the allowed rows into a
// menu. Mask 0x1 alone runs 20001 at once, mask 0x3 shows two entries, and mask 0x40 alone still
// shows a menu because its row is not direct.
void CGWUIManager::OpenActorMenu(uint64_t qwId, uint32_t dwMask, uint32_t dwValue) {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pActorManager == nullptr || pContext->m_pUISystem == nullptr ||
      pContext->m_pMyCharaData == nullptr || dwMask == 0)
    return;
  const CActorCl* pOwn = pContext->m_pActorManager->GetOwnActor();
  // No menu opens while the own actor carries a battle id.
  if (pOwn == nullptr || pOwn->m_qwBattleId != 0) return;
  // Both values must be stored before the loop, because a direct command reads them inside
  // ExecActorMenuCommand, and CloseActorMenu later compares the id.
  m_uMenuActorId = qwId;
  m_uMenuActorValue = dwValue;
  CGWUISystem& ui = *pContext->m_pUISystem;
  CGWMenu menu;
  if (!menu.Create(&ui)) return;
  const CActorCl* pActor = pContext->m_pActorManager->Find(qwId);
  for (const ActorMenuRow& row : kActorMenu) {
    if ((dwMask & row.dwMask) == 0) continue;
    // The whole mask is compared, so one extra bit, even one without a row, turns the direct
    // command into a menu entry.
    if (row.bDirect && dwMask == row.dwMask) {
      ExecActorMenuCommand(row.dwCommand);
      return;
    }
    const std::u16string text = GetMsgText(row.dwMessage);
    if (!text.empty()) menu.AppendItem(kPickItemFlags, row.dwCommand, text.c_str(), 0, 0, nullptr);
  }
  // Added after the loop whatever the rows gave, so a mask with no matching row still yields a
  // menu with this one entry.
  menu.AppendItem(kPickItemFlags, kActorMenuCancel, GetMsgText(kActorMenuCancelText).c_str(), 0, 0, nullptr);
  const CMyCharaDataCl& own = *pContext->m_pMyCharaData;
  const CFloorCl* pFloor = pContext->m_pFloorManager != nullptr
                               ? pContext->m_pFloorManager->FindFloor(pOwn->m_dwFloorId)
                               : nullptr;
  // The actor may be unknown to the manager; the menu then opens at the centre instead of being
  // dropped.
  const POINT at = pActor != nullptr ? MenuPointFor(*pActor, own, pFloor) : AreaCentre(own);
  CGWPopupMenu* pPopup = ui.CreateContextPopup();
  if (pPopup != nullptr) ui.TrackPopupMenu(pPopup, &menu, 5, at.x, at.y, 0, ui.GetDesktop());
}

// Carries out one command for the remembered actor. Rows with an action number go out as a player
// action; the others are told apart by their command.
void CGWUIManager::ExecActorMenuCommand(uint32_t dwCommand) {
  CGameContextCl* pContext = GetGameContext();
  if (m_uMenuActorId == 0 || pContext == nullptr || pContext->m_pActorManager == nullptr) return;
  const uint64_t qwId = m_uMenuActorId;
  // Cleared before anything is sent, so one opened menu yields at most one command and a later
  // CloseActorMenu for this actor finds nothing to close.
  m_uMenuActorId = 0;
  const CActorCl* pActor = pContext->m_pActorManager->Find(qwId);
  const ActorMenuRow* pRow = FindActorMenuRow(dwCommand);
  // The actor is looked up again by id because it may have left while the menu was open. In that
  // case, or for a command without a row, the menu is used up and nothing is sent.
  if (pContext->m_pActorManager->GetOwnActor() == nullptr || pActor == nullptr || pRow == nullptr) return;
  if (pRow->dwAction != 0) {
    NetSendPlayerAction(qwId, pRow->dwAction, m_uMenuActorValue, 0);
    if (pRow->dwAction != kActionKeepsWalk) ClearWalkFlags(pContext->m_pMyCharaData);
  } else if (dwCommand == kCommandPartyInvite) {
    CPartyManagerCl* pParty = pContext->m_pParty;
    // The invitation goes out only when CheckInvite returns 0, but the walk flags are cleared
    // either way.
    if (pParty != nullptr && pParty->CheckInvite() == 0) pParty->SendInvite(qwId);
    ClearWalkFlags(pContext->m_pMyCharaData);
  } else if (dwCommand == kCommandWhisper) {
    AddChatMessage(pActor->GetNameString().substr(0, kPickNameChars).c_str(), 0, kChatModeWhisper, true);
  } else if (dwCommand == kCommandFriendAdd) {
    NetSendFriendAdd(kRegisterList, pActor->GetNameString(), qwId);
  } else if (dwCommand == kCommandCharaInfo) {
    if (CGWCharaInfo* pInfo = GetCharaInfoFrm()) pInfo->SetCharacter(qwId, true);
  }
}

// Needs at least two actors, and the pointers in the list must not be null, since they are
// dereferenced unchecked. Ids rather than pointers are kept for the later choice, so an actor that
// disappears meanwhile is simply not found.
void CGWUIManager::OpenActorPickMenu(const std::vector<CActorCl*>& actors) {
  const CGameContextCl* pContext = GetGameContext();
  if (actors.size() < 2 || pContext == nullptr || pContext->m_pActorManager == nullptr ||
      pContext->m_pUISystem == nullptr || pContext->m_pMyCharaData == nullptr)
    return;
  const CActorCl* pOwn = pContext->m_pActorManager->GetOwnActor();
  CGWUISystem& ui = *pContext->m_pUISystem;
  CGWMenu menu;
  if (pOwn == nullptr || !menu.Create(&ui)) return;
  const CFloorCl* pFloor = pContext->m_pFloorManager != nullptr
                               ? pContext->m_pFloorManager->FindFloor(pOwn->m_dwFloorId)
                               : nullptr;
  m_PickIds.clear();
  POINT at{};
  for (size_t i = 0; i < actors.size() && kPickFirst + i < kPickEnd; ++i) {
    const CActorCl& actor = *actors[i];
    // Stored before the skips below so that index and command stay in step. If the second of three
    // actors is hidden, the third still gets kPickFirst + 2 and m_PickIds[2] is its id.
    m_PickIds.push_back(actor.m_qwUid);
    // The first actor places the menu even when it is hidden or nameless and gets no entry.
    if (i == 0) at = MenuPointFor(actor, *pContext->m_pMyCharaData, pFloor);
    if ((actor.m_dwServerFlags & kActorHiddenBit) != 0) continue;
    const std::u16string name = actor.GetNameString().substr(0, kPickNameChars);
    if (name.empty()) continue;
    const uint32_t dwFlags = kPickItemFlags | (&actor == pOwn ? GWMF_CHECKED : 0);
    // The 64-bit id travels as its low and high halves: 0x100000002 is passed as 2 and 1.
    menu.AppendItem(dwFlags, kPickFirst + static_cast<uint32_t>(i), name.c_str(),
                    static_cast<uint32_t>(actor.m_qwUid), static_cast<uint32_t>(actor.m_qwUid >> 32),
                    nullptr);
  }
  CGWPopupMenu* pPopup = ui.CreateContextPopup();
  if (pPopup != nullptr) ui.TrackPopupMenu(pPopup, &menu, 5, at.x, at.y, 0, ui.GetDesktop());
}

void CGWUIManager::OnActorPickCommand(uint32_t dwCommand) {
  // The lower bound must be tested first, because the unsigned subtraction would wrap for smaller
  // commands.
  if (dwCommand < kPickFirst || dwCommand - kPickFirst >= m_PickIds.size()) return;
  OnActorPicked(m_PickIds[dwCommand - kPickFirst]);
}

// Another actor becomes the target through a request to the server; picking oneself sends an actor
// check with the own cell instead.
void CGWUIManager::OnActorPicked(uint64_t qwId) {
  CGameContextCl* pContext = GetGameContext();
  if (qwId == 0 || pContext == nullptr || pContext->m_pActorManager == nullptr) return;
  const CActorCl* pOwn = pContext->m_pActorManager->GetOwnActor();
  const CActorCl* pActor = pContext->m_pActorManager->Find(qwId);
  if (pOwn == nullptr || pActor == nullptr) return;
  if (pActor != pOwn) {
    NetSendTarget(0, qwId, u"");
    return;
  }
  CMyCharaDataCl* pData = pContext->m_pMyCharaData;
  // A check on oneself is not sent while m_MoveReq still holds a pointer.
  if (pData == nullptr || pData->m_MoveReq.GetPtr() != nullptr) return;
  const uint32_t adwCell[2] = {static_cast<uint32_t>(pActor->m_nCellX),
                               static_cast<uint32_t>(pActor->m_nCellY)};
  NetSendActorCheckReq(qwId, adwCell, &pData->m_ActorCheckReq, 0, 0, 0);
}

void CGWUIManager::CloseActorMenu(uint64_t qwId) {
  // Acts only if the menu still belongs to this actor, so the menu of another actor stays open.
  if (qwId == 0 || qwId != m_uMenuActorId) return;
  m_uMenuActorId = 0;
  const CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pUISystem != nullptr) pContext->m_pUISystem->ClosePopupMenu();
}
