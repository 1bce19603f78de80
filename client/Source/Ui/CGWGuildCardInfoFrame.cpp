/*
 * Shows one membership card at a time and drives its two buttons. ShowCard copies the item, takes
 * the circle id from it and fills the text at once or asks the guild manager for data; the answer
 * comes back through OnGuildRes, which redraws or closes. A zero m_CardKey means that no card is
 * loaded, and most methods test it first. A card with circle id 0 is blank and can found a circle,
 * while one with an id can issue further cards. The name window and the count input depend on the
 * shown card, so they are closed when it is hidden, replaced or destroyed.
 */
#include "CGWGuildCardInfoFrame.h"

#include "CActorCl.h"
#include "CGWInventoryFrame.h"
#include "CGWNumInputFrame.h"
#include "CGWShopFrame.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "FormatWString.h"
#include "GsRecvCommon.h"
#include "ItemInfoIcon.h"
#include "Social/CGuildManagerCl.h"
#include "Social/GuildTexts.h"

#include <win32.h>

#include <algorithm>
#include <iterator>
#include <new>

namespace {

constexpr int kStandardHeightMetric = 21;
constexpr uint32_t kShown = GWS_CHILD | GWS_VISIBLE;
// Circle data decoded longer ago than this is requested again when its card is shown; the old data
// is displayed meanwhile.
constexpr uint32_t kStaleMs = 5000;
constexpr uint32_t kNameWndStyle = 0x201045A2;
constexpr uint32_t kIconExStyle = 0x20000;
// Answers after which the card stays shown.
constexpr uint32_t kKeptResults[] = {0, 8, 16, 23};
constexpr const char16_t* kRanks[] = {u"一般会員", u"サブリーダー", u"リーダー"};

// The own actor when it has a bag and an equipment map.
CActorCl* OwnWithItems() {
  CActorCl* pOwn = GsOwnActor();
  return pOwn != nullptr && pOwn->m_pItems != nullptr && pOwn->m_pEquipment != nullptr ? pOwn : nullptr;
}

// Dereferences both containers, so the actor has to come from OwnWithItems.
bool Holds(const CActorCl& own, const t_ItemKey& key) {
  return own.m_pItems->FindByKey(key) != nullptr || own.m_pEquipment->FindItem(key) != nullptr;
}

bool ShopShown() {
  CGameContextCl* pGame = GsGame();
  const CGWBase* pShop =
      pGame != nullptr && pGame->m_pUIManager != nullptr ? pGame->m_pUIManager->GetShopFrm() : nullptr;
  return CGWBase::IsCreated(pShop) && pShop->IsWindowVisible(false);
}

}  // namespace

// m_pItem is never null: ResetCard puts a blank record in place of the old one, so UpdateText may
// read the name without a check.
CGWGuildCardInfoFrame::CGWGuildCardInfoFrame() : m_pItem(std::make_unique<CItemRecordCl>()), m_NameWnd(*this) {}

CGWGuildCardInfoFrame::~CGWGuildCardInfoFrame() {
  CloseCountInput();
  // No test for a pending destruction here, unlike CloseNameWnd: the name window is a member and
  // ends with this object.
  if (m_NameWnd.IsCreated()) m_NameWnd.DestroyWindow();
}

int CGWGuildCardInfoFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left;
  const int b = Metric(kStandardHeightMetric);
  // The icon takes over the tooltip hover bit from the frame's own style.
  const uint32_t dwIconStyle = kShown | (GetStyle() & GWS_TOOLTIPHOVER);
  if (!CreateItemInfoIcon(m_Icon, *this, 8, 8, dwIconStyle, kIconExStyle) ||
      !m_Frame.Create(ui, nullptr, 80, 6, w - 82, 68, kShown, 0, this, this, 0, 0, 0) ||
      !m_Text.Create(ui, nullptr, 82, 8, w - 86, 64, kShown, 0, this, this, 0, 0, 0) ||
      !m_Name.Create(ui, u"命名", 8, 80, 64, b, kShown, 0, this, this, kNameId, 0, 0) ||
      !m_Issue.Create(ui, u"発行", 80, 80, 64, b, kShown, 0, this, this, kIssueId, 0, 0))
    return GW_RESULT_FAIL;
  m_Text.SetBackColor(0);
  m_Text.SetWordWrap(true);
  m_Text.SetTextColor(kTextColor);
  // Both buttons start disabled; the circle id of the loaded card later decides which one is
  // enabled.
  m_Name.EnableWindow(false);
  m_Issue.EnableWindow(false);
  return GW_RESULT_HANDLED;
}

// Touches only the card's state. Text and icon stay until Clear, and hiding the window is left to
// the caller.
void CGWGuildCardInfoFrame::ResetCard() {
  m_CardKey = t_ItemKey{};
  m_pItem = std::make_unique<CItemRecordCl>();
  m_dwGuildId = 0;
  m_bOwnCard = true;
}

void CGWGuildCardInfoFrame::Clear() {
  m_Text.Clear();
  m_Icon.DeleteAllItems();
}

void CGWGuildCardInfoFrame::CloseNameWnd() {
  CGWUISystem* ui = GetUISystem();
  if (m_NameWnd.IsCreated() && (ui == nullptr || !ui->IsDestroyPending(&m_NameWnd))) m_NameWnd.DestroyWindow();
}

void CGWGuildCardInfoFrame::CloseCountInput() {
  // The member is cleared before the window is destroyed, so a notification sent during
  // DestroyWindow no longer matches m_pCount in OnCommand.
  CGWNumInputFrame* pCount = m_pCount;
  m_pCount = nullptr;
  CGWUISystem* ui = GetUISystem();
  if (CGWBase::IsCreated(pCount) && (ui == nullptr || !ui->IsDestroyPending(pCount))) pCount->DestroyWindow();
}

void CGWGuildCardInfoFrame::ShowCard(const CItemRecordCl* pItem) {
  // Works as a toggle: handing in the card that is already on show closes the window, as does
  // null.
  if (pItem == nullptr || (IsWindowVisible(false) && !m_CardKey.IsZero() && pItem->Key() == m_CardKey)) {
    ResetCard();
    Clear();
    ShowWindow(GW_SW_HIDE);
    return;
  }
  // pItem must not point to the frame's own m_pItem, because ResetCard frees that record before
  // the copy below is made.
  ResetCard();
  Clear();
  CloseNameWnd();
  const CActorCl* pOwn = OwnWithItems();
  if (pOwn == nullptr) return;
  // A private copy, since UpdateText needs the name again when an answer arrives, and the caller's
  // record may be gone by then.
  m_pItem = std::make_unique<CItemRecordCl>(*pItem);
  m_CardKey = pItem->Key();
  m_dwGuildId = GetCardGuildId(*pItem);
  // False for a card that is in neither the own bag nor the own equipment. UpdateText then stops
  // after the circle's name and ButtonReady refuses both buttons.
  m_bOwnCard = Holds(*pOwn, m_CardKey);
  m_Icon.InsertItem(-1, CGWInventoryFrame::kItemIconSet, pItem->Base().m_dwIconIndex, 0, pItem->Name().c_str(), 0,
                    0, 0);
  CGuildManagerCl* pGuilds = GetGuildManager();
  if (m_dwGuildId == 0) {
    AddLine(m_pItem->Name().c_str());
    m_Name.EnableWindow(true);
    m_Issue.EnableWindow(false);
    AddLine(u"未設定");
  } else if (const CGuildDataCl* pData = pGuilds != nullptr ? pGuilds->FindGuild(m_dwGuildId) : nullptr) {
    UpdateText();
    // The unsigned difference survives the wrap of timeGetTime: decoded at 0xFFFFFF00 and read at
    // 0x00001000 gives 0x1100 = 4352 ms, still fresh.
    if (timeGetTime() - pData->m_dwDecodedAt > kStaleMs) pGuilds->RequestInfo(m_dwGuildId);
  } else if (pGuilds != nullptr && pGuilds->IsDisbanded(m_dwGuildId)) {
    // FindGuild returned null here, so UpdateText ends with the disbanded line.
    UpdateText();
  } else {
    // Nothing is known about the circle yet. UpdateText would call it disbanded, so only the item
    // name appears until OnGuildRes brings the answer.
    AddLine(m_pItem->Name().c_str());
    if (pGuilds != nullptr) pGuilds->RequestInfo(m_dwGuildId);
  }
  ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
}

// Rebuilds the text and both button states from m_pItem and the manager's current data, so it can
// be repeated after each answer.
void CGWGuildCardInfoFrame::UpdateText() {
  m_Text.Clear();
  m_Name.EnableWindow(false);
  m_Issue.EnableWindow(false);
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr || m_CardKey.IsZero()) return;
  AddLine(m_pItem->Name().c_str());
  if (m_dwGuildId == 0) {
    m_Name.EnableWindow(true);
    AddLine(u"未設定");
    return;
  }
  m_Issue.EnableWindow(true);
  const CGuildManagerCl* pGuilds = GetGuildManager();
  const CGuildDataCl* pData = pGuilds != nullptr ? pGuilds->FindGuild(m_dwGuildId) : nullptr;
  // Missing data counts as disbanded, just like a state other than 0. Call this only once the
  // circle has been looked up or answered for.
  if (pData == nullptr || pData->m_dwState != 0) {
    AddLine(u"解散しました。");
    return;
  }
  AddLine(FormatWString(u"サークル名： %s", pData->m_Name.c_str()).c_str());
  if (!m_bOwnCard) return;
  // Holding the card is not yet membership: an own uid missing from the member list gets the hint
  // to equip the card.
  const CGuildMemberCl* pSelf = pData->FindMember(pOwn->m_qwUid);
  if (pSelf == nullptr) {
    AddLine(u"会員になるためには一度装備してください");
    return;
  }
  AddLine(FormatWString(u"会員数： %d/%d", pData->CountMembers(), static_cast<int>(pData->m_dwLimit)).c_str());
  // Ranks 0 to 2 have a text; a higher rank adds no line.
  if (pSelf->Rank() < std::size(kRanks)) AddLine(kRanks[pSelf->Rank()]);
}

// Closes the window once an own card has left bag and equipment. A card that was not held when
// shown stays open, as it was never expected there.
void CGWGuildCardInfoFrame::Refresh() {
  const CActorCl* pOwn = OwnWithItems();
  if (pOwn == nullptr) return;
  if (m_CardKey.IsZero()) {
    if (IsWindowVisible(false)) {
      ResetCard();
      ShowWindow(GW_SW_HIDE);
    }
  } else if (m_bOwnCard && !Holds(*pOwn, m_CardKey)) {
    ResetCard();
    ShowWindow(GW_SW_HIDE);
  }
}

void CGWGuildCardInfoFrame::OnGuildRes(uint32_t dwId, uint32_t dwResult) {
  // With no card or a blank one, any answer hides the window before the ids are compared.
  if (m_CardKey.IsZero() || m_dwGuildId == 0) {
    ShowWindow(GW_SW_HIDE);
    return;
  }
  if (dwId != m_dwGuildId) return;
  m_Text.Clear();
  // Result 8, for example, redraws the card, while 5 is not in the list and resets and hides it.
  if (std::find(std::begin(kKeptResults), std::end(kKeptResults), dwResult) != std::end(kKeptResults)) {
    UpdateText();
    return;
  }
  ResetCard();
  ShowWindow(GW_SW_HIDE);
}

bool CGWGuildCardInfoFrame::CardHeld() const {
  const CActorCl* pOwn = OwnWithItems();
  return pOwn != nullptr && Holds(*pOwn, m_CardKey);
}

bool CGWGuildCardInfoFrame::ButtonReady() {
  if (m_CardKey.IsZero() || GetGuildManager() == nullptr || !m_bOwnCard) return false;
  // After true, the callers use the guild manager and the own actor's bag without checking them
  // again.
  if (CardHeld()) return true;
  ResetCard();
  return false;
}

void CGWGuildCardInfoFrame::OpenNameWnd() {
  if (!ButtonReady()) return;
  CGWUISystem* ui = GetUISystem();
  // A card that already has a circle cannot found one; the click at most reports that the circle
  // is disbanded.
  if (m_dwGuildId != 0) {
    const CGuildManagerCl* pGuilds = GetGuildManager();
    if (pGuilds->FindGuild(m_dwGuildId) == nullptr && pGuilds->IsDisbanded(m_dwGuildId))
      PutGuildMsg(u"このサークルは解散しました。");
    return;
  }
  if (m_NameWnd.IsCreated()) {
    // A window already waiting for its destruction must not be shown again, so the click is
    // dropped.
    if (!ui->IsDestroyPending(&m_NameWnd)) m_NameWnd.ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
    return;
  }
  RECT screen;
  GetWindowRect(&screen);
  CGWBase* pDesktop = ui->GetDesktop();
  if (!m_NameWnd.Create(ui, u"サークル設立", screen.left, screen.top, 240, 114, kNameWndStyle, 0, pDesktop, this,
                        kNameWndId, 0, 0))
    return;
  ui->PlayUISound6();
  m_NameWnd.FocusEdit();
  m_NameWnd.SetWindowPosScreen(screen.left, screen.top, 0, 0, GW_SWP_NOSIZE);
}

void CGWGuildCardInfoFrame::AskIssueCount() {
  if (!ButtonReady()) return;
  CGuildManagerCl* pGuilds = GetGuildManager();
  // A first call for one card with the last argument false; the count is asked only if it
  // succeeds. OnCountEntered repeats the call with the entered count and true.
  if (!pGuilds->RequestCard(m_CardKey, m_dwGuildId, 1, false)) return;
  const CItemListCl& bag = *GsOwnActor()->m_pItems;
  // Free bag slots limit the count: a limit of 40 with 37 items allows 1 to 3. The signed cast
  // keeps an overfull bag negative instead of huge.
  const int32_t nRoom = bag.m_nLimit - static_cast<int32_t>(bag.Count());
  if (nRoom <= 0) return;
  GetUISystem()->PlayUISound6();
  OpenCountInput(1, nRoom, 1);
}

void CGWGuildCardInfoFrame::OpenCountInput(int32_t nMin, int32_t nMax, int32_t nValue) {
  CloseCountInput();
  auto* pCount = new (std::nothrow) CGWNumInputFrame;
  if (pCount == nullptr) return;
  const POINT at = GetUISystem()->GetMousePos();
  if (!pCount->CreatePopup(GetUISystem(), nullptr, at.x, at.y, CGWNumInputFrame::kPopupStyle, 0, nullptr, this,
                           kCountId)) {
    // The frame still owns the object when creation fails; m_pCount is set only for a window that
    // exists.
    delete pCount;
    return;
  }
  pCount->SetRange(nMin, nMax, nValue);
  m_pCount = pCount;
}

void CGWGuildCardInfoFrame::OnCountEntered(int32_t nCount) {
  CGuildManagerCl* pGuilds = GetGuildManager();
  // The card may have left the bag while the input was open, so it is checked again before the
  // request.
  if (pGuilds != nullptr && !m_CardKey.IsZero() && CardHeld())
    pGuilds->RequestCard(m_CardKey, m_dwGuildId, static_cast<uint32_t>(nCount), true);
}

int CGWGuildCardInfoFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && a == kNameId) OpenNameWnd();
  if (code == GWBN_CLICKED && a == kIssueId && !ShopShown()) AskIssueCount();
  if ((code == GW_NM_NUMINPUT_OK || code == GW_NM_NUMINPUT_CANCEL) && sender != nullptr && sender == m_pCount) {
    // Forgotten before the count is handled, so CloseCountInput cannot destroy the input in the
    // middle of its own notification.
    m_pCount = nullptr;
    if (code == GW_NM_NUMINPUT_OK) OnCountEntered(static_cast<int32_t>(a));
    return GW_RESULT_HANDLED;
  }
  // Presses from any icon view, and moves and drag queries of the card's icon, end here and do not
  // reach the base class.
  if (code == GWIVN_PRESS || code == GWIVN_RIGHTPRESS ||
      ((code == GWIVN_MOVE || code == GWIVN_DRAGQUERY) && sender == &m_Icon))
    return GW_RESULT_FAIL;
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

int CGWGuildCardInfoFrame::OnShowWindow(int cmd, int previousState) {
  // Runs for showing as well as hiding, so a count typed for one card cannot be applied after the
  // window has changed to another.
  CloseCountInput();
  return CGWLayoutFrame::OnShowWindow(cmd, previousState);
}

int CGWGuildCardInfoFrame::OnShowStateChanged() {
  CloseNameWnd();
  return CGWLayoutFrame::OnShowStateChanged();
}

int CGWGuildCardInfoFrame::OnDestroy() {
  CloseCountInput();
  CloseNameWnd();
  return CGWLayoutFrame::OnDestroy();
}
