/*
 * Keeps a row of tabs, draws the ones scrolled into view and turns mouse input into notifications
 * to the owner. Drawing and hit testing both go through VisibleTabs, so a click lands on the tab
 * that is seen there. A click doesn't change the current tab here; the owner answers it by calling
 * SetCurTab. OnCreate empties the list and makes the scroll bar, so tabs are added after it.
 * Between press and release the strip holds the mouse capture and m_bHeld together, and the move
 * and release handlers require both.
 */
#include "CGWTabCtrl.h"

#include "CGWImageSrcManager.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <algorithm>

namespace {

constexpr uint32_t kLeftButton = 1;
// An owner's answer that makes the mouse handlers stop and return GW_RESULT_FAIL.
constexpr uint32_t kRefused = 0x80000000u;
constexpr uint32_t kExWithStrip = 0x40000;
constexpr uint32_t kExStripBits = 0x40000 | 0x80000 | 0x100000 | GWTCS_EX_BOTTOM;
constexpr uint32_t kBarStyle = GWS_HSCROLL | GWS_VISIBLE | GWS_CHILD;
constexpr int kMetricClientScrollW = 17, kMetricClientScrollH = 18;
constexpr int kBarHeight = 16, kFaceHeight = 24, kFaceEnd = 8;
constexpr int kWheelNotch = 120;
// Each face is three consecutive images: 144 to 146 for the current tab, 147 to 149 for the
// others.
constexpr uint32_t kCurrentFace = 144, kOtherFace = 147, kLastColoured = 149;

struct FaceImage {
  uint32_t id;
  RECT src;
};
// The order within a face is left end, right end, middle; DrawTabFace counts on it when it adds 1
// and 2 to the first id.
constexpr FaceImage kFaceImages[] = {
    {144, {80, 40, 88, 64}},   {145, {144, 40, 152, 64}}, {146, {88, 40, 144, 64}},
    {147, {160, 40, 168, 64}}, {148, {224, 40, 232, 64}}, {149, {168, 40, 224, 64}},
};

bool Inside(const RECT& rc, int x, int y) {
  return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

uintptr_t Ptr(const void* p) {
  return reinterpret_cast<uintptr_t>(p);
}

}  // namespace

CGWTabCtrl::~CGWTabCtrl() = default;

bool CGWTabCtrl::PreCreateWindow(CGWCreateParams* params) {
  // Any one of the four strip bits brings in 0x40000 as well.
  if (params->m_dwExStyle & kExStripBits) params->m_dwExStyle |= kExWithStrip;
  return true;
}

int CGWTabCtrl::OnCreate(const CGWCreateParams*) {
  // The window object's creation step is left out: the strip keeps no window scroll bars.
  m_listTab.clear();
  if (!m_ScrollBar.Create(GetUISystem(), u"h scroll", 0, 0, 32, 16, kBarStyle, 0, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_ScrollBar.SetRange(0, 0);
  m_ScrollBar.SetPage(1);
  for (const FaceImage& face : kFaceImages)
    GetImageSrc()->AddImage(face.id, "ui\\image\\ui_003.tga", &face.src, 1.0f, 0xFFFFFFFF, 0, true);
  // With no tabs yet the total width is 0, so this hides the bar that was just created visible.
  UpdateScrollBar();
  return GW_RESULT_HANDLED;
}

int CGWTabCtrl::Notify(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c) {
  // Without an owner the answer is 0, which no handler takes for a refusal.
  return GetOwner() != nullptr ? PostNotify(GetOwner(), code, a, b, c, this) : 0;
}

// ---- tabs ----

const CGWTabEntry* CGWTabCtrl::Find(int id) const {
  // The first match wins when ids repeat, as AddTab doesn't check for duplicates. The pointer
  // leads into m_listTab, so adding or removing tabs can invalidate it.
  const auto it =
      std::find_if(m_listTab.begin(), m_listTab.end(), [id](const CGWTabEntry& t) { return t.id == id; });
  return it != m_listTab.end() ? &*it : nullptr;
}

bool CGWTabCtrl::AddTab(int id, const CGWTabInfo& info) {
  int textWidth = 0, charWidth = 0;
  if (qvk::CNFont* font = GetWindowFont()) {
    font->GetTextExtentW(info.caption.c_str(), static_cast<int>(info.caption.size()), 0, &textWidth, nullptr);
    charWidth = font->GetWidth();
  }
  // One character width of padding on each side, but no less than the minimum. With characters 8
  // wide, a caption of 40 gives 56, while one of 10 gives 26 and is raised to 32. Without a font
  // the minimum is used.
  const int width = std::max(m_nMinTabWidth, textWidth + 2 * charWidth);
  m_listTab.push_back({id, info, RECT{0, 0, width, m_sizeTab.cy}});
  // The first tab becomes current by itself. After RemoveAllTabs the old id is still set, so the
  // owner has to select a tab unless it reuses that id.
  if (m_nCurTab == -1) m_nCurTab = id;
  Notify(GWTCN_ADDED, static_cast<uint32_t>(id), 0, 0);
  UpdateScrollBar();
  return false;
}

bool CGWTabCtrl::RemoveAllTabs() {
  m_listTab.clear();
  return false;
}

int CGWTabCtrl::SetCurTab(int id) {
  // An unknown id changes nothing, and the owner isn't notified of a change.
  if (Find(id) != nullptr) m_nCurTab = id;
  return m_nCurTab;
}

bool CGWTabCtrl::GetTabInfo(int id, CGWTabInfo* out) const {
  const CGWTabEntry* tab = Find(id);
  if (tab == nullptr || out == nullptr) return false;
  *out = tab->info;
  return true;
}

uint32_t CGWTabCtrl::GetTabData(int id) const {
  const CGWTabEntry* tab = Find(id);
  return tab != nullptr ? tab->info.data : 0;
}

bool CGWTabCtrl::GetTabRect(int id, RECT* out) const {
  if (out == nullptr) return false;
  *out = RECT{0, 0, 0, 0};
  // Adds up the widths of the tabs before this one: after tabs of 40 and 56 the third starts at
  // 96. Scrolling isn't counted, so the result can differ from where VisibleTabs places the tab.
  LONG x = 0;
  for (const CGWTabEntry& tab : m_listTab) {
    if (tab.id == id) {
      *out = RECT{tab.rect.left + x, tab.rect.top, tab.rect.right + x, tab.rect.bottom};
      return true;
    }
    x += tab.rect.right - tab.rect.left;
  }
  return false;
}

void CGWTabCtrl::GetPageRect(bool withoutStrip, RECT* out) const {
  GetClientRect(out);
  if (!withoutStrip) return;
  if (GetExStyle() & GWTCS_EX_BOTTOM)
    out->bottom -= m_sizeTab.cy;
  else
    out->top += m_sizeTab.cy;
}

// ---- geometry ----

RECT CGWTabCtrl::StripRect() const {
  RECT rc;
  GetClientRect(&rc);
  if (GetExStyle() & GWTCS_EX_BOTTOM)
    rc.top = rc.bottom - m_sizeTab.cy;
  else
    rc.bottom = rc.top + m_sizeTab.cy;
  return rc;
}

int CGWTabCtrl::TotalWidth() const {
  int sum = 0;
  for (const CGWTabEntry& tab : m_listTab) sum += tab.rect.right - tab.rect.left;
  return sum;
}

std::vector<CGWTabCtrl::Placed> CGWTabCtrl::VisibleTabs() const {
  const RECT strip = StripRect();
  const int count = GetTabCount();
  // The scroll position is the index of the first tab shown; a negative one counts as 0.
  const int first = std::max(m_ScrollBar.GetPos(), 0);
  int end = count;
  if (TotalWidth() > strip.right - strip.left) {
    // When the tabs don't fit, room for the two arrows is set aside and tabs are taken until the
    // rest is filled, plus one more for the part still in view. With a strip of 200, arrows of 16
    // and tabs of 60, room is 168: three tabs reach 180, and a fourth, if there is one, is added
    // and clipped when drawn.
    const int room = (strip.right - strip.left) - 2 * Metric(kMetricClientScrollW);
    int taken = 0;
    end = first;
    while (end < count && taken < room) taken += m_listTab[size_t(end++)].rect.right;
    end = std::min(end + 1, count);
  }
  std::vector<Placed> out;
  LONG x = strip.left;
  for (int i = first; i < end; ++i) {
    const CGWTabEntry& tab = m_listTab[size_t(i)];
    const LONG w = tab.rect.right - tab.rect.left;
    out.push_back({&tab, RECT{x, strip.top, x + w, strip.bottom}});
    x += w;
  }
  return out;
}

const CGWTabEntry* CGWTabCtrl::TabAt(int x, int y) const {
  // Right and bottom edges are exclusive, so neighbouring tabs can't both match a point.
  for (const Placed& p : VisibleTabs())
    if (Inside(p.rect, x, y)) return p.tab;
  return nullptr;
}

void CGWTabCtrl::UpdateScrollBar() {
  // Resizing, moving or adding tabs can lead here before OnCreate has made the bar.
  if (!m_ScrollBar.IsCreated()) return;
  RECT client;
  GetClientRect(&client);
  if (TotalWidth() <= client.right - client.left) {
    m_ScrollBar.ShowWindow(GW_SW_HIDE);
    return;
  }
  // The range ends at the last index, so even the last tab can be scrolled to the front.
  m_ScrollBar.SetRange(0, GetTabCount() - 1);
  const int width = 2 * Metric(GWM_VSCROLL_W);
  const int y = (GetExStyle() & GWTCS_EX_BOTTOM) ? client.bottom - m_sizeTab.cy
                                                 : client.top + m_sizeTab.cy - Metric(kMetricClientScrollH);
  m_ScrollBar.SetWindowPos(client.right - width, y, width, kBarHeight, 0);
  m_ScrollBar.SetPage(1);
  m_ScrollBar.ShowWindow(GW_SW_NORMAL);
}

int CGWTabCtrl::OnResize(int w, int h) {
  if (CGWBase::OnResize(w, h) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  UpdateScrollBar();
  return GW_RESULT_HANDLED;
}

int CGWTabCtrl::OnMoveTo(int x, int y) {
  if (CGWBase::OnMoveTo(x, y) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  UpdateScrollBar();
  return GW_RESULT_HANDLED;
}

// ---- drawing ----

int CGWTabCtrl::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  // The owner draws everything, so this comes before the visibility and font checks. The pointers
  // are meant for the length of the call.
  if (GetStyle() & GWTCS_OWNERDRAW) {
    Notify(GWTCN_OWNERDRAW, Ptr(ctx), value, Ptr(this));
    return GW_RESULT_HANDLED;
  }
  const RECT& visible = VisibleClientRect();
  if (!ClientShown(ctx)) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (GetWindowFont() == nullptr || game == nullptr) return GW_RESULT_HANDLED;
  const int margin = Metric(GWM_TEXT_MARGIN);
  for (const Placed& p : VisibleTabs()) {
    // Works on a copy, since the conversion to screen coordinates is done in place.
    RECT face = p.rect;
    ClientToScreenRect(&face);
    const bool current = p.tab->id == m_nCurTab;
    DrawTabFace(ctx, &face, &visible, current, current ? m_dwBkColor : m_dwTabColor);
    game->m_pFontMan->DrawTextW(ctx->m_pd3dDevice, face.left + margin + 2, face.top, &visible,
                                static_cast<int>(GetFontID()), p.tab->info.caption.c_str(), -1,
                                current ? m_dwCurTextColor : m_dwTextColor);
  }
  return GW_RESULT_HANDLED;
}

void CGWTabCtrl::DrawTabFace(CGWDrawContext* ctx, const RECT* tab, const RECT* clip, bool current,
                             uint32_t color) {
  if (ctx == nullptr || tab == nullptr || clip == nullptr) return;
  CGWViewportScope scope(ctx, *clip);
  CGWImageSrcManager* images = GetImageSrc();
  // Recolours all ids from 0 to 149, not just the three drawn, so each face must set its colour
  // before drawing.
  images->SetImageColors(0, kLastColoured, color);
  const uint32_t first = current ? kCurrentFace : kOtherFace;
  // The height is fixed at 24 whatever the tab size says; the clip cuts the excess. A tab from 100
  // to 160 gets ends at 100 to 108 and 152 to 160, with the middle stretched between. A tab
  // narrower than 16 would make the ends overlap.
  const LONG l = tab->left, t = tab->top, r = tab->right, b = t + kFaceHeight;
  const RECT left{l, t, l + kFaceEnd, b}, right{r - kFaceEnd, t, r, b},
      middle{l + kFaceEnd, t, r - kFaceEnd, b};
  images->DrawImage(ctx, first, &left, nullptr);
  images->DrawImage(ctx, first + 1, &right, nullptr);
  images->DrawImage(ctx, first + 2, &middle, nullptr);
}

// ---- mouse ----

int CGWTabCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if (buttons != kLeftButton || ui == nullptr || ui->GetCapture() != nullptr || m_bHeld)
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  m_bHeld = true;
  ui->SetCapture(this);
  m_ptPress = {x, y};
  if (const CGWTabEntry* hit = TabAt(x, y)) {
    m_nPressedTab = hit->id;
    m_bTabPressed = true;
  }
  if (m_listTab.empty()) return 0;
  const RECT strip = StripRect();
  // Answers 1 for a press on the row of tabs and 0 elsewhere; the capture is taken in both cases.
  return Inside(strip, x, y) && x < strip.left + TotalWidth() ? 1 : 0;
}

int CGWTabCtrl::OnMouseMove(uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if (!(keys & kLeftButton) || ui == nullptr || ui->GetCapture() != this || !m_bHeld)
    return CGWBase::OnMouseMove(keys, x, y);
  const RECT strip = StripRect();
  RECT tab;
  GetTabRect(m_nPressedTab, &tab);
  // These point to locals, so the owner must not keep them after the notification.
  const uintptr_t rects[2] = {Ptr(&strip), Ptr(&tab)};
  // There is no distance threshold: one pixel from the press point is enough. No flag marks a drag
  // as begun, so GWTCN_DRAGSTART goes out again on each such move over a tab.
  if ((x != m_ptPress.x || y != m_ptPress.y) && TabAt(x, y) != nullptr) {
    if (static_cast<uint32_t>(Notify(GWTCN_DRAGSTART, uint32_t(m_nPressedTab), rects[0], rects[1])) ==
        kRefused)
      return GW_RESULT_FAIL;
    if (GetExStyle() & GWTCS_EX_DRAGIMAGE) {
      // Ends the image of an earlier start before a new one replaces it.
      DropDragImage();
      m_pDragImage.Reset(new CGWDragTabImage);
      m_pDragImage->m_strKind = "DragIcon";
      m_pDragImage->m_rcStrip = strip;
      m_pDragImage->m_rcTab = tab;
      m_pDragImage->m_bVisible = true;
      // Handed to the UI system so that the image is drawn above the UI.
      ui->GetDragImageControl()->BeginDrag(qvk::TNref_ptr<CGWUIDragImage>(m_pDragImage));
    }
  }
  // Sent on each captured move, on a tab or not, and after any start. A refusal also leaves the
  // image where it was.
  if (static_cast<uint32_t>(Notify(GWTCN_DRAG, uint32_t(m_nPressedTab), rects[0], rects[1])) == kRefused)
    return GW_RESULT_FAIL;
  if (m_pDragImage.Get() != nullptr) {
    POINT pt{x, y};
    ClientToScreen(&pt);
    m_pDragImage->m_ptPos = pt;
  }
  return GW_RESULT_HANDLED;
}

void CGWTabCtrl::DropDragImage() {
  // The UI system is told first, while the pointer is still held; after Release there would be
  // nothing to name.
  if (GetUISystem() != nullptr) GetUISystem()->GetDragImageControl()->EndDrag(m_pDragImage.Get());
  m_pDragImage.Release();
}

int CGWTabCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if (!(buttons & kLeftButton) || ui == nullptr || ui->GetCapture() != this || !m_bHeld)
    return CGWBase::OnButtonUp(buttons, keys, x, y);
  // Cleared before the capture goes, so that an OnCaptureLost raised by the release finds nothing
  // held and leaves the drag image to the code below.
  m_bHeld = false;
  ui->ReleaseCapture();
  m_ptPress = {0, 0};
  if (m_pDragImage.Get() != nullptr) m_pDragImage->m_bVisible = false;
  RECT client;
  GetClientRect(&client);
  // The whole client area counts as inside, not just the strip. The owner hears GWTCN_RELEASE
  // first, then GWTCN_CLICK for the tab under the release point, which may not be the one pressed.
  if (Inside(client, x, y)) {
    m_bTabPressed = false;
    if (static_cast<uint32_t>(Notify(GWTCN_RELEASE, 0, 0, 0)) == kRefused) return GW_RESULT_FAIL;
    DropDragImage();
    if (const CGWTabEntry* hit = TabAt(x, y)) {
      if (static_cast<uint32_t>(Notify(GWTCN_CLICK, uint32_t(hit->id), 0, 0)) == kRefused)
        return GW_RESULT_FAIL;
      ui->PlayUISound4();
    }
    return GW_RESULT_HANDLED;
  }
  if (m_nPressedTab < 0) {
    m_bTabPressed = false;
    if (static_cast<uint32_t>(Notify(GWTCN_RELEASE, 0, 0, 0)) == kRefused) return GW_RESULT_FAIL;
  } else {
    // A pressed tab let go outside the control is a drop, reported in screen coordinates. They
    // travel unsigned: an x of -5 arrives as 4294967291, so the owner must cast back to a signed
    // 32-bit value.
    POINT pt{x, y};
    ClientToScreen(&pt);
    const int answer = Notify(GWTCN_DROPOUT, uint32_t(m_nPressedTab), uint32_t(pt.x), uint32_t(pt.y));
    m_nPressedTab = -1;
    if (static_cast<uint32_t>(answer) == kRefused) return GW_RESULT_FAIL;
  }
  return CGWBase::OnButtonUp(buttons, keys, x, y);
}

int CGWTabCtrl::OnMouseWheel(uint32_t keys, int x, int y, int delta) {
  // One tab per event however large the delta: 240 moves as far as 120, and smaller turns than 120
  // are ignored.
  if (delta >= kWheelNotch)
    m_ScrollBar.SetPos(m_ScrollBar.GetPos() - 1);
  else if (delta <= -kWheelNotch)
    m_ScrollBar.SetPos(m_ScrollBar.GetPos() + 1);
  return CGWBase::OnMouseWheel(keys, x, y, delta);
}

void CGWTabCtrl::OnCaptureLost(CGWBase* window) {
  // Cancels a press when the capture goes elsewhere; the owner gets no notification of it. After a
  // normal release m_bHeld is already false and just the base call remains.
  if (m_bHeld) {
    m_bHeld = false;
    m_ptPress = {0, 0};
    DropDragImage();
  }
  CGWBase::OnCaptureLost(window);
}
