/*
 * Keeps two facts for a frame that can be minimised: where it sits while small and the rectangle
 * to report as normal. GetPlacement and SetPlacement carry them out and in through a placement
 * record, and SetMinimizedPos changes the first alone. Command 2 toggles between the two states
 * through ShowWindow, and OnShowWindow then lays the edges out for the resulting height.
 */
#include "CGWBaseFrame.h"

#include "CGWMetrics.h"

int CGWBaseFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  m_rcNormal = {0, 0, 0, 0};
  m_ptMinimized = {0, 0};
  // The copy keeps the argument of SetWindowText from pointing into m_strText, the very string the
  // window holds as its text.
  const std::u16string text = m_strText;
  SetWindowText(text.c_str());
  SetBkColor(0xFFFFFFFF);
  return GW_RESULT_HANDLED;
}

int CGWBaseFrame::OnResize(int w, int h) {
  return CGWBase::OnResize(w, h) == GW_RESULT_FAIL ? GW_RESULT_FAIL : GW_RESULT_HANDLED;
}

int CGWBaseFrame::GetMinMaxSize(RECT* out) {
  *out = {16, 16, 65536, 65536};
  return GW_RESULT_HANDLED;
}

int CGWBaseFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  switch (code) {
    case 1:
      SendMessage(this, 2, 0, 0, 0);
      return GW_RESULT_HANDLED;
    case 2:
      ShowWindow((GetStyle() & GWS_MINIMIZED) ? GW_SW_NORMAL : GW_SW_MINIMIZE);
      return GW_RESULT_HANDLED;
    default:
      return CGWBase::OnCommand(code, a, b, c, sender);
  }
}

int CGWBaseFrame::OnShowWindow(int cmd, int previousState) {
  const int r = CGWBase::OnShowWindow(cmd, previousState);
  const RECT& rc = WindowRect();
  if (cmd == GW_SW_NORMAL) LayoutEdges(rc.right - rc.left, rc.bottom - rc.top);
  // A minimised frame is laid out as one caption high, whatever height its window rectangle has.
  if (cmd == GW_SW_MINIMIZE) LayoutEdges(rc.right - rc.left, Metric(GWM_CAPTION_H));
  return r;
}

int CGWBaseFrame::DrawNonClient(CGWDrawContext* ctx, uint32_t) {
  RECT vis;
  GetVisibleClientRect(&vis);
  if (vis.left >= vis.right || vis.top >= vis.bottom) return GW_RESULT_HANDLED;
  return DrawSkinBackground(ctx) == GW_RESULT_FAIL ? GW_RESULT_FAIL : GW_RESULT_HANDLED;
}

int CGWBaseFrame::GetPlacement(CGWPlacement* out) {
  const uint32_t style = GetStyle();
  const RECT& rc = WindowRect();
  // The states 0, 1 and 2 equal GW_SW_HIDE, GW_SW_NORMAL and GW_SW_MINIMIZE, which lets
  // SetPlacement hand the value straight to ShowWindow.
  out->m_dwState = !(style & GWS_VISIBLE) ? 0 : ((style & GWS_MINIMIZED) ? 2 : 1);
  if (style & GWS_MINIMIZED) {
    out->m_rcWindow = m_rcNormal;
    out->m_ptPos = {rc.left, rc.top};
  } else {
    out->m_rcWindow = rc;
    out->m_ptPos = m_ptMinimized;
  }
  return GW_RESULT_HANDLED;
}

int CGWBaseFrame::SetPlacement(const CGWPlacement* in) {
  m_ptMinimized = in->m_ptPos;
  m_rcNormal = in->m_rcWindow;
  // GW_SWP_NOSIZE makes the zero width and height ignored: only the corner of the stored rectangle
  // is applied here.
  SetWindowPosScreen(in->m_rcWindow.left, in->m_rcWindow.top, 0, 0, GW_SWP_NOSIZE);
  ShowWindow(GW_SW_NORMAL);
  ShowWindow(static_cast<int>(in->m_dwState));
  return GW_RESULT_HANDLED;
}

bool CGWBaseFrame::SetMinimizedPos(int x, int y) {
  m_ptMinimized = {x, y};
  if (GetStyle() & GWS_MINIMIZED) SetWindowPosScreen(x, y, 0, 0, GW_SWP_NOSIZE);
  return false;
}
