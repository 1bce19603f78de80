/*
 * Shows one filter group as a check box with indented rows beneath it, and writes the check box's
 * state to the chat filter. The filter stores "hidden" while the box shows "shown", so the value
 * is inverted on the way in and out. SetGroup must come before Create, because OnCreate builds the
 * rows from the copied definitions; Refresh then loads the stored values.
 */
#include "CGWChatFilterSettingCtrl.h"

#include "Chat/CChatTypeFilter.h"
#include "CGWOptChatFilterOne.h"
#include "CGWOptionWnd.h"
#include "ChatFilterLinks.h"
#include "MsgText.h"

namespace {

constexpr uint32_t kCheckId = 1, kFirstRowId = 10;
constexpr int kRowIndent = 16;

uint32_t StoredValue(uint32_t dwWindow, uint32_t dwKey) {
  CChatTypeFilter* filter = CurrentChatFilter();
  // Zero means shown, so without a filter every category counts as shown.
  return filter != nullptr ? filter->IsCategoryHidden(dwWindow, dwKey, false) : 0;
}

}  // namespace

CGWChatFilterSettingCtrl::~CGWChatFilterSettingCtrl() = default;

void CGWChatFilterSettingCtrl::SetGroup(uint32_t dwCaption, uint32_t dwKey, const t_Row* pRows, size_t uCount) {
  m_dwCaption = dwCaption;
  m_dwKey = dwKey;
  m_RowDefs.assign(pRows, pRows + uCount);
}

int CGWChatFilterSettingCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  m_Rows.clear();
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left;
  const int checkH = Metric(kMetricCheckHeight), rowH = Metric(kMetricButtonHeight);
  if (!m_Check.Create(GetUISystem(), GetMsgText(m_dwCaption).c_str(), 0, 0, w, checkH, 0x24, 0x40, this, this,
                      kCheckId, 0, 0))
    return GW_RESULT_FAIL;
  m_Check.SetStateTextColor(1, kOnColor);
  m_Check.SetStateTextColor(0, kOffColor);
  // m_nNextY is the running top of the next row. If the check box were 16 high and rows 20, four
  // rows would start at 16, 36, 56 and 76, and the group would end at 96 plus the gap, 104.
  m_nNextY = checkH;
  for (size_t i = 0; i < m_RowDefs.size(); ++i) {
    auto* row = new CGWOptChatFilterOne;
    m_Rows.emplace_back(row);
    row->SetChatWindow(GetChatWindow());
    // The row gets its window and category before Create, so both are set while it is being
    // created.
    row->SetRow(m_RowDefs[i].dwCaption, m_RowDefs[i].dwKey, m_RowDefs[i].dwColorId);
    if (!row->Create(GetUISystem(), nullptr, kRowIndent, m_nNextY, w - kRowIndent, rowH, 0x24, 0, this, this,
                     kFirstRowId + uint32_t(i), 0, 0)) {
      m_Rows.pop_back();
      return GW_RESULT_FAIL;
    }
    m_nNextY += rowH;
  }
  m_nNextY += kRowGap;
  // The group takes the height it turned out to need and keeps its position; the list that holds
  // it reads this height to place the next group.
  SetWindowPos(0, 0, w, m_nNextY, GW_SWP_NOMOVE);
  return GW_RESULT_HANDLED;
}

void CGWChatFilterSettingCtrl::EnableRows(bool bEnable) {
  for (auto& row : m_Rows) {
    row.Get()->EnableWindow(bEnable);
    row.Get()->EnableRow(bEnable);
  }
}

void CGWChatFilterSettingCtrl::Refresh() {
  // The rows follow the parent category: when it is hidden they are disabled, but each still shows
  // its own stored value.
  const bool shown = StoredValue(GetChatWindow(), m_dwKey) == 0;
  if (m_Check.IsCreated()) m_Check.SetCheck(shown ? 1 : 0);
  EnableRows(shown);
  for (auto& row : m_Rows) row.Get()->ShowValue(StoredValue(GetChatWindow(), row.Get()->GetKey()));
}

int CGWChatFilterSettingCtrl::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWCHN_CLICKED && sender == &m_Check) {
    const bool ticked = m_Check.GetCheck() == 1;
    // Only the parent's key is written. The rows' values stay as they were, so ticking the box
    // again brings back the earlier choices.
    SetChatFilterHidden(GetChatWindow(), m_dwKey, ticked ? 0 : 1);
    EnableRows(ticked);
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
