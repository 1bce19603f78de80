/*
 * Creates the four menu buttons with message texts 9900 to 9903 and turns a click on one into a
 * notification to the owner. The choice travels as kFirstChoice plus the button's index, so the
 * third button sends 0x1402.
 */
#include "CGWGrowthDialog.h"

#include "MsgText.h"

int CGWGrowthDialog::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT rc;
  GetClientRect(&rc);
  const int W = rc.right - rc.left;
  // With a pitch of 32 the button tops are 8, 40, 72 and 104.
  for (int i = 0; i < 4; ++i)
    if (!m_aButtons[i].Create(GetUISystem(), GetMsgText(9900 + uint32_t(i)).c_str(), 8, 8 + 32 * i, W - 16, 24, 0x24,
                              0x20C0, this, this, 0, 0, 0))
      return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWGrowthDialog::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  for (uintptr_t i = 0; i < 4; ++i)
    if (code == GWBN_CLICKED && sender == &m_aButtons[i])
      return PostNotify(GetOwner(), GWBN_CLICKED, kFirstChoice + i, 0, 0, sender);
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
