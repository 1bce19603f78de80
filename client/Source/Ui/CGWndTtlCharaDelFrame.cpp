/*
 * Asks twice before a deletion is requested, with m_nStage telling which answer is awaited. Start
 * keeps the name, resets the stage and shows the first box; the answers arrive in OnCommand, which
 * opens the second box or writes the title request. Nothing is deleted here beyond that request.
 */
#include "CGWndTtlCharaDelFrame.h"

#include "CGWTitleAllFrame.h"
#include "CGWUISystem.h"

#include "../FormatWString.h"
#include "../MsgText.h"

#include <new>

namespace {

constexpr uint32_t kYes = 1, kNo = 2;

}  // namespace

int CGWndTtlCharaDelFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlFrameBack);
  return GW_RESULT_HANDLED;
}

void CGWndTtlCharaDelFrame::Start(const char16_t* pszName) {
  m_nStage = 0;
  m_strName = pszName != nullptr ? pszName : u"";
  ShowQuestion(0, m_strName.c_str());
}

bool CGWndTtlCharaDelFrame::ShowQuestion(int nStage, const char16_t* pszName) {
  auto* pBox = new (std::nothrow) CGWSkinModelessMsgBox;
  if (pBox == nullptr) return false;
  pBox->SetTextMargins(24, 24);
  pBox->SetButton(0, GetMsgText(2000).c_str(), kYes);
  pBox->SetButton(1, GetMsgText(2001).c_str(), kNo);
  const bool bFirst = nStage == 0;
  const std::u16string caption = GetMsgText(bFirst ? 2004 : 2005);
  const std::u16string text =
      FormatWString(GetMsgText(bFirst ? 2002 : 2003).c_str(), pszName != nullptr ? pszName : u"");
  if (!pBox->Create(GetUISystem(), bFirst ? kFirstBox : kSecondBox, caption.c_str(), text.c_str(), 0x3210,
                    this, this, 0)) {
    // Only a box whose Create failed is freed here; after success this function leaves it alone.
    delete pBox;
    return false;
  }
  DressTtlMsgBox(*pBox);
  return true;
}

int CGWndTtlCharaDelFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code != GWN_MSGBOX_ANSWER || (a != kFirstBox && a != kSecondBox))
    return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
  // A no counts at either stage, a yes only from the box of the current stage, so a repeated yes
  // from the first box opens no further question.
  if (b == kNo) {
    WriteTitleRequest(kTtlReqDeleteNo);
  } else if (a == kFirstBox && b == kYes && m_nStage == 0) {
    m_nStage = 1;
    ShowQuestion(1, m_strName.c_str());
  } else if (a == kSecondBox && b == kYes && m_nStage == 1) {
    WriteTitleRequest(kTtlReqDeleteYes);
  }
  return GW_RESULT_HANDLED;
}
