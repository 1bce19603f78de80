/*
 * Shows one broadcast line at a time: ShowLine replaces the text and restarts the clock, and
 * OnUpdate hides the window when the time is up.
 */
#include "CGWBroadCastMsgFrame.h"

#include <win32.h>

namespace {

constexpr uint32_t kListId = 1;

}  // namespace

int CGWBroadCastMsgFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  if (!m_List.Create(GetUISystem(), nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                     GWS_CHILD | GWS_VISIBLE, 0, this, this, kListId, 0, 0))
    return GW_RESULT_FAIL;
  m_List.SetBkColor(kBackColor);
  m_List.SetTextColor(kTextColor);
  return GW_RESULT_HANDLED;
}

void CGWBroadCastMsgFrame::ShowLine(const char16_t* pszText) {
  if (!IsCreated()) return;
  m_List.Clear();
  m_List.AddLine(pszText);
  m_dwLastMs = timeGetTime();
  ShowWindow(GW_SW_NORMAL);
}

int CGWBroadCastMsgFrame::OnUpdate() {
  // The unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
  // 0x10 is 32 ms.
  if (IsCreated() && (GetStyle() & GWS_VISIBLE) != 0 && timeGetTime() - m_dwLastMs >= kShowMs)
    ShowWindow(GW_SW_HIDE);
  return CGWBase::OnUpdate();
}
