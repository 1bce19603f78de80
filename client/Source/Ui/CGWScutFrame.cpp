/*
 * Shows one page of shortcuts as a row of blank icon cells and fills them while drawing. The view
 * asks for a cell through GWIVN_DRAWINFO, and FillSlotInfo looks up the entry on the current page
 * and the item, tech, macro or emote behind it; GWIVN_POSTDRAW then adds recast shades and key
 * images. Nothing here changes the shortcut table: moves, clears and uses go out as requests.
 * m_nPage is the page shown and m_nDragPage the one where a drag began; they differ once the page
 * is turned in between.
 */
#include "CGWScutFrame.h"

#include "CGWRenderSet.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "ScutKeyLabels.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CMacroDataCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "CTechListCl.h"
#include "CUIRequestCl.h"
#include "EmoteList.h"
#include "FormatWString.h"
#include "ItemMarkIcons.h"
#include "MsgText.h"

#include <Bas_GNStr.h>
#include <Dx8_CNKeyMapper.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr CGWSkinPartName kParts[] = {{"GW_IMG_SCUT_ARROW_UP", CGWScutFrame::kArrowUp},
                                      {"GW_IMG_SCUT_ARROW_DOWN", CGWScutFrame::kArrowDown},
                                      {"GW_IMG_SCUT_BK", CGWScutFrame::kBack},
                                      {"GW_IMG_SCUT_ICONBK", CGWScutFrame::kIconBack},
                                      {"dummy", CGWSkinPartName::kEnd}};
constexpr int kViewX = 11, kViewY = 7, kSlotSize = 32;
constexpr uint32_t kLeftButton = 1;
constexpr uint32_t kTechText = 9105, kMacroText = 8100;
constexpr int32_t kEmoteIconCategory = 15;
// Key map entry of slot 0; slot n uses entry 27 + n, for the image and for the hint.
constexpr uint16_t kFirstSlotKey = 27;


CUIRequestCl* Requests() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pUIRequest : nullptr;
}

const t_TechRecord* OwnTech(uint32_t id) {
  const CActorCl* own = GsOwnActor();
  return own != nullptr && own->m_pTechs != nullptr ? own->m_pTechs->Find(id) : nullptr;
}

// Only places 2 and 4 have a record to show, from the item list and the equipment. An item found
// anywhere else gives null, and its slot gets no icon.
const CItemRecordCl* OwnItem(const t_ItemKey& key) {
  const CActorCl* own = GsOwnActor();
  if (own == nullptr) return nullptr;
  switch (own->FindItemPlace(key)) {
    case 2: return own->m_pItems->FindByKey(key);
    case 4: return own->m_pEquipment->FindItem(key);
    default: return nullptr;
  }
}

void SetInfo(CGWIconViewDrawInfo* info, uint32_t icon, uint32_t overlay, const std::u16string& text) {
  info->iconSet = 1;
  info->iconId = icon;
  info->overlayId = overlay;
  // The text is optional: a caller without a buffer still gets the icon.
  if (info->text != nullptr && info->textMax > 0) qvk::NStrCopyW(info->text, text.c_str(), size_t(info->textMax));
}

}  // namespace

void DrawTechRecast(CGWDrawContext* ctx, const RECT& box, int32_t remain, int32_t length) {
  // Just after the recast ends a white flash swells and fades: alpha 15 at -1, the peak of 127 at
  // -8, and 15 again at -15.
  if (remain > -16 && remain < 0) {
    const double alpha = (1.0 - std::abs(remain + 8) * 0.125) * 127.0;
    CGWRenderSet::FillRect(ctx, &box, uint32_t(std::max(0.0, alpha)) << 24 | 0xFFFFFF);
    return;
  }
  // A length of 0 must not reach the division below.
  if (remain <= 0 || length <= 0) return;
  const double f = (1.0 - double(remain) / length) * 8.0;
  // The shade clears in eight columns from right to left. With remain 50 of 100, f is 4: the four
  // columns at the right are clear, the next one is being cleared and the three to its left stay
  // dark. The clamp holds a remain above length at the rightmost column.
  const int k = std::clamp(int(f), 0, 7);
  const double frac = f - k;
  const int w = box.right - box.left;
  const RECT column{box.right - (k + 1) * w / 8, box.top, box.right - k * w / 8, box.bottom};
  // The column keeps the full shade for its first half, then fades: frac 0.75 gives (1 - 0.75) * 2
  // * 127, cut to 63.
  const uint32_t alpha = frac >= 0.5 ? uint32_t((1.0 - frac) * 2.0 * 127.0) : 127u;
  CGWRenderSet::FillRect(ctx, &column, alpha << 24);
  if (k < 7) {
    const RECT left{box.left, box.top, column.left, box.bottom};
    CGWRenderSet::FillRect(ctx, &left, 0x7F000000);
  }
}

CGWScutFrame::~CGWScutFrame() = default;

std::u16string CGWScutFrame::GetKeyText(const qvk::CNKeyMapper* keys, uint16_t entry) {
  const qvk::NKeyMapEntry* map = keys != nullptr ? keys->GetKeyMapEntry(entry) : nullptr;
  if (map == nullptr) return {};
  const std::u16string first = ScutComboText(map->m_Slot[0].m_wKey, map->m_Slot[0].m_wFlags);
  // rfind at position 0 is a prefix test: a first binding labelled NONE gives way to the second,
  // whose text is returned whatever it says.
  return first.rfind(u"NONE", 0) == 0 ? ScutComboText(map->m_Slot[1].m_wKey, map->m_Slot[1].m_wFlags) : first;
}

int CGWScutFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  m_dwBkColor = 0x00C8C8C8;
  if (!m_View.Create(GetUISystem(), u"", kViewX, kViewY, kSlotSize * kSlots, kSlotSize, 0x8000024, 0x410000, this,
                     this, kViewId, 0, 0))
    return GW_RESULT_FAIL;
  const SIZE cell{kSlotSize, kSlotSize};
  m_View.SetCellSize(&cell);
  m_View.SetItemSize(&cell);
  m_View.SetMaxItemCount(kSlots);
  m_View.m_dwCellColor = 0x00FFFFFF;
  m_View.m_nCountFont = 13;
  m_View.m_bCountBack = false;
  // The items stay blank and only carry their slot number; icon and text are looked up when the
  // view draws, so a page turn needs no refill.
  for (int slot = 0; slot < kSlots; ++slot) m_View.InsertItem(-1, 0, 0, 0, u"", 0, uint32_t(slot), 0);
  if (!m_PageText.Create(GetUISystem(), u"1", 272, 16, 16, 16, 0x10000024, 0, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_PageText.SetTextColor(0xFFE1E1E1);
  LoadSkinImages("ui\\scut.bcv", kParts, &m_Skin);
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

void CGWScutFrame::SetPage(int page) {
  if (page >= 0 && page < m_nPageCount) m_nPage = page;
}

RECT CGWScutFrame::SkinBase() const {
  RECT client;
  GetClientRect(&client);
  ClientToScreenRect(&client);
  return client;
}

void CGWScutFrame::PressPart(uint32_t id) {
  if (id != kArrowUp && id != kArrowDown) return;
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound4();
  // The up arrow goes to the next page, as a wheel turn up does.
  if (id == kArrowUp)
    NextPage();
  else
    PrevPage();
}

int CGWScutFrame::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  // The press only takes the capture; which arrow counts is decided at the release, so sliding off
  // an arrow first turns no page.
  if (buttons == kLeftButton && ui != nullptr && ui->GetCapture() == nullptr && !m_bArrowPress) {
    m_bArrowPress = true;
    ui->SetCapture(this);
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnButtonDown(buttons, keys, x, y);
}

int CGWScutFrame::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if ((buttons & kLeftButton) && ui != nullptr && ui->GetCapture() == this && m_bArrowPress) {
    m_bArrowPress = false;
    ui->ReleaseCapture();
    const RECT base = SkinBase();
    for (int i = 0; i < m_Skin.GetPartCount(); ++i)
      if (m_Skin.PtInPart(i, x, y, base)) PressPart(m_Skin.Parts().GetPart(i)->m_dwID);
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnButtonUp(buttons, keys, x, y);
}

int CGWScutFrame::OnMouseWheel(uint32_t, int, int, int delta) {
  if (delta >= 120) NextPage();
  if (delta <= -120) PrevPage();
  return GW_RESULT_HANDLED;
}

void CGWScutFrame::OnCaptureLost(CGWBase* window) {
  m_bArrowPress = false;
  CGWLayoutFrame::OnCaptureLost(window);
}

int CGWScutFrame::OnResize(int w, int h) {
  CGWLayoutFrame::OnResize(w, h);
  if (m_View.IsCreated()) m_View.SetWindowPos(kViewX, kViewY, 0, 0, GW_SWP_NOSIZE);
  return GW_RESULT_HANDLED;
}

int CGWScutFrame::HitTest(POINT screen) {
  const int code = CGWLayoutFrame::HitTest(screen);
  // Codes other than 1, 8 and 16 pass unchanged; these three become 1 over an arrow and 3 on the
  // rest of the frame.
  if (code != 1 && code != 8 && code != 16) return code;
  const RECT base = SkinBase();
  for (int i = 0; i < m_Skin.GetPartCount(); ++i) {
    const uint32_t id = m_Skin.Parts().GetPart(i)->m_dwID;
    if ((id == kArrowUp || id == kArrowDown) && m_Skin.PtInPart(i, screen.x, screen.y, base)) return 1;
  }
  return 3;
}

int CGWScutFrame::OnUpdate() {
  m_nHover = kNoHover;
  if (const CGWUISystem* ui = GetUISystem()) {
    const int slot = SlotFromScreenPoint(ui->GetMousePos());
    // The hover code is 1001 plus the slot, and OnDraw takes 1001 off again: slot 2 is kept as
    // 1003.
    if (slot >= 0) m_nHover = 1001 + slot;
  }
  return GW_RESULT_HANDLED;
}

int CGWScutFrame::SlotFromScreenPoint(POINT screen) const {
  if (!m_View.IsCreated()) return -1;
  for (int slot = 0; slot < m_View.GetItemCount(); ++slot) {
    RECT rc;
    m_View.GetItemRect(&rc, slot);
    m_View.ClientToScreenRect(&rc);
    // Right and bottom edges count as outside, so a point on the border of two cells belongs to
    // one slot only.
    if (screen.x >= rc.left && screen.x < rc.right && screen.y >= rc.top && screen.y < rc.bottom) return slot;
  }
  return -1;
}

const t_ScutEntry* CGWScutFrame::FindEntry(int page, int slot) const {
  const CMyCharaManagerSetCl* set = GetMyCharaManagers();
  // Negative numbers are stopped here, since the casts below would turn them into huge indexes.
  if (set == nullptr || set->m_pShortcuts == nullptr || page < 0 || slot < 0) return nullptr;
  return set->m_pShortcuts->Find(uint32_t(page), uint32_t(slot));
}

// Fills info only when the entry's target is found; otherwise info stays as the view passed it, so
// a shortcut to an item no longer owned gets no icon from here. The check for the own actor also
// covers the tech case, which uses it without another test.
int CGWScutFrame::FillSlotInfo(CGWIconViewDrawInfo* info, const t_ScutEntry* entry) const {
  if (entry == nullptr || GsOwnActor() == nullptr) return GW_RESULT_HANDLED;
  switch (entry->m_dwKind) {
    case t_ScutEntry::kItem:
      if (const CItemRecordCl* item = OwnItem(entry->m_ItemKey)) {
        SetInfo(info, item->Base().m_dwIconIndex, 0, item->DisplayName());
        if (item->Base().m_dwFlags & CItemRecordCl::kFlagStacks) info->count = item->Count();
      }
      break;
    case t_ScutEntry::kTech:
      if (const t_TechRecord* tech = OwnTech(entry->m_dwTechId))
        SetInfo(info, tech->m_dwIconIndex, 0,
                FormatWString(GetMsgText(kTechText).c_str(), tech->m_Name.c_str(), GsOwnActor()->CalcTechValue(*tech)));
      break;
    case t_ScutEntry::kMacro: {
      const t_MacroData* macro = FindMacroData(entry->m_dwMacroNumber);
      if (macro != nullptr && !macro->m_Title.empty()) {
        // An icon that is not a macro icon gets the default macro icon as overlay.
        SetInfo(info, macro->m_dwIconIndex, IsMacroIcon(macro->m_dwIconIndex) ? 0 : MacroIconDefault(),
                macro->m_Title);
      } else if (info->text != nullptr && info->textMax > 0) {
        // An untitled or missing macro gets just its number as text and no icon.
        const std::u16string text = FormatWString(GetMsgText(kMacroText).c_str(), int(entry->m_dwMacroNumber));
        qvk::NStrCopyW(info->text, text.c_str(), size_t(info->textMax));
      }
      break;
    }
    case t_ScutEntry::kEmote:
      if (const t_EmoteEntry* emote = GetEmoteListEntry(int32_t(entry->m_dwEmoteIndex)))
        SetInfo(info, GetCategoryIconIndex(kEmoteIconCategory, emote->dwIcon), 0, emote->strName);
      break;
    default:
      break;
  }
  return GW_RESULT_HANDLED;
}

RECT CGWScutFrame::SlotScreenRect(int slot) const {
  RECT box;
  m_View.GetItemRect(&box, slot);
  m_View.ClientToScreenRect(&box);
  return box;
}

void CGWScutFrame::DrawSlotExtras(CGWDrawContext* ctx) {
  if (GsOwnActor() == nullptr) return;
  for (int slot = 0; slot < m_View.GetItemCount(); ++slot) {
    const t_ScutEntry* entry = FindEntry(m_nPage, slot);
    const t_TechRecord* tech =
        entry != nullptr && entry->m_dwKind == t_ScutEntry::kTech ? OwnTech(entry->m_dwTechId) : nullptr;
    if (tech == nullptr) continue;
    const RECT box = SlotScreenRect(slot);
    DrawTechRecast(ctx, RECT{box.left + 1, box.top + 1, box.right + 1, box.bottom + 1}, tech->GetRemaining(),
                   int32_t(tech->m_dwCoolTotal));
  }
  // Drawn last so that the recast shades do not darken the key images.
  DrawKeyImages(ctx);
}

void CGWScutFrame::DrawKeyImages(CGWDrawContext* ctx) {
  CGWImageSrcManager* images = GetImageSrc();
  if (images == nullptr) return;
  const qvk::CNKeyMapper* keys = ScutPlayKeys();
  for (int slot = 0; slot < m_View.GetItemCount(); ++slot) {
    const RECT box = SlotScreenRect(slot);
    images->DrawImage(ctx, ScutKeyImage(keys, uint16_t(kFirstSlotKey + slot)), &box, nullptr);
  }
}

int CGWScutFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (sender != &m_View) return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
  CUIRequestCl* requests = Requests();
  switch (code) {
    case GWIVN_PRESS:
      return GW_RESULT_FAIL;
    case GWIVN_DROPQUERY:
      // A drop on a page other than the drag's own is answered here, without the base class.
      if (m_nDragPage != m_nPage) return GW_RESULT_HANDLED;
      break;
    case GWIVN_MOVE:
      // Both pages go out, so a drag can cross pages: from slot 3 of page 0 to slot 5 of page 1 it
      // sends (0, 3, 1, 5). A target outside the row sends nothing.
      if (int(b) >= 0 && int(b) < kSlots && requests != nullptr)
        requests->SendScutSet(uint32_t(m_nDragPage), uint32_t(a), uint32_t(m_nPage), uint32_t(b));
      return GW_RESULT_FAIL;
    case GWIVN_DRAGQUERY:
      // Reset first, so that a refused drag leaves no page of an earlier one for the double click
      // below.
      m_nDragPage = -1;
      if (GetMyCharaManagers() == nullptr) return GW_RESULT_HANDLED;
      if (FindEntry(m_nPage, int(a)) == nullptr) return GW_RESULT_FAIL;
      m_nDragPage = m_nPage;
      break;
    case GWIVN_DROP:
      // With b at 0 the drag clears the entry it started from; other values go to the base class.
      if (b != 0) break;
      if (requests != nullptr) requests->SendScutClear(uint32_t(m_nDragPage), uint32_t(a));
      return GW_RESULT_HANDLED;
    case GWIVN_DBLCLK:
      if (requests != nullptr && GetUISystem() != nullptr) {
        const int slot = SlotFromScreenPoint(GetUISystem()->GetMousePos());
        // The page is the one noted by the last drag query, not m_nPage; if that query was refused
        // it is -1 and nothing is sent.
        if (slot >= 0 && m_nDragPage >= 0) requests->UseShortcut(uint32_t(m_nDragPage), uint32_t(slot), 0);
      }
      return GW_RESULT_HANDLED;
    case GWIVN_DRAWINFO: {
      auto* info = reinterpret_cast<CGWIconViewDrawInfo*>(b);
      return info != nullptr ? FillSlotInfo(info, FindEntry(m_nPage, int(a))) : GW_RESULT_HANDLED;
    }
    case GWIVN_POSTDRAW:
      DrawSlotExtras(reinterpret_cast<CGWDrawContext*>(c));
      break;
    default:
      break;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

int CGWScutFrame::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& visible = VisibleClientRect();
  if (ctx == nullptr || visible.right <= visible.left || visible.bottom <= visible.top) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  CGWImageSrcManager* images = GetImageSrc();
  RECT client;
  GetClientRect(&client);
  ClientToScreenRect(&client);
  if (images != nullptr) {
    if (!m_bNoBackground) images->DrawImage(ctx, kBack, &client, nullptr);
    // Reaches two pixels above and below the cells: they span 7 to 39, this 5 to 41.
    const RECT iconBack{client.left + 8, client.top + 5, client.left + 292, client.top + 41};
    images->DrawImage(ctx, kIconBack, &iconBack, nullptr);
    m_Skin.DrawPart(images, kArrowUp, client, ctx);
    m_Skin.DrawPart(images, kArrowDown, client, ctx);
  }
  m_PageText.SetText(FormatWString(u"%d", m_nPage + 1).c_str());
  const int hovered = m_nHover - 1001;
  if (m_nHover != kNoHover && hovered >= 0 && hovered < m_View.GetItemCount())
    DrawScutKeyHint(ctx, SlotScreenRect(hovered), GetKeyText(ScutPlayKeys(), uint16_t(kFirstSlotKey + hovered)));
  return GW_RESULT_HANDLED;
}
