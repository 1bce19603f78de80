/*
 * Fills an icon view under two tabs from a fixed-size emote list and turns input on that view into
 * emotes, commands and registrations. Each item carries the list index of its emote in data[0];
 * PlayItem and DropItem fetch the entry again through that index instead of keeping a pointer.
 * Notifications of the tab control and the view both arrive in OnCommand. The view is a child of
 * the tab control and takes its place from the page rectangle, so the tab control has to be
 * created and sized first.
 */
#include "CGWEmotePaletteFrame.h"

#include "CActorCl.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "CGameContextCl.h"
#include "CNetPlayHooks.h"
#include "CUIRequestCl.h"
#include "EmoteList.h"
#include "GsRecvCommon.h"
#include "MsgText.h"

namespace {

constexpr int kMinTabWidth = 12;
constexpr uint32_t kViewStyle = 0x8000024;
constexpr SIZE kCell{38, 38}, kItem{36, 36}, kIcon{32, 32};
// Fill and RefreshBalloons ask for indexes 0 to 53 and skip those for which the list returns null.
constexpr int32_t kListSize = 54;
constexpr uint32_t kEmoteIconSet = 15;
constexpr uint32_t kDropKind = 0x8000;
constexpr uint16_t kNoArg = 0xFFFF;
// In the order of ETab, because the position in this array becomes the tab's index.
const char16_t* const kTabCaptions[] = {u"モーション", u"バルーン"};

// A hidden entry appears under neither tab. Balloons must also have a nonzero low byte in
// dwListed: 0x0100 does not count as listed, 0x0001 does. Any tab other than kTabMotion is treated
// as the balloon tab.
bool Shown(const t_EmoteEntry& entry, int nTab) {
  if (entry.dwState == EMOTE_STATE_HIDDEN) return false;
  if (nTab == CGWEmotePaletteFrame::kTabMotion) return entry.dwKind == EMOTE_KIND_MOTION;
  return entry.dwKind == EMOTE_KIND_BALLOON && (entry.dwListed & 0xFF) != 0;
}

}  // namespace

// The view goes first because it is a child of the tab control.
CGWEmotePaletteFrame::~CGWEmotePaletteFrame() {
  m_View.DestroyWindow();
  m_Tab.DestroyWindow();
}

int CGWEmotePaletteFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  if (!m_Tab.Create(GetUISystem(), nullptr, 0, 0, client.right - client.left, client.bottom - client.top, 0x24, 0,
                    this, this, kTabId, 0, 0))
    return GW_RESULT_FAIL;
  m_Tab.SetMinTabWidth(kMinTabWidth);
  // The index given to AddTab is the one a click reports back, and OnCommand hands it to Fill as
  // an ETab value.
  for (int i = 0; i < 2; ++i) {
    CGWTabInfo info;
    info.caption = kTabCaptions[i];
    info.data = uint32_t(i);
    m_Tab.AddTab(i, info);
  }
  RECT page;
  m_Tab.GetPageRect(true, &page);
  if (!m_View.Create(GetUISystem(), nullptr, page.left, page.top, page.right - page.left, page.bottom - page.top,
                     kViewStyle, 0, &m_Tab, this, kViewId, 0, 0))
    return GW_RESULT_FAIL;
  m_View.SetCellSize(&kCell);
  m_View.SetItemSize(&kItem);
  m_View.SetIconSize(&kIcon);
  m_View.SetViewMode(1);
  // The first filling has to be done here: OnCommand fills the view only when a click changes the
  // tab.
  Fill(kTabMotion);
  m_Tab.SetCurTab(kTabMotion);
  SetBkColor(0);
  return GW_RESULT_HANDLED;
}

// Sizes the tab control before asking for its page rectangle, since the view's place follows from
// it. The IsCreated tests let a resize arrive while one or both controls do not exist yet.
void CGWEmotePaletteFrame::Layout() {
  if (!m_Tab.IsCreated()) return;
  RECT client;
  GetClientRect(&client);
  m_Tab.SetWindowPos(0, 0, client.right - client.left, client.bottom - client.top, 0);
  if (!m_View.IsCreated()) return;
  RECT page;
  m_Tab.GetPageRect(true, &page);
  m_View.SetWindowPos(page.left, page.top, page.right - page.left, page.bottom - page.top, 0);
}

int CGWEmotePaletteFrame::OnResize(int w, int h) {
  const int r = CGWLayoutFrame::OnResize(w, h);
  Layout();
  return r;
}

int CGWEmotePaletteFrame::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (ctx == nullptr || ctx->m_pd3dDevice == nullptr) return CGWLayoutFrame::OnDraw(ctx, value);
  // Stays alive until the base has finished drawing, so the whole frame is drawn inside it.
  // Without a context or device the base is called with no scope.
  CGWViewportScope scope(ctx, VisibleClientRect());
  return CGWLayoutFrame::OnDraw(ctx, value);
}

// The RECT holds sizes, not edges: left and top are the least width and height, right and bottom
// the greatest.
int CGWEmotePaletteFrame::GetMinMaxSize(RECT* out) {
  *out = {164, 256, 65536, 65536};
  return GW_RESULT_HANDLED;
}

// The caller must have checked that the entry exists; the pointer is used here without a test. The
// list index goes in as the item's data.
void CGWEmotePaletteFrame::AddEntry(int32_t nIndex) {
  const t_EmoteEntry* pEntry = GetEmoteListEntry(nIndex);
  m_View.InsertItem(-1, kEmoteIconSet, pEntry->dwIcon, 0, pEntry->strName.c_str(), 0, uint32_t(nIndex), 0);
}

// Entries left out make no gaps, so a view position is not a list index: if only entries 0 and 2
// are shown, entry 2 is item 1 with data[0] equal to 2.
void CGWEmotePaletteFrame::Fill(int nTab) {
  m_View.DeleteAllItems();
  for (int32_t i = 0; i < kListSize; ++i)
    if (const t_EmoteEntry* pEntry = GetEmoteListEntry(i); pEntry != nullptr && Shown(*pEntry, nTab)) AddEntry(i);
}

// Tests kind and state but not dwListed, so it can show balloons that Fill leaves out. The next
// change of tab replaces its result with Fill's choice.
void CGWEmotePaletteFrame::RefreshBalloons() {
  m_View.DeleteAllItems();
  for (int32_t i = 0; i < kListSize; ++i) {
    const t_EmoteEntry* pEntry = GetEmoteListEntry(i);
    if (pEntry != nullptr && pEntry->dwKind == EMOTE_KIND_BALLOON && pEntry->dwState != EMOTE_STATE_HIDDEN)
      AddEntry(i);
  }
}

// Ends without effect when there is no such item, no own actor or no list entry. The actor is
// required for balloons too, though only motions use it.
void CGWEmotePaletteFrame::PlayItem(int nItem) {
  const CGWIconViewItem* pItem = m_View.GetItem(nItem);
  CActorCl* pOwn = GsOwnActor();
  if (pItem == nullptr || pOwn == nullptr) return;
  const t_EmoteEntry* pEntry = GetEmoteListEntry(int32_t(pItem->data[0]));
  if (pEntry == nullptr) return;
  // CanAct limits motions only. The two lowest bytes of dwMotionFlags are separate switches:
  // 0x0100 passes false, then true.
  if (pEntry->dwKind == EMOTE_KIND_MOTION) {
    if (pOwn->CanAct())
      pOwn->PlayEmote(int32_t(pEntry->dwNumber), (pEntry->dwMotionFlags & 0xFF) != 0,
                      (pEntry->dwMotionFlags & 0xFF00) != 0, kNoArg);
  } else if (pEntry->dwKind == EMOTE_KIND_BALLOON) {
    // RunChatCommand needs somewhere to write its output; the text is dropped here.
    std::u16string output;
    if (CNetPlayHooks* pHooks = GsHooks()) pHooks->RunChatCommand(pEntry->strCommand, output);
  }
}

// Works in two steps: first the window under the mouse, then what a drop there means and for which
// slot. A negative target or a refused action ends it with nothing changed.
void CGWEmotePaletteFrame::DropItem(int nItem) {
  const CGWIconViewItem* pItem = m_View.GetItem(nItem);
  CGameContextCl* pGame = GsGame();
  if (pItem == nullptr || pGame == nullptr || pGame->m_pUIManager == nullptr || GetUISystem() == nullptr) return;
  const POINT pt = GetUISystem()->GetMousePos();
  CGWUIManager& ui = *pGame->m_pUIManager;
  const int32_t nTarget = ui.GetEmoteDropTarget(&pt, kWndEmotePalette);
  if (nTarget < 0) return;
  uint32_t dwAction = 0;
  int32_t nSlot = -1;
  if (!ui.GetEmoteDropAction(pItem->data[0], kWndEmotePalette, nTarget, &pt, &dwAction, &nSlot)) return;
  // A macro line is filled in directly with the emote's command, nSlot being the line; other
  // actions go out as a request.
  if (dwAction == CGWUIManager::kDropMacroLine) {
    const t_EmoteEntry* pEntry = GetEmoteListEntry(int32_t(pItem->data[0]));
    if (pEntry != nullptr) ui.SetMacroEditLineText(nSlot, pEntry->strCommand.c_str());
    return;
  }
  if (pGame->m_pUIRequest == nullptr) return;
  // m_dwEntry is the index in the emote list while m_nSrcIndex is the position in the view; the
  // two differ as soon as Fill has skipped an entry.
  t_UIIconDrop drop;
  drop.m_dwEntry = pItem->data[0];
  drop.m_dwSrcKind = kDropKind;
  drop.m_nSrcIndex = nItem;
  drop.m_dwDstKind = dwAction;
  drop.m_nDstIndex = nSlot;
  pGame->m_pUIRequest->SendEmotePalette(drop);
}

int CGWEmotePaletteFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (sender == &m_Tab && code == GWTCN_CLICK) {
    const int nTab = int(a);
    // A click on the tab already open leaves the view as it is instead of rebuilding it.
    if (nTab != m_Tab.GetCurTab()) {
      m_Tab.SetCurTab(nTab);
      Fill(nTab);
    }
    return GW_RESULT_HANDLED;
  }
  if (sender == &m_View) {
    switch (code) {
      case GWIVN_PRESS:
        if (GetUISystem() != nullptr) GetUISystem()->PlayUISound4();
        return GW_RESULT_HANDLED;
      case GWIVN_MOVE:
        return GW_RESULT_FAIL;
      case GWIVN_DROP:
        // Here a is the item's position. CGWEquipWnd reads b equal to 1 as a drop inside the view,
        // and such a drop does nothing.
        if (b != 1) DropItem(int(a));
        return GW_RESULT_HANDLED;
      case GWIVN_DBLCLK:
        // Here c is the address of a POINT, so the item is found by position and not taken from a
        // as for a drop.
        if (a == 1 && c != 0) PlayItem(m_View.ItemFromPoint(reinterpret_cast<const POINT*>(c)));
        return GW_RESULT_HANDLED;
      default:
        break;
    }
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
