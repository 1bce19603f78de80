/*
 * Shows the own actor's techniques in four views behind a tab control, with a deck strip above
 * them, and turns clicks, drags and menu choices into requests. Refill copies the technique list
 * into the views, and OnUpdate repeats it when the list's count differs from the one last filled
 * in. Notifications from the child controls, the context menu and the forget box meet in
 * OnCommand, which hands a finished drag to DragEnded. Using, placing or forgetting a technique
 * goes out through CUIRequestCl and leaves the rows alone; they are rewritten from the list.
 */
#include "CGWTechFrame.h"

#include "CGWMacroEditFrame.h"

#include "CGWBtlScutFrame.h"
#include "CGWFonts.h"
#include "CGWMacroEditFrame.h"
#include "CGWMenu.h"
#include "CGWModelessMsgBox.h"
#include "CGWPopupMenu.h"
#include "CGWScutFrame.h"
#include "CGWSkillInfo.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "CTechListCl.h"
#include "CUIRequestCl.h"
#include "FormatWString.h"
#include "ItemMarkIcons.h"
#include "MsgText.h"
#include "SysMsgOutput.h"

#include <ZivA_CNFont.h>

namespace {

constexpr int kWidth = 365;
constexpr int kTabTop = 45, kTabHeight = 194;
constexpr uint32_t kTabCaptions[] = {9403, 9404, 9405, 9406};
constexpr uint32_t kMenuTexts[] = {9400, 9401, 9402};
constexpr uint32_t kTrashImage = 36;
constexpr uint32_t kGreyed = 0x20;
constexpr uint32_t kLeftButton = 1, kRightButton = 2;
constexpr uint32_t kFromTech = kWndTech;
constexpr uint32_t kTechRow = 0x400;
constexpr int kChatType = 14;
constexpr uint32_t kNoDeckEdit = 5300;
constexpr uint32_t kForgetText[] = {5301, 5302, 5303, 5304};


// Null without an own actor as well as for an actor without a list, so callers need a single test.
// The list still belongs to the actor.
const CTechListCl* OwnTechs() {
  const CActorCl* own = GsOwnActor();
  return own != nullptr ? own->m_pTechs.get() : nullptr;
}

// The deck's counter less its count: 8 and 5 give 3. Both are made signed first, so the difference
// cannot wrap. Without a deck the answer is -1, and TrackContextMenu opens no menu for a negative
// number.
int32_t DeckFree() {
  const CMyCharaManagerSetCl* set = GetMyCharaManagers();
  if (set == nullptr || set->m_pSkillDeck == nullptr) return -1;
  return int32_t(set->m_pSkillDeck->m_dwCounter) - int32_t(set->m_pSkillDeck->Count());
}

CGWUIManager* UIManager() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pUIManager : nullptr;
}

CUIRequestCl* Requests() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pUIRequest : nullptr;
}

}  // namespace

// The order matters: the views are children of the tab control and take their place from its page
// rectangle, so the tab and its captions come first. A child that cannot be created fails the
// whole window.
int CGWTechFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  RECT client;
  GetClientRect(&client);
  const int width = client.right - client.left;
  if (!m_Deck.Create(ui, u"", -5, -8, 360, 50, 0x24, 0, this, this, kWndSkillDeck, 0, 0)) return GW_RESULT_FAIL;
  if (!m_Tab.Create(ui, u"", 0, 0, width, kTabHeight, 0x24, 8, this, this, kTabId, 0, 0)) return GW_RESULT_FAIL;
  m_Tab.SetMinTabWidth(32);
  m_Tab.SetTabSize(SIZE{64, 24});
  m_Tab.SetMinTabWidth(78);
  for (int i = 0; i < kViews; ++i) {
    CGWTabInfo tab;
    tab.caption = GetMsgText(kTabCaptions[i]);
    tab.image = -1;
    m_Tab.AddTab(i, tab);
  }
  m_Tab.SetCurTab(0);
  RECT page;
  m_Tab.GetPageRect(true, &page);
  for (int i = 0; i < kViews; ++i) {
    if (!m_Views[i].Create(ui, u"", page.left, page.top, page.right - page.left, page.bottom - page.top, 4, 0, &m_Tab,
                           this, 0, 0, 0))
      return GW_RESULT_FAIL;
    m_Views[i].SetCellSize(SIZE{165, 34});
    m_Views[i].m_ptTextOffset = POINT{1, 1};
  }
  m_Views[0].ShowWindow(1);
  m_dwBkColor = 0;
  // In client coordinates, a 24 by 24 square ending 20 short of the right edge: a client width of
  // 365 gives 321 to 345. OnResize does not move it.
  m_rcTrash = RECT{width - 44, 242, width - 20, 266};
  RECT window;
  GetWindowRect(&window);
  // With GW_SWP_NOMOVE the two zeros are not used as a position; the width becomes kWidth and the
  // height stays as it was.
  SetWindowPos(0, 0, kWidth, window.bottom - window.top, GW_SWP_NOMOVE);
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

int CGWTechFrame::OnResize(int w, int h) {
  CGWLayoutFrame::OnResize(w, h);
  // Until OnCreate has built the tab control there is no page rectangle to lay the views out in.
  if (!m_Tab.IsCreated()) return GW_RESULT_HANDLED;
  RECT client;
  GetClientRect(&client);
  m_Tab.SetWindowPos(0, kTabTop, client.right - client.left, kTabHeight, 0);
  RECT page;
  // Read after the tab control has its new size, because the views must fill the new page and not
  // the old one.
  m_Tab.GetPageRect(true, &page);
  for (CGWSkillViewCtrl& view : m_Views)
    if (view.IsCreated()) view.SetWindowPos(page.left, page.top, page.right - page.left, page.bottom - page.top, 0);
  return GW_RESULT_HANDLED;
}

void CGWTechFrame::ClearViews() {
  for (CGWSkillViewCtrl& view : m_Views) view.DeleteAllItems();
}

// Puts in n rows with technique id 0, which stand for free places. AddTech looks for such a row
// and replaces it, so this has to run before any technique is added, and after ClearViews if old
// rows are to go.
void CGWTechFrame::FillEmptyRows(int n) {
  for (CGWSkillViewCtrl& view : m_Views) {
    view.SetMaxItemCount(n);
    for (int i = 0; i < n; ++i) view.InsertItem(-1, 0, 0, nullptr, 0, 0, 0, 1, 0);
  }
}

void CGWTechFrame::UpdateViewLayouts() {
  for (CGWSkillViewCtrl& view : m_Views) view.UpdateLayout();
}

// Battle commands take no row; they become icons on the battle bar. The second parameter is not
// used. True means the id was accepted, even if a full view had no room for it.
bool CGWTechFrame::AddTech(uint32_t techId, int, uint32_t iconIndex, int32_t cost) {
  if (techId == 0 || GsOwnActor() == nullptr) return false;
  if (IsBattleCommand(techId)) {
    SetCommandIcon(techId);
    return true;
  }
  for (int i = 0; i < kViews; ++i) {
    // View 0 takes every technique, the others those whose cost equals their index. A cost of 2
    // lands in views 0 and 2, while a cost of 0 or 4 shows in view 0 alone.
    if (i != 0 && i != cost) continue;
    CGWSkillViewCtrl& view = m_Views[i];
    const int empty = view.FindItemByData(0, 0, -1);
    if (empty < 0) continue;  // the view is full
    // The free row is removed and the technique put in at the same index, so the number of rows
    // stays the same and techniques keep the order in which they were added.
    view.DeleteItem(empty);
    view.InsertItem(empty, 1, iconIndex, u"tech", 0, techId, 0, cost, 0);
  }
  return true;
}

// Gives the command's button on the battle bar the icon that fits the own actor's type. Type 2
// takes the second entry of a table: 210 for technique 10004 and 211 for 10008. Without a bar or
// an own actor nothing happens.
void CGWTechFrame::SetCommandIcon(uint32_t techId) {
  constexpr uint32_t kAttack[] = {0, 210, 212, 214, 10, 8, 4}, kGuard[] = {2, 211, 213, 215, 12, 9, 6};
  CGWUIManager* manager = UIManager();
  auto* bar = manager != nullptr ? dynamic_cast<CGWBtlScutFrame*>(manager->GetPlayWindow(kWndBtlScut)) : nullptr;
  const CActorCl* own = GsOwnActor();
  if (bar == nullptr || own == nullptr) return;
  const uint32_t type = own->m_adwCharaKind[5];
  // Both tables have seven entries and are read at type - 1, so this test keeps the index within 0
  // to 6. Other types leave the icon at 0.
  const bool known = type >= 1 && type <= 7;
  for (int i = 0; i < CGWBtlScutFrame::kCommands; ++i) {
    if (CGWBtlScutFrame::kCommandTechs[i] != techId || !bar->Command(i).IsCreated()) continue;
    uint32_t icon = 0;
    if (known && techId == 10004) icon = GetCategoryIconIndex(13, kAttack[type - 1]);
    if (known && techId == 10008) icon = GetCategoryIconIndex(13, kGuard[type - 1]);
    bar->Command(i).SetIconInfo(1, icon, 0, u"tech", 0, techId, 0);
  }
}

// Rebuilds all views from nothing: old rows out, free rows in, then one AddTech for each entry of
// the list.
void CGWTechFrame::Refill() {
  ClearViews();
  FillEmptyRows(kRows);
  const CTechListCl* techs = OwnTechs();
  // Stored before the null test below. A missing list counts as 0 here and in OnUpdate, so the
  // window is not refilled on each update while there is none.
  m_nFilledCount = techs != nullptr ? int(techs->Count()) : 0;
  RefreshDeckSize();
  if (techs == nullptr) return;
  for (size_t i = 0; i < techs->Count(); ++i) {
    const t_TechRecord* tech = techs->GetAt(i);
    AddTech(tech->m_dwId, -1, tech->m_dwIconIndex, tech->m_nDeckSlots);
  }
}

void CGWTechFrame::RefreshDeckSize() {
  const CMyCharaManagerSetCl* set = GetMyCharaManagers();
  const int slots = set != nullptr && set->m_pSkillDeck != nullptr ? int(set->m_pSkillDeck->m_dwCounter) : 0;
  // The strip is touched only when the number differs from what it shows, and never gets more than
  // kMaxSlots. Without a deck it is set to 0 slots.
  if (m_Deck.IsCreated() && slots != m_Deck.GetSlotCount())
    m_Deck.SetSlotCount(std::min(slots, CGWSkillDeck::kMaxSlots));
}

// The count is the sole sign of change looked at here. Since m_nFilledCount starts at -1, the
// first update refills if nothing has done so before.
int CGWTechFrame::OnUpdate() {
  const CTechListCl* techs = OwnTechs();
  const int count = techs != nullptr ? int(techs->Count()) : 0;
  if (count != m_nFilledCount) Refill();
  return CGWLayoutFrame::OnUpdate();
}

// Takes screen coordinates. The rectangle is converted in a copy, so m_rcTrash stays in client
// coordinates; the right and bottom edges do not belong to it.
bool CGWTechFrame::IsInTrash(int x, int y) const {
  RECT trash = m_rcTrash;
  ClientToScreenRect(&trash);
  return x >= trash.left && x < trash.right && y >= trash.top && y < trash.bottom;
}

// Takes a screen position. An id that is not in the own list opens no menu. The choice comes back
// to OnCommand as code 6.
void CGWTechFrame::TrackContextMenu(int x, int y, uint32_t techId) {
  CGWUISystem* ui = GetUISystem();
  const CTechListCl* techs = OwnTechs();
  const t_TechRecord* tech = techs != nullptr ? techs->Find(techId) : nullptr;
  const int32_t free = DeckFree();
  if (ui == nullptr || tech == nullptr || free < 0) return;
  CGWMenu menu;
  if (!menu.Create(ui)) return;
  // The deck entry is greyed unless the deck can be edited and has room for the technique's cost:
  // a cost of 3 with 2 free slots greys it.
  const bool deckOk = DeckEditOpen() && free >= tech->m_nDeckSlots;
  menu.AppendItem(0, kMenuInfo, GetMsgText(kMenuTexts[0]).c_str(), 0, 0, nullptr);
  menu.AppendItem(deckOk ? 0 : kGreyed, kMenuDeck, GetMsgText(kMenuTexts[1]).c_str(), 0, 0, nullptr);
  menu.AppendItem(0, kMenuForget, GetMsgText(kMenuTexts[2]).c_str(), 0, 0, nullptr);
  if (CGWPopupMenu* popup = ui->CreateContextPopup()) ui->TrackPopupMenu(popup, &menu, 5, x, y, 0, this);
}

// Only asks. The request goes out when OnCommand receives code 85 with kForgetBoxId and the value
// 1.
void CGWTechFrame::ConfirmForget() {
  CGWUISystem* ui = GetUISystem();
  auto* box = ui != nullptr ? new (std::nothrow) CGWModelessMsgBox : nullptr;
  if (box == nullptr) return;
  box->SetButton(0, GetMsgText(kForgetText[2]).c_str(), 1);
  box->SetButton(1, GetMsgText(kForgetText[3]).c_str(), 2);
  // The box is deleted here only if it could not be created; after a success this method must not
  // touch it again.
  if (!box->Create(ui, kForgetBoxId, GetMsgText(kForgetText[0]).c_str(), GetMsgText(kForgetText[1]).c_str(), 0x210,
                   this, this, 0))
    delete box;
}

// 0 stands for no row and for a free row alike; the deck and info entries of the menu do nothing
// then.
uint32_t CGWTechFrame::SelectedTech() {
  const CGWSkillViewItem* row = CurrentView().GetItem(CurrentView().GetSelectedIndex());
  return row != nullptr ? row->m_dwId0 : 0;
}

// Settles a drop by the window under the mouse and the action the manager names for it. A macro
// line is filled in locally, the waste bin asks first, and the rest is sent to the server with the
// row, action and position.
void CGWTechFrame::DragEnded(CGWSkillViewCtrl& view, int row) {
  CGWUISystem* ui = GetUISystem();
  CGWUIManager* manager = UIManager();
  const CGWSkillViewItem* item = view.GetItem(row);
  const CTechListCl* techs = OwnTechs();
  const t_TechRecord* tech = item != nullptr && techs != nullptr ? techs->Find(item->m_dwId0) : nullptr;
  if (ui == nullptr || manager == nullptr || tech == nullptr) return;
  const POINT at = ui->GetMousePos();
  const int32_t target = manager->GetTechDropTarget(&at, kFromTech);
  uint32_t action = 0;
  int32_t position = -1;
  if (target == -1 || !manager->GetTechDropAction(tech->m_dwId, kFromTech, target, &at, &action, &position)) return;
  if (action == CGWUIManager::kDropMacroLine) {
    ui->PlayUISound4();
    return manager->SetMacroEditLineText(position, CGWMacroEditFrame::SkillLine(tech->m_Name).c_str());
  }
  // The two shortcut bars skip these tests. Elsewhere a drop must be for the waste bin or the
  // deck, and the deck must be open for editing; otherwise a sound and a system message refuse it.
  if (target != kWndScut && target != kWndBtlScut) {
    if (action == CGWUIManager::kDropTechTrash) return ConfirmForget();
    if (action != CGWUIManager::kDropToDeck) return;
    if (!DeckEditOpen()) {
      ui->PlayUISound5();
      PutSysMsg(kChatType, 115, kNoDeckEdit);
      return;
    }
  }
  ui->PlayUISound4();
  if (CUIRequestCl* requests = Requests()) requests->SendTechSet({tech->m_dwId, kTechRow, row, action, position});
}

// Picks the branch by code and sender, then passes the event on to the base class. Drags from a
// row without a known technique, and drops on a target, end here instead.
int CGWTechFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CGWUISystem* ui = GetUISystem();
  auto* view = dynamic_cast<CGWSkillViewCtrl*>(sender);
  if (code == 91 && sender == &m_Tab) {
    // Must come first, since CurrentView reads the tab control to find the view to show.
    m_Tab.SetCurTab(int(a));
    for (CGWSkillViewCtrl& each : m_Views) each.ShowWindow(0);
    CurrentView().ShowWindow(1);
  } else if (view != nullptr && code == GWSVN_PRESS && ui != nullptr) {
    ui->PlayUISound4();
  } else if (view != nullptr && code == GWSVN_DBLCLK && c != 0) {
    const CGWSkillViewItem* row = view->GetItem(view->ItemFromPoint(reinterpret_cast<const POINT*>(c)));
    CUIRequestCl* requests = Requests();
    // A double click on a free row has id 0 and sends nothing.
    if (row != nullptr && row->m_dwId0 != 0 && requests != nullptr) {
      requests->SendUICommand(row->m_dwId0, 0);
      view->SaveScroll();
    }
  } else if (view != nullptr && code == GWSVN_OTHERUP && (a & kRightButton) && c != 0) {
    // A copy, because ClientToScreen changes the point in place. The row is looked up before that,
    // as ItemFromPoint is given the view's own coordinates and the menu the screen's.
    POINT at = *reinterpret_cast<const POINT*>(c);
    const CGWSkillViewItem* row = view->GetItem(view->ItemFromPoint(&at));
    view->ClientToScreen(&at);
    if (row != nullptr) TrackContextMenu(at.x, at.y, row->m_dwId0);
  } else if (view != nullptr && code == GWSVN_DRAGEND && b == 0) {
    const CGWSkillViewItem* row = view->GetItem(int(a));
    const CTechListCl* techs = OwnTechs();
    if (row == nullptr || techs == nullptr || techs->Find(row->m_dwId0) == nullptr) return GW_RESULT_HANDLED;
    const POINT at = ui != nullptr ? ui->GetMousePos() : POINT{0, 0};
    if (UIManager() == nullptr || UIManager()->GetTechDropTarget(&at, kFromTech) == -1)
      return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
    DragEnded(*view, int(a));
    return GW_RESULT_HANDLED;
  } else if (code == 6 && !(b & kGreyed)) {
    const uint32_t tech = SelectedTech();
    if (a == kMenuDeck && tech != 0 && ui != nullptr) {
      if (DeckEditOpen()) {
        if (CUIRequestCl* requests = Requests())
          requests->SendTechSet({tech, kTechRow, CurrentView().GetSelectedIndex(), CGWUIManager::kDropToDeck, 0});
      } else {
        ui->PlayUISound5();
        PutSysMsg(kChatType, 115, kNoDeckEdit);
      }
    }
    if (a == kMenuInfo && tech != 0 && UIManager() != nullptr)
      if (CGWSkillInfo* info = UIManager()->GetSkillInfoFrm()) info->ShowSkill(tech, 0, true, 0);
    if (a == kMenuForget) ConfirmForget();
  } else if (code == 85 && a == kForgetBoxId && b == 1 && ui != nullptr) {
    ui->PlayUISound2();
    // The question box carries no technique id, so the row selected at the moment of the answer
    // decides.
    if (CUIRequestCl* requests = Requests()) requests->SendTechClear(SelectedTech());
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

int CGWTechFrame::OnShowWindow(int cmd, int previousState) {
  const int result = CGWLayoutFrame::OnShowWindow(cmd, previousState);
  if (result == int(GW_RESULT_FAIL)) return result;
  // Hiding the window also ends deck editing; showing it refills the views even if the count is
  // unchanged.
  if (cmd == 0) {
    EndDeckEditing();
  } else {
    Refill();
  }
  return result;
}

int CGWTechFrame::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& visible = VisibleClientRect();
  if (ctx == nullptr || visible.right <= visible.left || visible.bottom <= visible.top) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  RECT client;
  GetClientRect(&client);
  ClientToScreenRect(&client);
  if (const CTechListCl* techs = OwnTechs()) {
    // The list's count less 3, over the row limit: 10 entries show as " 7/50".
    const std::u16string text = FormatWString(u"%2d/%2d", int(techs->Count()) - 3, kRows);
    if (qvk::CNFont* font = GWFontOf(GetFontID()))
      font->DrawTextW(ctx->m_pd3dDevice, client.left + 244, client.top + 244, nullptr, text.c_str(), -1, 0xFF50463C);
  }
  // Drawn from the rectangle IsInTrash tests, so picture and hit area agree.
  RECT trash = m_rcTrash;
  ClientToScreenRect(&trash);
  if (CGWImageSrcManager* images = GetImageSrc()) images->DrawImage(ctx, kTrashImage, &trash, nullptr);
  return GW_RESULT_HANDLED;
}
