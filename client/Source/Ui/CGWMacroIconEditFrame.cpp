/*
 * Offers icons in three tabbed views, filled once at creation from the own actor's techniques,
 * items and equipment and from the emote list, and reports the picked one to the owner. Each view
 * item carries its category and entry as data; on OK, TakeSelection copies them from the current
 * tab's selected item into the choice. Finish then posts the result, hides the frame and queues
 * its destruction, so each opening after that needs a new Create.
 */
#include "CGWMacroIconEditFrame.h"

#include "CActorCl.h"
#include "CGWIconViewDrawInfo.h"
#include "CGWUISystem.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CMacroDataCl.h"
#include "CTechListCl.h"
#include "EmoteList.h"
#include "GsRecvCommon.h"
#include "ItemMarkIcons.h"

#include <set>
#include <utility>

namespace {

constexpr uint32_t kIconSet = 1;
constexpr uint32_t kEmoteCategory = 15;
constexpr uint32_t kTabExStyle = 8, kViewStyle = 0x8004, kViewExStyle = 0x20000;
constexpr int kMinTabWidth = 32;
constexpr SIZE kTabSize{64, 24};
// The tab leaves the lowest 28 units free and the buttons start 24 above the bottom: in a client
// 260 high the tab ends at 232 and the buttons begin at 236.
constexpr int kInset = 2, kButtonBand = 28, kButtonRise = 24, kButtonWidth = 64, kButtonMetric = 21;
// Indexed by ETab, so the order must match kTabSkill, kTabItem, kTabEmote.
const char16_t* const kTabCaptions[] = {u"スキル", u"アイテム", u"エモーション"};

// Adds the icon once per view.
class IconAdder {
 public:
  IconAdder(CGWIconViewCtrl& view, const char16_t* tag) : m_View(view), m_Tag(tag) {}
  void Add(uint32_t dwCategory, uint32_t dwEntry) {
    // insert reports false for a pair already seen, so two techniques with the same icon give one
    // item.
    if (!m_Seen.insert({dwCategory, dwEntry}).second) return;
    const uint32_t dwIndex = GetCategoryIconIndex(int32_t(dwCategory), dwEntry);
    // The last two arguments come back as data[0] and data[1] in TakeSelection; their order
    // matters.
    m_View.InsertItem(-1, kIconSet, dwIndex, 0, m_Tag, 0, dwCategory, dwEntry);
  }

 private:
  CGWIconViewCtrl& m_View;
  // Only the pointer is kept, so the tag must outlive the adder; Fill passes literals.
  const char16_t* m_Tag;
  std::set<std::pair<uint32_t, uint32_t>> m_Seen;
};

}  // namespace

CGWMacroIconEditFrame::~CGWMacroIconEditFrame() {
  m_Ok.DestroyWindow();
  m_Cancel.DestroyWindow();
  // The views go before the tab control, which is their parent.
  for (auto& view : m_Views) view.DestroyWindow();
  m_Tab.DestroyWindow();
}

int CGWMacroIconEditFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  SetBkColor(0xFFFFFFFF);
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  if (!m_Tab.Create(ui, nullptr, 0, 0, w, h - kButtonBand, 0x24, kTabExStyle, this, this, kTabId, 0, 0))
    return GW_RESULT_FAIL;
  m_Tab.SetMinTabWidth(kMinTabWidth);
  m_Tab.SetTabSize(kTabSize);
  for (int i = 0; i < kTabs; ++i) {
    CGWTabInfo info;
    info.caption = kTabCaptions[i];
    info.data = uint32_t(i);
    m_Tab.AddTab(i, info);
  }
  // Asks the tab control for its page, so it has to come after the tab is created and its tabs are
  // added.
  const RECT view = ViewRect();
  for (int i = 0; i < kTabs; ++i)
    if (!m_Views[i].Create(ui, nullptr, view.left, view.top, view.right - view.left, view.bottom - view.top,
                           kViewStyle, kViewExStyle, &m_Tab, this, kFirstViewId + uint32_t(i), 0, 0))
      return GW_RESULT_FAIL;
  const int bh = Metric(kButtonMetric);
  if (!m_Ok.Create(ui, u"確定", 8, h - kButtonRise, kButtonWidth, bh, 0x24, 0, this, this, kOkId, 0, 0) ||
      !m_Cancel.Create(ui, u"キャンセル", 88, h - kButtonRise, kButtonWidth, bh, 0x24, 0, this, this, kCancelId, 0, 0))
    return GW_RESULT_FAIL;
  m_Ok.SetText(u"確定");
  m_Cancel.SetText(u"キャンセル");
  Fill();
  // All views share one rectangle; this leaves just the first visible.
  ShowTab(kTabSkill);
  return GW_RESULT_HANDLED;
}

void CGWMacroIconEditFrame::Fill() {
  IconAdder skills(m_Views[kTabSkill], u"skill"), items(m_Views[kTabItem], u"item"),
      emotes(m_Views[kTabEmote], u"emote");
  // Category 0 in the item view stands for the base macro icon.
  const uint32_t dwBase = GetCategoryIconIndex(kMacroIconGroup, 0);
  // Inserted before any other item, so it is item 0 of this view, which the selection at the end
  // relies on.
  m_Views[kTabItem].InsertItem(-1, kIconSet, dwBase, 0, u"macro", 0, 0, 0);
  // Without an own actor the views hold only the base icon and the emotes.
  if (const CActorCl* pOwn = GsOwnActor()) {
    if (pOwn->m_pTechs != nullptr)
      for (size_t i = 0; i < pOwn->m_pTechs->Count(); ++i) {
        const t_TechRecord* pTech = pOwn->m_pTechs->GetAt(i);
        skills.Add(pTech->m_dwIconGroup, pTech->m_dwIconNumber);
      }
    if (pOwn->m_pItems != nullptr)
      for (uint32_t i = 0; i < pOwn->m_pItems->Count(); ++i)
        if (const CItemRecordCl* pItem = pOwn->m_pItems->GetAt(int(i)))
          items.Add(pItem->Base().m_dwIconGroup, uint32_t(pItem->Base().m_nIconNumber));
    // Worn items go through the same adder as carried ones, so an icon found in both places
    // appears once.
    if (pOwn->m_pEquipment != nullptr)
      for (const auto& [dwPlace, pItem] : pOwn->m_pEquipment->Items())
        items.Add(pItem->Base().m_dwIconGroup, uint32_t(pItem->Base().m_nIconNumber));
  }
  for (int32_t i = 0; i < GetEmoteListCount(); ++i)
    if (const t_EmoteEntry* pEntry = GetEmoteListEntry(i)) emotes.Add(kEmoteCategory, pEntry->dwIcon);
  SetChoice(kMacroIconGroup, 0);
  // The item view comes last, so the choice ends on its first item, the base icon with category 0.
  for (int nTab : {kTabSkill, kTabItem}) {
    m_Views[nTab].SelectItem(0);
    TakeSelection(m_Views[nTab]);
  }
}

// Stores the pair only; the selection in the views does not move.
void CGWMacroIconEditFrame::SetChoice(uint32_t dwCategory, uint16_t ushEntry) {
  m_dwCategory = dwCategory;
  m_ushEntry = ushEntry;
}

void CGWMacroIconEditFrame::TakeSelection(const CGWIconViewCtrl& view) {
  // With nothing selected the earlier choice stays.
  if (const CGWIconViewItem* pItem = view.GetItem(view.GetSelectedIndex()))
    SetChoice(pItem->data[0], uint16_t(pItem->data[1]));
}

void CGWMacroIconEditFrame::ShowTab(int nTab) {
  m_Tab.SetCurTab(nTab);
  for (int i = 0; i < kTabs; ++i) m_Views[i].ShowWindow(i == nTab ? GW_SW_NORMAL : GW_SW_HIDE);
}

RECT CGWMacroIconEditFrame::ViewRect() const {
  RECT page;
  m_Tab.GetPageRect(true, &page);
  // A page of (0, 24) to (200, 200) gives views from (2, 26) to (198, 198).
  return RECT{page.left + kInset, page.top + kInset, page.right - kInset, page.bottom - kInset};
}

void CGWMacroIconEditFrame::Layout() {
  // A resize may come before OnCreate has made the tab control, and ViewRect needs it.
  if (!m_Tab.IsCreated()) return;
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  // The tab moves first, because ViewRect below reads its new page.
  m_Tab.SetWindowPos(0, 0, w, h - kButtonBand, 0);
  const RECT rc = ViewRect();
  for (auto& view : m_Views)
    if (view.IsCreated()) view.SetWindowPos(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, 0);
  // GW_SWP_NOSIZE makes the zero sizes ignored, so the buttons keep their size from creation.
  if (m_Ok.IsCreated()) m_Ok.SetWindowPos(8, h - kButtonRise, 0, 0, GW_SWP_NOSIZE);
  if (m_Cancel.IsCreated()) m_Cancel.SetWindowPos(88, h - kButtonRise, 0, 0, GW_SWP_NOSIZE);
}

int CGWMacroIconEditFrame::OnResize(int w, int h) {
  const int r = CGWBaseFrame::OnResize(w, h);
  Layout();
  return r;
}

void CGWMacroIconEditFrame::Finish(bool bChosen) {
  CGWUISystem* ui = GetUISystem();
  // Once destruction is queued, a second click or close notice ends here, so the owner hears one
  // result per opening.
  if (ui == nullptr || ui->IsDestroyPending(this)) return;
  if (bChosen)
    PostNotify(GetOwner(), kChosen, m_dwCategory, m_ushEntry, 0, this);
  else
    PostNotify(GetOwner(), kCancelled, 0, 0, 0, this);
  // Hidden at once because the destruction comes later.
  ShowWindow(GW_SW_HIDE);
  ui->DestroyWindowLater(this);
}

int CGWMacroIconEditFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CGWUISystem* ui = GetUISystem();
  if (sender == &m_Tab && code == GWTCN_CLICK) {
    ShowTab(int(a));
    return GW_RESULT_HANDLED;
  }
  for (CGWIconViewCtrl& view : m_Views) {
    if (sender != &view) continue;
    if (code == GWIVN_PRESS) {
      // In an empty view there is no item to select, so a press falls back to the base macro icon.
      if (view.GetItemCount() > 0)
        view.SelectItem(int(a));
      else
        SetChoice(kMacroIconGroup, 0);
      return GW_RESULT_HANDLED;
    }
    // b carries the address of the draw info, and the overlay is written straight into it.
    if (code == GWIVN_DRAWINFO && b != 0) {
      auto* pInfo = reinterpret_cast<CGWIconViewDrawInfo*>(b);
      pInfo->overlayId = MacroIconOverlay(pInfo->iconId);
      return GW_RESULT_HANDLED;
    }
  }
  if (code == GWBN_CLICKED && a == kOkId) {
    if (ui != nullptr) ui->PlayUISound0();
    const int nTab = m_Tab.GetCurTab();
    // The visible tab decides: after a press on an item icon and a switch to the skill tab, OK
    // takes the skill view's selection.
    if (nTab >= 0 && nTab < kTabs) TakeSelection(m_Views[nTab]);
    Finish(true);
    return GW_RESULT_HANDLED;
  }
  // Code 1 is also what the macro editor posts when it hides. It gives no sound, as only a click
  // on Cancel does.
  if ((code == GWBN_CLICKED && a == kCancelId) || code == 1) {
    if (code == GWBN_CLICKED && ui != nullptr) ui->PlayUISound3();
    Finish(false);
    return GW_RESULT_HANDLED;
  }
  return CGWBaseFrame::OnCommand(code, a, b, c, sender);
}
