/*
 * Fits an option page into its holder and turns the height that does not fit into whole rows on
 * the vertical bar. Resizing and bar moves both end in LayoutPage, which places the page from the
 * stored row.
 */
#include "CGWOptionScrollWnd.h"

#include "CGWOptionWnd.h"
#include "CGWScrollBarCtrl.h"

#include <algorithm>

namespace {

// The page leaves room for the bar on its right.
constexpr int kBarRoom = 16;

}  // namespace

int CGWOptionScrollWnd::OnResize(int w, int h) {
  const int r = CGWBase::OnResize(w, h);
  LayoutPage();
  return r;
}

void CGWOptionScrollWnd::LayoutPage() {
  if (m_pPage == nullptr) return;
  RECT client;
  GetClientRect(&client);
  const int view = client.bottom - client.top;
  int height = view;
  if (m_pPage->HasFixedHeight()) {
    height = m_pPage->GetContentHeight();
    // A page that fits, or reports no height, returns to the top, so no old offset is left once
    // the bar is gone.
    if (view >= height || height < 1) {
      m_nScrollPos = 0;
      if (HasScrollBar(GW_SB_VERT)) ShowScrollBar(GW_SB_VERT, false);
    } else {
      const int page = view / kRowHeight;
      // Content rounds up and the view rounds down so the end stays reachable: 250 pixels in a
      // view of 100 give 16 - 6 = 10.
      const int max = (height + kRowHeight - 1) / kRowHeight - page;
      ShowScrollBar(GW_SB_VERT, true);
      SetScrollPage(GW_SB_VERT, page);
      SetScrollRange(GW_SB_VERT, 0, max);
      // A taller holder lowers max, so the row kept from before may now be out of range.
      m_nScrollPos = std::min(m_nScrollPos, max);
      SetScrollPos(GW_SB_VERT, m_nScrollPos);
    }
  }
  if (CGWBase::IsCreated(m_pPage))
    m_pPage->SetWindowPos(0, -kRowHeight * m_nScrollPos, client.right - client.left - kBarRoom, height, 0);
}

int CGWOptionScrollWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWSBN_POSCHANGED && sender != nullptr && sender == GetScrollBarCtrl(GW_SB_VERT)) {
    m_nScrollPos = static_cast<int>(a);
    LayoutPage();
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
