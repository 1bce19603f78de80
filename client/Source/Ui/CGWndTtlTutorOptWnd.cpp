/*
 * Keeps three check-box choices in m_abyChoices, where the owner can read them without touching
 * the controls. SetChoices loads them, each box click updates its own entry, and confirm notifies
 * the owner before the window goes away.
 */
#include "CGWndTtlTutorOptWnd.h"

#include "CGWUISystem.h"

#include "../MsgText.h"

int CGWndTtlTutorOptWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlInnerBack);
  LoadFrameSkin("ui/ttlfrm3.bcv");
  CGWUISystem* pUI = GetUISystem();
  const int m49 = pUI->GetMetric(49), m50 = pUI->GetMetric(50);
  // Each row allows for the box height m50: with m50 = 13 the boxes start at 32, 49 and 70, and
  // the confirm button at 91.
  const int ys[3] = {32, m50 + 36, 2 * m50 + 44};
  for (int i = 0; i < 3; ++i) {
    if (!m_aBoxes[i].Create(pUI, GetMsgText(2080 + static_cast<uint32_t>(i)).c_str(), 16, ys[i], m49 + 180,
                            m50, GWS_CHILD | GWS_VISIBLE, GWCHS_EX_AUTOCHECK, this, nullptr,
                            kFirstBox + static_cast<uint32_t>(i), 0, 0))
      return GW_RESULT_FAIL;
    m_aBoxes[i].SetTextColor(kTtlTextColor);
    m_aBoxes[i].SetSkin("ui/chkbox02.bcv");
  }
  if (!m_ConfirmButton.Create(pUI, u"確定", 108, 3 * m50 + 52, 100, 24, GWS_CHILD | GWS_VISIBLE, 0, this,
                              nullptr, kConfirmButton, 0, 0))
    return GW_RESULT_FAIL;
  m_ConfirmButton.SetSkin(kTtlButtonSkin);
  m_ConfirmButton.SetTextColors(kTtlButtonUp, kTtlButtonPressed, kTtlButtonHover);
  return GW_RESULT_HANDLED;
}

// Values are stored as given; call it after creation, or the boxes will not show them.
void CGWndTtlTutorOptWnd::SetChoices(uint8_t byChoice1, uint8_t byChoice2, uint8_t byChoice3) {
  const uint8_t choices[3] = {byChoice1, byChoice2, byChoice3};
  for (int i = 0; i < 3; ++i) {
    m_abyChoices[i] = choices[i];
    if (m_aBoxes[i].IsCreated()) m_aBoxes[i].SetCheck(choices[i]);
  }
}

int CGWndTtlTutorOptWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && a >= kFirstBox && a < kFirstBox + 3) {
    m_abyChoices[a - kFirstBox] = m_aBoxes[a - kFirstBox].GetCheck() == 1 ? 1 : 0;
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kConfirmButton) {
    PostNotify(GetOwner(), 0x802, 0, 0, 0, this);
    // Destruction is deferred because this handler is still running in the object that
    // PostNcDestroy deletes, and the owner reads GetChoice when the notification arrives.
    GetUISystem()->DestroyWindowLater(this);
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
