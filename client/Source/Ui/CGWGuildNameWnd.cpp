/*
 * Asks for a circle name, sends the found request and removes itself. OK runs Refused, where the
 * name must pass NameAccepted before RequestCreate gets it with the card's key; a refused name
 * leaves the window open for another try. Closing goes through DestroyWindowLater rather than an
 * immediate destroy, because it starts inside the window's own handlers.
 */
#include "CGWGuildNameWnd.h"

#include "CGWGuildCardInfoFrame.h"
#include "CGWUISystem.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "GsRecvCommon.h"
#include "NameCheck.h"
#include "Social/CGuildManagerCl.h"
#include "SysMsgOutput.h"

namespace {

constexpr int kStandardHeightMetric = 21;
constexpr uint32_t kTextColor = 0xFF50463C;
constexpr int kChatSystem = 14;
constexpr uint32_t kRefusalColour = 65;
constexpr int kMaxChars = 10;
constexpr uint32_t kShown = GWS_CHILD | GWS_VISIBLE;

// Both checks a circle name must pass; the word lists only where the static
// data is loaded.
bool NameAccepted(const std::u16string& name) {
  // Both checks report a refusal as a negative number, so 0 passes.
  if (CheckNameText(name.c_str(), 1, 1, kMaxChars, kMaxChars, true) < 0) return false;
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  return pData == nullptr || pData->CheckNgCircleName(name.c_str()) >= 0;
}

}  // namespace

CGWGuildNameWnd::~CGWGuildNameWnd() {
  if (IsCreated()) DestroyWindow();
}

int CGWGuildNameWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left;
  const int b = Metric(kStandardHeightMetric);
  // The first Create that fails skips the rest and fails the whole window. The buttons hang on the
  // right edge: with w = 300, OK spans 124 to 204 and Cancel 212 to 292.
  if (!m_Prompt.Create(ui, u"サークル名を入力してください", 4, 4, 200, 16, kShown, 0x100, this, this, 0, 0, 0) ||
      !m_Frame.Create(ui, nullptr, 4, 20, w - 8, 20, 0x10000000 | kShown, 0, this, this, 0, 0, 0) ||
      !m_Edit.Create(ui, nullptr, 8, 22, w - 8, 20, 0x100000 | kShown, 0xC00000, this, this, kEditId, 0, 0) ||
      !m_Ok.Create(ui, u"決定", w - 176, 50, 80, b, kShown, 0, this, this, kOkId, 0, 0) ||
      !m_Cancel.Create(ui, u"中止", w - 88, 50, 80, b, kShown, 0, this, this, kCancelId, 0, 0))
    return GW_RESULT_FAIL;
  m_Prompt.SetTextColor(kTextColor);
  m_Edit.SetEditText(u"");
  return GW_RESULT_HANDLED;
}

void CGWGuildNameWnd::FocusEdit() {
  if (m_Edit.IsCreated() && GetUISystem() != nullptr) GetUISystem()->SetFocus(&m_Edit);
}

void CGWGuildNameWnd::DestroyLater() {
  if (CGWUISystem* ui = GetUISystem()) ui->DestroyWindowLater(this);
}

void CGWGuildNameWnd::Close(int nSound) {
  CGWUISystem* ui = GetUISystem();
  // The pending test keeps a second call in the same frame from playing the sound and queuing the
  // destroy again.
  if (!IsWindowVisible(false) || ui == nullptr || ui->IsDestroyPending(this)) return;
  ui->PlayUISound(nSound);
  ShowWindow(GW_SW_HIDE);
  ui->DestroyWindowLater(this);
}

// False does not mean that a request was sent: it is also returned when the own actor is gone or
// the card already has a circle. In both cases the window just goes.
bool CGWGuildNameWnd::Refused() {
  if (GsOwnActor() == nullptr) {
    m_Edit.SetEditText(u"");
    DestroyLater();
    return false;
  }
  if (m_Card.GuildId() != 0) {
    DestroyLater();
    return false;
  }
  // The qualified call takes the base class text directly and bypasses an override.
  const std::u16string name = m_Edit.CGWTextEditBox::GetText();
  if (!NameAccepted(name)) {
    PutSysMsgF(kChatSystem, kRefusalColour, u"不適切な名前です。");
    return true;
  }
  GetUISystem()->PlayUISound0();
  DestroyLater();
  if (CGuildManagerCl* pGuilds = GetGuildManager()) pGuilds->RequestCreate(m_Card.CardKey(), name);
  return false;
}

int CGWGuildNameWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  // A hidden or already closing window lets the command fall through to the base class.
  if (code == 1 && IsWindowVisible(false) && !GetUISystem()->IsDestroyPending(this)) {
    Close(7);
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kCancelId) {
    GetUISystem()->PlayUISound3();
    ShowWindow(GW_SW_HIDE);
    DestroyLater();
    return GW_RESULT_HANDLED;
  }
  // Only a refused name ends the handling here; otherwise the click still reaches the base class.
  if (code == GWBN_CLICKED && a == kOkId && Refused()) return GW_RESULT_HANDLED;
  return CGWBaseFrame::OnCommand(code, a, b, c, sender);
}

int CGWGuildNameWnd::OnParentShow(bool bShow) {
  const int nResult = CGWBaseFrame::OnParentShow(bShow);
  Close(7);
  return nResult;
}
