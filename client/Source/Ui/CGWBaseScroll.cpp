// The window object's scroll bars: made on demand as child controls along the
// client's right and bottom edges, driven by the window's keys and wheel.
#include "CGWBase.h"

#include "CGWScrollBarCtrl.h"
#include "CGWUISystem.h"

namespace {

// The direction bits are the same ones a window carries to say it has such a bar, which matters in
// OnCreate.
constexpr uint32_t kVBarStyle = GWS_VSCROLL | GWS_VISIBLE | GWS_CHILD;
constexpr uint32_t kHBarStyle = GWS_HSCROLL | GWS_VISIBLE | GWS_CHILD;
constexpr uint32_t kVBarID = 0x1000;
constexpr uint32_t kHBarID = 0x2000;
constexpr int kScrollBarType = 7;

// UI key codes that move the bars.
constexpr int kKeyHome = 8, kKeyEnd = 9, kKeyPageUp = 10, kKeyPageDown = 11;
constexpr int kKeyUp = 14, kKeyDown = 15, kKeyLeft = 16, kKeyRight = 17;

bool IsBar(int bar) {
  return bar == GW_SB_VERT || bar == GW_SB_HORZ;
}

// Every value but GW_SB_VERT maps to the horizontal bit, so callers pass only checked or listed
// bars.
uint32_t StyleBit(int bar) {
  return bar == GW_SB_VERT ? GWS_VSCROLL : GWS_HSCROLL;
}

int Width(const RECT& rc) {
  return rc.right - rc.left;
}

int Height(const RECT& rc) {
  return rc.bottom - rc.top;
}

}  // namespace

// An unknown bar number answers null just like a bar not yet made. Most operations below rely on
// this one null test.
CGWScrollBarCtrl* CGWBase::GetScrollBarCtrl(int bar) const {
  if (!IsBar(bar)) return nullptr;
  return bar == GW_SB_VERT ? m_pVScroll.get() : m_pHScroll.get();
}

bool CGWBase::HasScrollBar(int bar) const {
  const CGWScrollBarCtrl* sb = GetScrollBarCtrl(bar);
  return sb != nullptr && sb->IsCreated();
}

bool CGWBase::IsScrollBarVisible(int bar) const {
  return HasScrollBar(bar) && (GetScrollBarCtrl(bar)->GetStyle() & GWS_VISIBLE);
}

bool CGWBase::CreateScrollBar(uint32_t bars) {
  for (int bar : {GW_SB_VERT, GW_SB_HORZ}) {
    if (!(bars & uint32_t(bar))) continue;
    std::unique_ptr<CGWScrollBarCtrl>& slot = ScrollBarSlot(bar);
    if (!slot) slot = std::make_unique<CGWScrollBarCtrl>();
    // The bit is set before the window is made, so the horizontal bar, created second, already
    // sees the vertical one's bit and leaves the corner free. After a failure the object and bit
    // stay, and a later call tries the creation again.
    m_dwStyle |= StyleBit(bar);
    if (!slot->IsCreated() && !CreateScrollBarWindow(bar)) return false;
  }
  return true;
}

// Needs the bar object to exist already. Each bar is shortened by the other's thickness when the
// style has the other's bit: with a 200 x 100 client, 16-pixel bars and both bits set, the
// vertical bar goes to x 184 with height 84.
bool CGWBase::CreateScrollBarWindow(int bar) {
  RECT client;
  GetClientRect(&client);
  const int bw = Metric(GWM_BAR_W), bh = Metric(GWM_BAR_H);
  if (bar == GW_SB_VERT) {
    const int h = Height(client) - ((m_dwStyle & GWS_HSCROLL) ? bh : 0);
    return m_pVScroll->Create(m_pUISystem, u"vscrollbar", Width(client) - bw, 0, bw, h, kVBarStyle, 0, this,
                              this, kVBarID, 0, 0);
  }
  const int w = Width(client) - ((m_dwStyle & GWS_VSCROLL) ? bw : 0);
  return m_pHScroll->Create(m_pUISystem, u"hscrollbar", 0, Height(client) - bh, w, bh, kHBarStyle, 0, this,
                            this, kHBarID, 0, 0);
}

// Hiding keeps the bar object and its window, so showing it again creates nothing. The layout
// comes last because it reads which bars are visible, and the remaining bar can then take the
// freed corner.
bool CGWBase::ShowScrollBar(int bar, bool show) {
  if (!IsBar(bar)) return false;
  if (show && !HasScrollBar(bar) && !CreateScrollBar(uint32_t(bar))) return false;
  if (CGWScrollBarCtrl* sb = GetScrollBarCtrl(bar)) sb->SetVisibleFlag(show);
  m_dwStyle = show ? (m_dwStyle | StyleBit(bar)) : (m_dwStyle & ~StyleBit(bar));
  UpdateVisibleRects(true);
  LayoutScrollBars();
  return true;
}

// Unlike ShowScrollBar this never creates a bar: missing ones are skipped, and so are uncreated
// ones when showing.
void CGWBase::SetScrollBarsShown(uint32_t bars, bool show) {
  RECT client;
  GetClientRect(&client);
  for (int bar : {GW_SB_VERT, GW_SB_HORZ}) {
    CGWScrollBarCtrl* sb = GetScrollBarCtrl(bar);
    if (!(bars & uint32_t(bar)) || sb == nullptr || (show && !sb->IsCreated())) continue;
    sb->ShowWindow(show ? GW_SW_NORMAL : GW_SW_HIDE);
    m_dwStyle = show ? (m_dwStyle | StyleBit(bar)) : (m_dwStyle & ~StyleBit(bar));
    if (show) PlaceScrollBar(bar, bar == GW_SB_VERT ? Height(client) : Width(client));
  }
}

// The bar object must exist. Its window rectangle serves only for the thickness, which is kept;
// position and length come from the client and the caller.
void CGWBase::PlaceScrollBar(int bar, int length) {
  RECT client, rc;
  GetClientRect(&client);
  CGWScrollBarCtrl* sb = GetScrollBarCtrl(bar);
  sb->GetWindowRect(&rc);
  if (bar == GW_SB_VERT) {
    sb->SetWindowPos(Width(client) - Width(rc), 0, Width(rc), length, 0);
  } else {
    sb->SetWindowPos(0, Height(client) - Height(rc), length, Height(rc), 0);
  }
}

void CGWBase::LayoutScrollBars() {
  RECT area;
  GetClientRect(&area);
  // With this style the area starts one caption height in from the left. That moves and shortens
  // the horizontal bar, while the vertical one stays at the right edge.
  if (m_dwExStyle & GWS_EX_VCAPTION) area.left = Metric(GWM_CAPTION_H);
  LayoutScrollBarsIn(area);
}

void CGWBase::LayoutScrollBarsIn(const RECT& area) {
  const bool v = IsScrollBarVisible(GW_SB_VERT), h = IsScrollBarVisible(GW_SB_HORZ);
  // A hidden bar leaves its rectangle at zero, so it takes nothing from the other's length. For a
  // 200 x 100 area at the origin and 16-pixel bars, both shown give a height of 84 and a width of
  // 184; the vertical bar alone gets the full 100.
  RECT vr{0, 0, 0, 0}, hr{0, 0, 0, 0};
  if (v) m_pVScroll->GetWindowRect(&vr);
  if (h) m_pHScroll->GetWindowRect(&hr);
  if (v) m_pVScroll->SetWindowPos(area.right - Width(vr), area.top, Width(vr), Height(area) - Height(hr), 0);
  if (h)
    m_pHScroll->SetWindowPos(area.left, area.bottom - Height(hr), Width(area) - Width(vr), Height(hr), 0);
}

// This and the next two setters do nothing without the bar object, so values set before the bar is
// made are lost.
void CGWBase::SetScrollPos(int bar, int pos) {
  if (CGWScrollBarCtrl* sb = GetScrollBarCtrl(bar)) sb->SetPos(pos);
}

void CGWBase::SetScrollRange(int bar, int min, int max) {
  if (CGWScrollBarCtrl* sb = GetScrollBarCtrl(bar)) sb->SetRange(min, max);
}

void CGWBase::SetScrollPage(int bar, int page) {
  if (CGWScrollBarCtrl* sb = GetScrollBarCtrl(bar)) sb->SetPage(page);
}

int CGWBase::GetScrollPos(int bar) const {
  const CGWScrollBarCtrl* sb = GetScrollBarCtrl(bar);
  return sb != nullptr ? sb->GetPos() : 0;
}

int CGWBase::GetScrollMax(int bar) const {
  const CGWScrollBarCtrl* sb = GetScrollBarCtrl(bar);
  // An unknown bar also yields a null object, so it is sorted out first: 0 for it, -1 for a valid
  // bar that was never made.
  if (!IsBar(bar)) return 0;
  if (sb == nullptr) return -1;
  return sb->IsCreated() ? sb->GetMax() : 0;
}

int CGWBase::GetScrollPage(int bar) const {
  const CGWScrollBarCtrl* sb = GetScrollBarCtrl(bar);
  if (!IsBar(bar)) return 0;
  if (sb == nullptr) return -1;
  return sb->IsCreated() ? sb->GetPage() : 0;
}

// ---- the default slots that reach the bars ----

int CGWBase::OnCreate(const CGWCreateParams* params) {
  // A bar's own creation style contains GWS_VSCROLL or GWS_HSCROLL. Without this early exit for
  // the scroll bar type, a bar would create a bar inside itself, and so on without end.
  if (GetControlType() == kScrollBarType) return GW_RESULT_HANDLED;
  const uint32_t bars = ((params->m_dwStyle & GWS_VSCROLL) ? uint32_t(GW_SB_VERT) : 0) |
                        ((params->m_dwStyle & GWS_HSCROLL) ? uint32_t(GW_SB_HORZ) : 0);
  if (bars != 0 && !CreateScrollBar(bars)) return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

// The vertical bar gets the key first; bar stays 0 when it is absent or does not know the key.
// Only then are left and right tried on the horizontal bar, so the other keys never move that one.
// With position 40 and page 10, page up asks for 30.
bool CGWBase::ScrollByKey(int key) {
  int bar = 0;
  int pos = 0;
  if (const CGWScrollBarCtrl* v = m_pVScroll.get()) {
    bar = GW_SB_VERT;
    switch (key) {
      case kKeyHome:
        pos = 0;
        break;
      case kKeyEnd:
        pos = v->GetMax();
        break;
      case kKeyPageUp:
        pos = v->GetPos() - v->GetPage();
        break;
      case kKeyPageDown:
        pos = v->GetPos() + v->GetPage();
        break;
      case kKeyUp:
        pos = v->GetPos() - 1;
        break;
      case kKeyDown:
        pos = v->GetPos() + 1;
        break;
      default:
        bar = 0;
        break;
    }
  }
  if (bar == 0 && m_pHScroll && (key == kKeyLeft || key == kKeyRight)) {
    bar = GW_SB_HORZ;
    pos = m_pHScroll->GetPos() + (key == kKeyLeft ? -1 : 1);
  }
  if (bar == 0) return false;
  CGWScrollBarCtrl* sb = GetScrollBarCtrl(bar);
  sb->SetPos(pos);
  // The position is read back from the bar, so the notification carries what the bar holds and not
  // what was asked for; an uncreated bar reports 0.
  PostNotify(this, GWSBN_POSCHANGED, HasScrollBar(bar) ? uint32_t(sb->GetPos()) : 0, 0, 0, sb);
  return true;
}

int CGWBase::OnKeyDown(int key, uint32_t) {
  // Keys scroll only in windows that opt in with GWS_EX_KEYSCROLL and have at least one bar
  // object.
  if (!(m_dwExStyle & GWS_EX_KEYSCROLL) || (!m_pVScroll && !m_pHScroll)) return GW_RESULT_UNHANDLED;
  return ScrollByKey(key) ? GW_RESULT_HANDLED : GW_RESULT_UNHANDLED;
}

int CGWBase::OnMouseWheel(uint32_t keys, int, int, int delta) {
  if (!m_pVScroll && !m_pHScroll) return (m_dwStyle & GWS_INPUTPASS) ? GW_RESULT_PASS : GW_RESULT_UNHANDLED;
  // The vertical bar takes the wheel whenever its window is created, even if hidden; otherwise the
  // horizontal one is tried.
  CGWScrollBarCtrl* bar = HasScrollBar(GW_SB_VERT) ? m_pVScroll.get() : m_pHScroll.get();
  if (bar != nullptr && bar->IsCreated()) {
    POINT origin{0, 0};
    // The message carries the address of a local point, valid only during this call. The cast
    // keeps the delta's 32-bit pattern without sign extension: -120 travels as 0xFFFFFF88, and the
    // receiver must turn it back into a signed int.
    SendMessage(bar, 15, keys, reinterpret_cast<uintptr_t>(&origin), static_cast<uint32_t>(delta));
  }
  return GW_RESULT_HANDLED;
}
