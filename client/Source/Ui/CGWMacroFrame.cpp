/*
 * Stretches one macro page over the client area and lets the window change in width only, from 112
 * to 215 at a height of 306. The page is created at the client size and follows it on each resize.
 */
#include "CGWMacroFrame.h"

namespace {

constexpr int kMinWidth = 112, kMaxWidth = 215, kHeight = 306;

}  // namespace

CGWMacroFrame::~CGWMacroFrame() {
  m_Page.DestroyWindow();
}

int CGWMacroFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  if (!m_Page.Create(GetUISystem(), nullptr, 0, 0, client.right - client.left, client.bottom - client.top, 0x24, 0,
                     this, this, kPageId, 0, 0))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWMacroFrame::OnResize(int w, int h) {
  const int r = CGWLayoutFrame::OnResize(w, h);
  // A resize before the page exists leaves the page to OnCreate.
  if (m_Page.IsCreated()) {
    RECT client;
    GetClientRect(&client);
    m_Page.SetWindowPos(0, 0, client.right - client.left, client.bottom - client.top, 0);
  }
  return r;
}

int CGWMacroFrame::GetMinMaxSize(RECT* out) {
  *out = {kMinWidth, kHeight, kMaxWidth, kHeight};
  return GW_RESULT_HANDLED;
}

int CGWMacroFrame::HitTest(POINT screen) {
  const int hit = CGWLayoutFrame::HitTest(screen);
  // Corners are refused too, as they would also drag the height; left and right edges take the
  // default branch.
  switch (hit) {
    case GW_HT_RESIZE_TOP:
    case GW_HT_RESIZE_BOTTOM:
    case GW_HT_RESIZE_TOPLEFT:
    case GW_HT_RESIZE_TOPRIGHT:
    case GW_HT_RESIZE_BOTTOMLEFT:
    case GW_HT_RESIZE_BOTTOMRIGHT:
      return GW_HT_NONE;
    default:
      return hit;
  }
}
