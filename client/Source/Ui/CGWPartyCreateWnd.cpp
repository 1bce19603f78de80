/*
 * Sends a typed party name to the party manager on OK and empties the field on cancel. Both
 * buttons of the form report to OnCommand, which leaves all other commands to the base.
 */
#include "CGWPartyCreateWnd.h"

#include "CGWUISystem.h"
#include "GsRecvCommon.h"
#include "Social/CPartyManagerCl.h"
#include "Social/PartyNameEntry.h"

namespace {

constexpr int kStandardHeightMetric = 21;

}  // namespace

int CGWPartyCreateWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  return m_Form.Create(this, {2200, 184, 0, 2201, kOk, 2202, kCancel, 60, 68}, Metric(kStandardHeightMetric))
             ? GW_RESULT_HANDLED
             : GW_RESULT_FAIL;
}

void CGWPartyCreateWnd::OnOk() {
  CPartyManagerCl* pParty = GetPartyManager();
  const std::u16string name = m_Form.Name();
  if (GsOwnActor() == nullptr || pParty == nullptr) {
    m_Form.ClearName();
    return;
  }
  // A refused name stays in the field, so the player can correct it. CheckCreate returns 0 when a
  // party may be founded.
  if (!CheckPartyNameEntry(name) || pParty->CheckCreate() != 0) return;
  GetUISystem()->PlayUISound0();
  pParty->SendCreate(name);
  // The button stays disabled after sending, against a second request, until it is enabled again
  // as CGWPartyFrame::EnableButtons does.
  m_Form.Ok().EnableWindow(false);
  m_Form.ClearName();
}

int CGWPartyCreateWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code != GWBN_CLICKED || (a != kOk && a != kCancel)) return CGWBase::OnCommand(code, a, b, c, sender);
  if (a == kOk) {
    OnOk();
  } else {
    if (!m_Form.Name().empty()) GetUISystem()->PlayUISound0();
    m_Form.ClearName();
  }
  return GW_RESULT_HANDLED;
}
