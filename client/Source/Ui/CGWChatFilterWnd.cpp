/*
 * Stacks the filter groups from the tables below and scrolls them when they are taller than the
 * view. OnCreate records each group's unscrolled top next to it in m_Groups, and ScrollTo works
 * out every position from that record. The scroll bar reports its position through OnCommand, in
 * steps of one button height.
 */
#include "CGWChatFilterWnd.h"

#include "CGWChatFilterSettingCtrl.h"
#include "CGWOptionWnd.h"
#include "CGWScrollBarCtrl.h"

#include <iterator>

namespace {

using t_Row = CGWChatFilterSettingCtrl::t_Row;

// The order here is the order on screen. The category that heads the rows is not in this table but
// in kGroups.
constexpr t_Row kChatRows[] = {{9815, 2, 9}, {9816, 5, 12}, {9817, 6, 16}, {9818, 3, 19}};
constexpr t_Row kSystemRows[] = {{9819, 8, 15},     {9820, 1100, 44}, {9821, 1200, 34}, {9822, 1300, 49},
                                 {9823, 1101, 44},  {9824, 1201, 34}, {9825, 1301, 49}, {9826, 1102, 44},
                                 {9827, 1202, 34},  {9828, 1302, 49}, {9829, 1050, 4}};
struct t_Group {
  uint32_t dwCaption;
  uint32_t dwKey;
  const t_Row* pRows;
  size_t uCount;
};
constexpr t_Group kGroups[] = {{9813, 1, kChatRows, std::size(kChatRows)},
                               {9814, 1000, kSystemRows, std::size(kSystemRows)}};
constexpr uint32_t kFirstGroupId = 1;

}  // namespace

CGWChatFilterWnd::~CGWChatFilterWnd() = default;

int CGWChatFilterWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  m_Groups.clear();
  m_nNextY = 0;
  RECT client;
  GetClientRect(&client);
  // Room for the bar is set aside even when none is shown, so the groups have the same width
  // either way.
  const int w = client.right - client.left - kBarWidth, view = client.bottom - client.top;
  for (size_t i = 0; i < std::size(kGroups); ++i) {
    auto* group = new CGWChatFilterSettingCtrl;
    m_Groups.emplace_back(qvk::TNref_ptr<CGWChatFilterSettingCtrl>(group), m_nNextY);
    group->SetChatWindow(GetChatWindow());
    group->SetGroup(kGroups[i].dwCaption, kGroups[i].dwKey, kGroups[i].pRows, kGroups[i].uCount);
    // The height given here is only a placeholder, as the group resizes itself while it is
    // created. Its real height is therefore read back before the next top is set.
    if (!group->Create(GetUISystem(), nullptr, 0, m_nNextY, w, kProvisionalHeight, 0x24, 0, this, this,
                       kFirstGroupId + uint32_t(i), 0, 0)) {
      m_Groups.pop_back();
      return GW_RESULT_FAIL;
    }
    RECT rc;
    group->GetWindowRect(&rc);
    m_nNextY += rc.bottom - rc.top;
  }
  if (m_nNextY > view) {
    const int page = Metric(kMetricButtonHeight);
    ShowScrollBar(GW_SB_VERT, true);
    SetScrollPage(GW_SB_VERT, page);
    // The extra step makes up for the rounding down. With 400 of content, a view of 300 and steps
    // of 24, 100 / 24 gives 4, which would move only 96; step 5 moves 120 and brings the end into
    // view.
    SetScrollRange(GW_SB_VERT, 0, (m_nNextY - view) / page + 1);
    SetScrollPos(GW_SB_VERT, 0);
  }
  return GW_RESULT_HANDLED;
}

void CGWChatFilterWnd::Refresh() {
  for (auto& group : m_Groups) group.first.Get()->Refresh();
}

void CGWChatFilterWnd::ScrollTo(int nPos) {
  const int page = Metric(kMetricButtonHeight);
  for (auto& [group, baseY] : m_Groups) {
    RECT rc;
    group.Get()->GetWindowRect(&rc);
    // Counting from the stored top, not from the present one, keeps repeated scrolling from adding
    // up. A group with top 208 at position 3 and steps of 24 goes to 136.
    group.Get()->SetWindowPos(0, baseY - nPos * page, rc.right - rc.left, rc.bottom - rc.top, 0);
  }
}

int CGWChatFilterWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  // The null test matters when there is no bar: a null sender would otherwise equal a null bar.
  if (code == GWSBN_POSCHANGED && sender != nullptr && sender == GetScrollBarCtrl(GW_SB_VERT)) {
    ScrollTo(int(a));
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
