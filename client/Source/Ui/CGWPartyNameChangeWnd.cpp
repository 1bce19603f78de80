/*
 * Takes a new party name, sends it and removes its own window. OnOk checks the name and then the
 * party's state; cancel, code 1 and a change of the parent's visibility go through Close. The
 * window is hidden at once and destroyed later, because these calls run inside its own handlers.
 */
#include "CGWPartyNameChangeWnd.h"

#include "CGWUISystem.h"
#include "Social/CPartyManagerCl.h"
#include "Social/PartyNameEntry.h"
#include "SysMsgOutput.h"

namespace {

constexpr int kStandardHeightMetric = 21;

constexpr int kChatSystem = 14;
constexpr uint32_t kRefusalColour = 65;
constexpr uint32_t kCannotRename = 1070;

}  // namespace

int CGWPartyNameChangeWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  return m_Form.Create(this, {2231, 172, 0xC00000, 2232, kOk, 2233, kCancel, 80, 88},
                       Metric(kStandardHeightMetric))
             ? GW_RESULT_HANDLED
             : GW_RESULT_FAIL;
}

void CGWPartyNameChangeWnd::Close() {
  CGWUISystem* ui = GetUISystem();
  // The pending check keeps a second call from queueing the window for destruction again.
  if (!IsWindowVisible(false) || ui == nullptr || ui->IsDestroyPending(this)) return;
  ui->PlayUISound3();
  ShowWindow(GW_SW_HIDE);
  ui->DestroyWindowLater(this);
}

void CGWPartyNameChangeWnd::OnOk() {
  CPartyManagerCl* pParty = GetPartyManager();
  const std::u16string name = m_Form.Name();
  // A name that fails the check leaves the window open for another try.
  if (pParty == nullptr || !CheckPartyNameEntry(name)) return;
  // Nonzero means the party cannot be renamed now, so trying another name is pointless: the player
  // gets a message and the window closes.
  if (pParty->CheckRename() != 0) {
    PutSysMsg(kChatSystem, kRefusalColour, kCannotRename, name.c_str());
    Close();
    return;
  }
  CGWUISystem* ui = GetUISystem();
  ui->PlayUISound0();
  pParty->SendRename(name);
  m_Form.Ok().EnableWindow(false);
  // Hides and destroys directly instead of calling Close, which would add sound 3 to the one just
  // played.
  ShowWindow(GW_SW_HIDE);
  ui->DestroyWindowLater(this);
}

int CGWPartyNameChangeWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == 1) {
    Close();
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kOk) {
    OnOk();
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kCancel) {
    Close();
    return GW_RESULT_HANDLED;
  }
  return CGWBaseFrame::OnCommand(code, a, b, c, sender);
}

int CGWPartyNameChangeWnd::OnParentShow(bool bShow) {
  // Runs whether the parent is being shown or hidden, as bShow is not tested.
  Close();
  return CGWBaseFrame::OnParentShow(bShow);
}
