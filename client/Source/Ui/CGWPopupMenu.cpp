/*
 * Shows a menu and its open submenus as one window and reports the entry chosen. TrackMenu takes a
 * reference to the root list, places it and activates the window; DetachMenu gives the reference
 * back. Item rectangles are in screen coordinates, so mouse positions are converted before Track
 * finds the entry, highlights it and opens its submenu. A press followed by a release on an entry
 * without submenu closes the menu and posts GWPMN_CHOSEN to the owner. Submenus reach outside the
 * window's own rectangle, so hit tests and drawing go by the lists instead.
 */
#include "CGWPopupMenu.h"

#include "CGWImageSrcManager.h"
#include "CGWRenderSet.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include <algorithm>

namespace {

constexpr uint32_t kArrowImage = 20001;
constexpr uint32_t kCheckImage = 20002;
constexpr int kPiece = 8;          // frame pieces are 8 x 8
constexpr int kFrameOverhang = 4;  // the frame reaches this far above and below the list
constexpr int kSubmenuOverlap = 12;
constexpr int kSubmenuLift = 20;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kGrey = 0xFF808080;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kHighlightFill = 0x785050FF;

struct PopupImage {
  uint32_t id;
  RECT src;
};
// The ids are those that DrawList and DrawItem ask for; OnCreate registers them all.
constexpr PopupImage kImages[] = {
    {7, {346, 264, 354, 272}},         {8, {354, 264, 362, 272}},         {9, {398, 264, 406, 272}},
    {10, {346, 267, 354, 275}},        {11, {398, 267, 406, 275}},        {12, {346, 272, 354, 280}},
    {13, {354, 272, 362, 280}},        {14, {398, 272, 406, 280}},        {16, {354, 267, 362, 275}},
    {kArrowImage, {45, 372, 53, 380}}, {kCheckImage, {20, 372, 28, 380}},
};

}  // namespace

CGWPopupMenu::~CGWPopupMenu() {
  // Harmless after OnDestroy, since the list pointer is already null by then.
  DetachMenu();
}

int CGWPopupMenu::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  for (const PopupImage& image : kImages)
    GetImageSrc()->AddImage(image.id, "ui\\image\\ui_003.tga", &image.src, 1.0f, 0xFFFFFFFF, 0, false);
  return GW_RESULT_HANDLED;
}

int CGWPopupMenu::OnDestroy() {
  DetachMenu();
  return CGWBase::OnDestroy();
}

int CGWPopupMenu::OnActivate(bool active) {
  if (!active && GetUISystem() != nullptr) GetUISystem()->ClosePopupMenu();
  return CGWBase::OnActivate(active);
}

// ---- the shown list ----

bool CGWPopupMenu::TrackMenu(CGWMenuItemList* list, uint32_t flags, int x, int y, CGWBase* owner) {
  if (list == nullptr) return false;
  SetOwner(owner);
  // The new list is referenced before the old one is released, so showing the same list again
  // cannot free it in between.
  list->AddRef();
  if (m_pList != nullptr) m_pList->Release();
  m_pList = list;
  m_dwTrackFlags = flags;
  m_nClickState = 0;
  PlaceRoot(x, y, flags);
  m_pList->CloseSubmenus();
  const RECT& rc = m_pList->m_rc;
  // The window covers only the root list.
  SetWindowPos(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, 0);
  if (GetUISystem() != nullptr) GetUISystem()->ActivateWindow(this);
  return true;
}

void CGWPopupMenu::DetachMenu() {
  if (m_pList != nullptr) m_pList->Release();
  m_pList = nullptr;
  SetOwner(GetParent());
  m_dwTrackFlags = 0;
  m_nClickState = 0;
}

void CGWPopupMenu::PlaceRoot(int x, int y, uint32_t flags) {
  // Measured at the origin, so right and bottom are the width and height until Offset moves the
  // list.
  m_pList->Measure(GetWindowFont());
  const int w = m_pList->m_rc.right, h = m_pList->m_rc.bottom;
  if (flags & GWTPM_CENTERX) {
    x -= w / 2;
  } else if (flags & GWTPM_RIGHTALIGN) {
    x -= w;
  }
  if (flags & GWTPM_CENTERY) {
    y -= h / 2;
  } else if (flags & GWTPM_BOTTOMALIGN) {
    y -= h;
  }
  // Flips to the other side of the point: on a screen 800 wide, a list of 120 at x = 700 would
  // reach 820 and moves to 580.
  if (x + w >= Metric(GWM_SCREEN_W)) x -= w;
  if (y + h >= Metric(GWM_SCREEN_H)) y -= h;
  // A list that would start off the left or top edge is held at it.
  m_pList->Offset(std::max(x, 0), std::max(y, 0));
}

void CGWPopupMenu::PlaceSubmenu(CGWMenuItemList* sub, const CGWMenuItemList& parent,
                                const CGWMenuItem& item) {
  sub->Measure(GetWindowFont());
  const int w = sub->m_rc.right, h = sub->m_rc.bottom;
  const int parentW = parent.m_rc.right - parent.m_rc.left;
  int x = item.m_rc.right, y = item.m_rc.top;
  // A submenu opens to the right only if its parent did, so a branch that has turned left goes on
  // leftwards until the screen edge turns it back.
  bool right = parent.m_bOpensRight && x + parentW + w < Metric(GWM_SCREEN_W);
  if (!right) x = parent.m_rc.left - w;
  if (x < 0) {
    x = parent.m_rc.right;
    right = true;
  }
  x += right ? -kSubmenuOverlap : kSubmenuOverlap;
  // Opened upwards when too low: with y = 560, height 100 and a screen of 600 it starts at 480 and
  // ends 20 below the entry's top.
  if (y + h >= Metric(GWM_SCREEN_H)) y = y - h + kSubmenuLift;
  sub->m_bOpensRight = right;
  sub->Offset(x, y);
}

void CGWPopupMenu::OpenSubmenu(CGWMenuItem* item, const CGWMenuItemList& parent) {
  if (item->m_pSubMenu == nullptr || item->IsDisabled()) return;
  // Branches left open inside the submenu are closed first, so it appears with only its own
  // entries.
  item->m_pSubMenu->CloseSubmenus();
  PlaceSubmenu(item->m_pSubMenu, parent, *item);
  item->m_dwFlags |= GWMF_OPEN;
}

CGWMenuItemList::Hit CGWPopupMenu::ShownItemAt(const POINT& screen) const {
  if (m_pList == nullptr || !(GetStyle() & GWS_VISIBLE)) return {nullptr, nullptr};
  return m_pList->ItemFromPoint(screen);
}

CGWMenuItemList::Hit CGWPopupMenu::Track(const POINT& screen) {
  const CGWMenuItemList::Hit hit = ShownItemAt(screen);
  // Staying on the hot entry changes nothing, and leaving the entries keeps the open branch, so
  // the pointer can cross a gap without losing it.
  if (hit.item == nullptr || hit.item == hit.list->m_pHot) return hit;
  hit.list->CloseSubmenus();
  hit.item->m_dwFlags |= GWMF_HIGHLIGHT;
  hit.list->m_pHot = hit.item;
  OpenSubmenu(hit.item, *hit.list);
  return hit;
}

// ---- mouse ----

int CGWPopupMenu::HitTest(POINT screen) {
  // Points on the frame or between lists do not belong to the menu.
  return ShownItemAt(screen).item != nullptr ? 1 : 0;
}

CGWBase* CGWPopupMenu::ChildWindowFromPoint(const POINT* screen) {
  return ShownItemAt(*screen).item != nullptr ? this : nullptr;
}

int CGWPopupMenu::OnMouseMove(uint32_t keys, int x, int y) {
  POINT screen{x, y};
  ClientToScreen(&screen);
  Track(screen);
  return CGWBase::OnMouseMove(keys, x, y);
}

int CGWPopupMenu::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  // A press counts only while no window holds the capture and no other press is pending.
  if (ui == nullptr || ui->GetCapture() != nullptr || m_pList == nullptr || m_nClickState != 0)
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  m_nClickState = 1;
  return GW_RESULT_HANDLED;
}

int CGWPopupMenu::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if (ui != nullptr && ui->GetCapture() == this) ui->ReleaseCapture();
  // A release without a press taken here chooses nothing, as when the button was pressed before
  // the menu appeared.
  if (m_pList == nullptr || m_nClickState != 1) return CGWBase::OnButtonUp(buttons, keys, x, y);
  POINT screen{x, y};
  ClientToScreen(&screen);
  const CGWMenuItem* item = Track(screen).item;
  m_nClickState = 0;
  // Releasing beside the entries or on one with a submenu leaves the menu open.
  if (item == nullptr || item->m_pSubMenu != nullptr) return GW_RESULT_HANDLED;
  // Closed before the owner hears of the choice, so that the owner may open
  // the next menu at once; a disabled entry is shown grey and carries out nothing.
  CGWBase* owner = GetOwner();
  const bool post = item->m_dwID != 0 && owner != nullptr && !item->IsDisabled();
  // Copied while the list is still held. Closing can release it, so item must not be touched
  // afterwards.
  const uint32_t id = item->m_dwID, word = item->m_dwWord, flags = item->m_dwFlags;
  if (ui != nullptr) ui->ClosePopupMenu();
  if (post) PostNotify(owner, GWPMN_CHOSEN, id, word, flags, this);
  return GW_RESULT_HANDLED;
}

void CGWPopupMenu::OnCaptureLost(CGWBase* window) {
  // A press whose capture is lost no longer counts.
  m_nClickState = 0;
  CGWBase::OnCaptureLost(window);
}

// ---- drawing ----

int CGWPopupMenu::OnDraw(CGWDrawContext* ctx, uint32_t) {
  CGWUISystem* ui = GetUISystem();
  if (ctx == nullptr || ui == nullptr || m_pList == nullptr) return GW_RESULT_HANDLED;
  RECT screen;
  ui->GetScreenRect(&screen);
  // The viewport is widened to the whole screen, or submenus would be cut off at the root list's
  // rectangle.
  CGWViewportScope scope(ctx, screen);
  DrawList(ctx, *m_pList);
  return GW_RESULT_HANDLED;
}

void CGWPopupMenu::DrawList(CGWDrawContext* ctx, const CGWMenuItemList& list) {
  const LONG l = list.m_rc.left, r = list.m_rc.right;
  // A list from 100 to 160 gets a frame from 96 to 164.
  const LONG t = list.m_rc.top - kFrameOverhang, b = list.m_rc.bottom + kFrameOverhang;
  const RECT pieces[] = {
      {l, t, l + kPiece, t + kPiece},
      {l + kPiece, t, r - kPiece, t + kPiece},
      {r - kPiece, t, r, t + kPiece},
      {l, t + kPiece, l + kPiece, b - kPiece},
      {r - kPiece, t + kPiece, r, b - kPiece},
      {l, b - kPiece, l + kPiece, b},
      {l + kPiece, b - kPiece, r - kPiece, b},
      {r - kPiece, b - kPiece, r, b},
      {l + kPiece, t + kPiece, r - kPiece, b - kPiece},
  };
  // Matched to the rectangles by position: corners and edges from the top left, the middle last.
  // Both arrays must change together.
  constexpr uint32_t kPieceIDs[] = {7, 8, 9, 10, 11, 12, 13, 14, 16};
  for (size_t i = 0; i < std::size(pieces); ++i)
    GetImageSrc()->DrawImage(ctx, kPieceIDs[i], &pieces[i], nullptr);
  for (const CGWMenuItem* item : list.Items()) DrawItem(ctx, *item);
  // A second pass, so that submenus, which overlap their parent by 12, lie above all its entries.
  for (const CGWMenuItem* item : list.Items())
    if (item->m_pSubMenu != nullptr && item->IsOpen() && !item->IsDisabled())
      DrawList(ctx, *item->m_pSubMenu);
}

void CGWPopupMenu::DrawItem(CGWDrawContext* ctx, const CGWMenuItem& item) {
  const RECT& rc = item.m_rc;
  if (item.IsSeparator()) {
    const RECT dark{rc.left + 8, rc.top + 4, rc.right - 8, rc.top + 5};
    const RECT light{dark.left, dark.bottom, dark.right, dark.bottom + 1};
    CGWRenderSet::FillRect(ctx, &dark, kGrey);
    CGWRenderSet::FillRect(ctx, &light, kWhite);
    return;
  }
  const bool hot = item.IsHighlighted();
  if (hot) {
    const RECT fill{rc.left + 2, rc.top, rc.right - 2, rc.bottom};
    CGWRenderSet::FillRect(ctx, &fill, kHighlightFill);
  }
  // Not tested for null here, because OnDraw has already done so.
  CGWRenderSet* set = GetUISystem()->GetRenderSet();
  int x = rc.left + 18, y = rc.top + 2;
  // Disabled text moves one pixel right and down; under the pointer a white copy one pixel further
  // gives it an embossed look.
  if (item.IsDisabled()) {
    ++x, ++y;
    if (hot) set->DrawText(ctx, x + 1, y + 1, GetFontID(), item.m_szText, kWhite);
  }
  // A merely greyed entry turns black under the pointer, a disabled one stays grey.
  const bool grey = item.IsDisabled() || ((item.m_dwFlags & GWMF_GREYED) && !hot);
  set->DrawText(ctx, x, y, GetFontID(), item.m_szText, grey ? kGrey : kBlack);
  if (item.m_dwFlags & GWMF_CHECKED) {
    // The mark fits into the 18 pixels left free before the text.
    const RECT check{rc.left + 6, rc.top + 4, rc.left + 14, rc.top + 12};
    GetImageSrc()->DrawImage(ctx, kCheckImage, &check, nullptr);
  }
  if (item.m_pSubMenu != nullptr) {
    const RECT arrow{rc.right - 15, rc.top + 4, rc.right - 7, rc.top + 12};
    GetImageSrc()->DrawImage(ctx, kArrowImage, &arrow, nullptr);
  }
}
