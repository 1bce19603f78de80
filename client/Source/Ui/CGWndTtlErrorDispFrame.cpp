/*
 * Shows an error box and holds the number that its answer turns into a title request. ShowError
 * stores the number and OnCommand writes and clears it, so m_dwRequest also marks whether a box is
 * open.
 */
#include "CGWndTtlErrorDispFrame.h"

#include "CGWTitleAllFrame.h"
#include "CGWUISystem.h"

#include <new>

namespace {

constexpr uint32_t kErrorBoxFlags = 0x3A11;

}  // namespace

bool CGWndTtlErrorDispFrame::ShowError(const char16_t* pszText, const char16_t* pszCaption,
                                       uint32_t dwNumber) {
  // Since 0 means no box, dwNumber must be non-zero for the answer to be handled.
  if (m_dwRequest != 0) return false;
  auto* pBox = new (std::nothrow) CGWSkinModelessMsgBox;
  if (pBox == nullptr) return false;
  pBox->SetTextMargins(24, 24);
  const char16_t* pszShown = pszCaption != nullptr && *pszCaption != 0 ? pszCaption : u"Error";
  if (!pBox->Create(GetUISystem(), kBoxId, pszShown, pszText, kErrorBoxFlags, this, this, 0)) {
    delete pBox;
    return false;
  }
  DressTtlMsgBox(*pBox);
  GetUISystem()->PlayUISound5();
  // Set only once the box exists, so a failed creation leaves the next ShowError free to try.
  m_dwRequest = dwNumber;
  return true;
}

int CGWndTtlErrorDispFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWN_MSGBOX_ANSWER && m_dwRequest != 0) {
    WriteTitleRequest(static_cast<int32_t>(m_dwRequest));
    m_dwRequest = 0;
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
