/*
 * Lays one icon view over the client area and answers its notifications in OnCommand, which hands
 * them to the drag, menu and drawing helpers. The deck's contents are not kept here: each draw or
 * command looks the slot up in the shared deck map and then finds the technique by id in the own
 * actor's list. Edits leave as requests to the server, and the map is not touched here. The window
 * starts with no open slots, so SetSlotCount has to run before the deck shows anything usable.
 */
#include "CGWSkillDeck.h"

#include "CGWMacroEditFrame.h"
#include "CGWMenu.h"
#include "CGWPopupMenu.h"
#include "CGWSkillInfo.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "CTechListCl.h"
#include "CUIRequestCl.h"
#include "FormatWString.h"
#include "GsRecvCommon.h"
#include "MsgText.h"
#include "SysMsgOutput.h"

#include <Bas_GNStr.h>

namespace {

// OnDraw depends on these numbers: 0 is the cell of a slot that is not open, 1 to 9 are the open
// cells in slot order, and 10 is the connector. The kEnd entry closes the table.
constexpr CGWSkinPartName kParts[] = {
    {"GW_IMG_DECK_BK", 0},  {"GW_IMG_DECK_BK1", 1}, {"GW_IMG_DECK_BK2", 2}, {"GW_IMG_DECK_BK3", 3},
    {"GW_IMG_DECK_BK4", 4}, {"GW_IMG_DECK_BK5", 5}, {"GW_IMG_DECK_BK6", 6}, {"GW_IMG_DECK_BK7", 7},
    {"GW_IMG_DECK_BK8", 8}, {"GW_IMG_DECK_BK9", 9}, {"GW_IMG_DECK_RENKETSU", 10}, {"dummy", CGWSkinPartName::kEnd}};
constexpr uint32_t kRightButton = 2;
constexpr uint32_t kGreyed = 0x20;
constexpr uint32_t kNoDeckEdit = 5300, kDeckText = 5305;
constexpr int kChatType = 14;
constexpr uint32_t kSysColor = 115;
constexpr uint32_t kFromDeck = kWndSkillDeck;
// Used for both the view's icons and the recast box, so that the two move together.
constexpr int kIconOffset = 5;

const CScutDataCl* DeckMap() {
  const CMyCharaManagerSetCl* set = GetMyCharaManagers();
  return set != nullptr ? set->m_pSkillDeck.get() : nullptr;
}

// A deck entry supplies just the technique's id; name, icon and recast time come from this record.
// Callers treat null as an empty slot.
const t_TechRecord* OwnTech(uint32_t id) {
  const CActorCl* own = GsOwnActor();
  return own != nullptr && own->m_pTechs != nullptr ? own->m_pTechs->Find(id) : nullptr;
}

CUIRequestCl* Requests() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pUIRequest : nullptr;
}

CGWUIManager* UIManager() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pUIManager : nullptr;
}

}  // namespace

// Missing context or character data counts as closed, so callers need no null checks of their own.
bool DeckEditOpen() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr && context->m_pMyCharaData != nullptr && context->m_pMyCharaData->m_dwSkillRelearnOpen != 0;
}

int CGWSkillDeck::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  if (!m_View.Create(GetUISystem(), u"", 0, 13, client.right - client.left, client.bottom - client.top, 0x8000024,
                     0x410000, this, nullptr, 0, 0, 0))
    return GW_RESULT_FAIL;
  const SIZE cell{kCellWidth, kCellHeight}, item{32, 32};
  m_View.SetCellSize(&cell);
  m_View.SetItemSize(&item);
  m_View.m_ptIconOffset = POINT{kIconOffset, 0};
  m_View.SetViewMode(1);
  m_View.m_bCountBack = false;
  m_View.m_dwCellColor = 0;
  // A single empty item stands in the view until SetSlotCount clears it and inserts the real
  // slots.
  m_View.InsertItem(-1, 0, 0, 0, u"", 0, 0, 0);
  LoadSkinImages("ui\\skilldeck.bcv", kParts, &m_Skin);
  return GW_RESULT_HANDLED;
}

int CGWSkillDeck::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  return CGWLayoutFrame::OnButtonUp(buttons, keys, x, y);
}

int CGWSkillDeck::OnResize(int w, int h) {
  CGWLayoutFrame::OnResize(w, h);
  return GW_RESULT_HANDLED;
}

// Rebuilds the view with one empty item per slot, so that a view index is also a deck slot.
// OnCommand relies on this when it passes indexes straight to FindEntry. Icons and texts are
// filled in later, on GWIVN_DRAWINFO.
void CGWSkillDeck::SetSlotCount(int n) {
  m_nSlotCount = n;
  m_View.DeleteAllItems();
  m_View.SetMaxItemCount(0);
  m_View.SetMaxItemCount(n);
  for (int slot = 0; slot < n; ++slot) m_View.InsertItem(-1, 0, 0, 0, u"", 0, uint32_t(slot), 0);
}

// Negative numbers are turned away before the casts, where -1 would become 4294967295. MenuChoice
// passes the selected index in without checking it first.
const t_ScutEntry* CGWSkillDeck::FindEntry(int page, int slot) const {
  const CScutDataCl* deck = DeckMap();
  return deck != nullptr && page >= 0 && slot >= 0 ? deck->Find(uint32_t(page), uint32_t(slot)) : nullptr;
}

// Compares each entry with the one found before it. Slots holding A, A, B, C, C give 0 and 3: the
// second A reports k = 0, the second C reports k = 3. Here k counts entries found, so it equals
// the slot number as long as no earlier slot is empty.
std::vector<int> CGWSkillDeck::Connectors() {
  std::vector<int> out;
  const CScutDataCl* deck = DeckMap();
  if (deck == nullptr) return out;
  // The deck's entries in key order (page 0, slots upwards).
  const t_ScutEntry* previous = nullptr;
  int k = -1;
  for (uint32_t slot = 0; slot < uint32_t(kMaxSlots); ++slot) {
    const t_ScutEntry* entry = deck->Find(0, slot);
    if (entry == nullptr) continue;
    if (previous != nullptr && entry->m_dwTechId == previous->m_dwTechId) out.push_back(k);
    previous = entry;
    ++k;
  }
  return out;
}

int CGWSkillDeck::OnDraw(CGWDrawContext* ctx, uint32_t) {
  CGWImageSrcManager* images = GetImageSrc();
  if (ctx == nullptr || images == nullptr) return GW_RESULT_HANDLED;
  RECT window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  ClientToScreenRect(&client);
  // All nine cells are drawn, open or not, and the connectors follow so that they lie over the
  // cell pictures.
  for (int i = 0; i < kMaxSlots; ++i) {
    const RECT cell{window.left + i * kCellWidth, window.top, window.left + (i + 1) * kCellWidth,
                    window.top + kCellHeight};
    images->DrawImage(ctx, i < m_nSlotCount ? uint32_t(i + 1) : 0, &cell, nullptr);
  }
  for (int k : Connectors()) {
    // A link runs from the middle of one 40 pixel cell to the middle of the next: k = 0 spans 20
    // to 60, k = 3 spans 140 to 180.
    const RECT link{client.left + 20 + 40 * k, client.top + 24, client.left + 60 + 40 * k, client.top + 34};
    images->DrawImage(ctx, kConnector, &link, nullptr);
  }
  return GW_RESULT_HANDLED;
}

// Runs on GWIVN_POSTDRAW, so the recast shade covers icons that are already drawn. The box is 32
// pixels square; an item starting at x = 100 gets 106 to 138.
void CGWSkillDeck::DrawDeckRecast(CGWDrawContext* ctx) {
  for (int slot = 0; slot < m_nSlotCount && slot < m_View.GetItemCount(); ++slot) {
    const t_ScutEntry* entry = FindEntry(0, slot);
    const t_TechRecord* tech = entry != nullptr ? OwnTech(entry->m_dwTechId) : nullptr;
    if (tech == nullptr) continue;
    const RECT item = SlotScreenRect(slot);
    const RECT box{item.left + kIconOffset + 1, item.top + 1, item.left + kIconOffset + 33, item.top + 33};
    DrawTechRecast(ctx, box, tech->GetRemaining(), int32_t(tech->m_dwCoolTotal));
  }
}

void CGWSkillDeck::TrackContextMenu(int x, int y) {
  CGWUISystem* ui = GetUISystem();
  CGWMenu menu;
  if (ui == nullptr || !menu.Create(ui)) return;
  menu.AppendItem(0, kMenuInfo, u"スキル情報", 0, 0, nullptr);
  // The removal entry is greyed while editing is closed. The choice comes back to this window as
  // command 6.
  menu.AppendItem(DeckEditOpen() ? 0 : kGreyed, kMenuRemove, u"デッキ登録解除", 0, 0, nullptr);
  if (CGWPopupMenu* popup = ui->CreateContextPopup()) ui->TrackPopupMenu(popup, &menu, 5, x, y, 0, this);
}

// Decides by the drop target what a finished drag means. A target of -1 takes the technique off
// the deck, which needs the edit flag. Other targets are asked for an action and a position, and
// the drop ends silently if they offer none. Filling a macro line is a local change and does not
// depend on the flag.
void CGWSkillDeck::DragEnded(int slot) {
  const t_ScutEntry* entry = FindEntry(0, slot);
  const t_TechRecord* tech = entry != nullptr ? OwnTech(entry->m_dwTechId) : nullptr;
  CGWUISystem* ui = GetUISystem();
  CGWUIManager* manager = UIManager();
  CUIRequestCl* requests = Requests();
  if (tech == nullptr || ui == nullptr || manager == nullptr || requests == nullptr) return;
  const POINT at = ui->GetMousePos();
  const int32_t target = manager->GetSkillDeckDropTarget(&at, kFromDeck);
  const bool edit = DeckEditOpen();
  // The lambda is defined after the null checks because it uses ui unchecked.
  auto refuse = [ui] {
    ui->PlayUISound5();
    PutSysMsg(kChatType, kSysColor, kNoDeckEdit);
  };
  if (target == -1) {
    if (!edit) return refuse();
    ui->PlayUISound4();
    requests->SendSkillDeckClear(0, uint32_t(slot));
    return;
  }
  uint32_t action = 0;
  int32_t position = 0;
  if (!manager->GetSkillDeckDropAction(kFromDeck, target, &at, &action, &position)) return;
  if (action == CGWUIManager::kDropMacroLine) {
    manager->SetMacroEditLineText(position, CGWMacroEditFrame::SkillLine(tech->m_Name).c_str());
  } else if (action == CGWUIManager::kDropShortcut) {
    if (!edit) ui->PlayUISound4();
    requests->SendSkillDeckSet(0, slot, CGWUIManager::kDropShortcut, uint32_t(position));
  } else if (!edit) {
    refuse();
  }
}

// Works on the selected slot, not on the place where the menu was opened. The edit flag is tested
// again because it may have changed since the menu was built.
void CGWSkillDeck::MenuChoice(uint32_t choice) {
  const int slot = m_View.GetSelectedIndex();
  const t_ScutEntry* entry = FindEntry(0, slot);
  if (choice == kMenuInfo && entry != nullptr && UIManager() != nullptr) {
    if (CGWSkillInfo* info = UIManager()->GetSkillInfoFrm()) info->ShowSkill(entry->m_dwTechId, 0, true, 0);
  } else if (choice == kMenuRemove && m_View.GetItem(slot) != nullptr) {
    if (!DeckEditOpen()) {
      if (GetUISystem() != nullptr) GetUISystem()->PlayUISound5();
      PutSysMsg(kChatType, kSysColor, kNoDeckEdit);
    } else if (CUIRequestCl* requests = Requests()) {
      requests->SendSkillDeckClear(0, uint32_t(slot));
    }
  }
}

int CGWSkillDeck::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  // Bit 0x20 in b marks a greyed entry, which must not trigger its action.
  if (code == 6 && !(b & kGreyed)) {
    MenuChoice(uint32_t(a));
    return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
  }
  if (sender != &m_View) return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
  CGWUISystem* ui = GetUISystem();
  switch (code) {
    case GWIVN_DRAGQUERY:
      if (GetMyCharaManagers() == nullptr) return GW_RESULT_HANDLED;
      // Failing the query keeps an empty slot from being dragged.
      if (FindEntry(0, int(a)) == nullptr) return GW_RESULT_FAIL;
      break;
    case GWIVN_DROP:
      if (b != 0) break;
      DragEnded(int(a));
      return GW_RESULT_HANDLED;
    case GWIVN_DBLCLK:
      if (Requests() != nullptr && ui != nullptr) {
        // The slot is found from the mouse position; a double click beside the slots yields a
        // negative number and is ignored.
        const int slot = SlotFromScreenPoint(ui->GetMousePos());
        if (slot >= 0) Requests()->SendSkillDeckMove(0, uint32_t(slot), 0);
      }
      return GW_RESULT_HANDLED;
    case GWIVN_OTHERUP:
      if ((a & kRightButton) && ui != nullptr) TrackContextMenu(ui->GetMousePos().x, ui->GetMousePos().y);
      break;
    // The view asks for icon and text as it draws, so a changed deck shows without rebuilding the
    // items. An empty slot leaves info untouched.
    case GWIVN_DRAWINFO: {
      auto* info = reinterpret_cast<CGWIconViewDrawInfo*>(b);
      const t_ScutEntry* entry = FindEntry(0, int(a));
      const t_TechRecord* tech = entry != nullptr ? OwnTech(entry->m_dwTechId) : nullptr;
      if (info == nullptr || tech == nullptr || GsOwnActor() == nullptr) return GW_RESULT_HANDLED;
      info->iconSet = 1;
      info->iconId = tech->m_dwIconIndex;
      const std::u16string text =
          FormatWString(GetMsgText(kDeckText).c_str(), tech->m_Name.c_str(), GsOwnActor()->CalcTechValue(*tech));
      // The length must be tested as a signed number first, since a negative one would turn into a
      // huge size_t.
      if (info->text != nullptr && info->textMax > 0) qvk::NStrCopyW(info->text, text.c_str(), size_t(info->textMax));
      return GW_RESULT_HANDLED;
    }
    case GWIVN_POSTDRAW:
      DrawDeckRecast(reinterpret_cast<CGWDrawContext*>(c));
      return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
    default:
      break;
  }
  return CGWScutFrame::OnCommand(code, a, b, c, sender);
}
