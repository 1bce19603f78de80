/*
 * Builds the general option page from one table of check boxes and keeps each box in step with its
 * setting. A click is stored as 0 or 1 in the player option store, except for the server flag,
 * which lives in the own character's actor and is also sent over the network. Two of the options
 * take effect in the running game at once. The button at the bottom asks a yes or no question in a
 * modeless box, so its answer comes back later through OnCommand. ResetToDefault changes only what
 * is stored, and LoadSettings has to follow it to bring the boxes up to date.
 */
#include "CGWOptGeneralWnd.h"

#include "CGWModelessMsgBox.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "MsgText.h"
#include "OptionStores.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "NetRequestSenders.h"
#include "UserDataFiles.h"

#include <Gam_CNGameProperty.h>
#include <ZivA_CNFont.h>

#include <new>

namespace {

// A check box of the page: control id, y, caption message and player
// option (0: the own character's server flag).
struct CheckRow {
  uint32_t m_dwId;
  int m_nY;
  uint32_t m_dwCaption;
  int32_t m_nOption;
};
// Marks the row that has no entry in the option store; it works as a marker because no other row
// uses option 0.
constexpr int32_t kServerFlag = 0;
// Row i belongs to m_Checks[i], so the number of rows may not exceed kChecks, and a new row needs
// that constant raised too.
constexpr CheckRow kRows[] = {
    {1000, 8, 4120, 3},   {1001, 28, 4121, 4},   {1007, 48, 4128, kServerFlag}, {1008, 68, 4127, 13},
    {1009, 88, 4129, 14}, {1011, 108, 4131, 15}, {1012, 128, 4132, 16},         {1013, 148, 4137, 17},
};
// Reset by the page's defaults; the server flag is not among them.
constexpr int32_t kResetOptions[] = {3, 4, 5, 13, 14, 15, 16, 17};
// The content base is the button's top plus 4, so the page ends 4 pixels below the button whatever
// the button height is.
constexpr int kLeft = 8, kCheckHeight = 16, kButtonY = 168, kContentBase = 172;
constexpr uint32_t kBlack = 0xFF000000, kGrey = 0xFF808080;
constexpr uint32_t kBoxCaption = 4136, kBoxText = 4133, kBoxYes = 4134, kBoxNo = 4135, kButtonCaption = 4130;
constexpr uint32_t kBoxType = 0x210;
constexpr uint32_t kMsgLogBox = 1008, kSkillCameraBox = 1013;

// Null as long as there is no game context, actor manager or own actor, so callers test the result
// before they touch the flag.
CActorCl* OwnActor() {
  CGameContextCl* context = GetGameContext();
  return context != nullptr && context->m_pActorManager != nullptr ? context->m_pActorManager->GetOwnActor()
                                                                   : nullptr;
}

CGWUIManager* UIManager() {
  CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pUIManager : nullptr;
}

}  // namespace

int CGWOptGeneralWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWOptionWnd::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  qvk::CNFont* font = GetWindowFont();
  // Boxes are 100 font heights wide, which leaves room for long captions; without a font the width
  // is 0.
  const int width = 100 * (font != nullptr ? font->GetPixelHeight() : 0);
  for (int i = 0; i < int(std::size(kRows)); ++i) {
    CGWCheckBoxCtrl& box = m_Checks[i];
    if (!box.Create(GetUISystem(), GetMsgText(kRows[i].m_dwCaption).c_str(), kLeft, kRows[i].m_nY, width,
                    kCheckHeight, 0x24, 0x40, this, this, kRows[i].m_dwId, 0, 0))
      return GW_RESULT_FAIL;
    box.SetTextColor(kBlack);
    if (i >= 2) box.SetStateColor2(kGrey);
  }
  const std::u16string caption = GetMsgText(kButtonCaption);
  int captionW = 0;
  if (font != nullptr) font->GetTextExtentW(caption.c_str(), int(caption.size()), 0, &captionW, nullptr);
  // The button grows with its caption: a text 90 pixels wide and a button height of 20 give 90 + 2
  // * 20 = 130.
  if (!m_Button.Create(GetUISystem(), caption.c_str(), kLeft, kButtonY, captionW + 2 * Metric(kMetricButtonHeight),
                       Metric(kMetricButtonHeight), 0x24, 0, this, this, kResetPosButton, 0, 0))
    return GW_RESULT_FAIL;
  m_nContentHeight = kContentBase + Metric(kMetricButtonHeight);
  return GW_RESULT_HANDLED;
}

// Searches the row table, so an id outside it, such as the button's 1010, gives null. OnCommand
// uses that to tell whether a click came from one of these boxes.
CGWCheckBoxCtrl* CGWOptGeneralWnd::FindCheck(uint32_t ctrlId) {
  for (int i = 0; i < int(std::size(kRows)); ++i)
    if (kRows[i].m_dwId == ctrlId) return &m_Checks[i];
  return nullptr;
}

// Expects an id that FindCheck knows, because the box is used without a null test; OnCommand
// checks this before the call.
void CGWOptGeneralWnd::OnCheckClicked(uint32_t ctrlId) {
  PlayOptionClick(this);
  CGWCheckBoxCtrl* box = FindCheck(ctrlId);
  const int on = box->GetCheck() != 0 ? 1 : 0;
  if (ctrlId == kServerFlagBox) {
    if (CActorCl* own = OwnActor()) own->m_byServerFlagByte = uint8_t(on);
    NetSendOptionSet(on != 0);
    // Leaves before the store is touched, since this box has no option behind it.
    return;
  }
  qvk::CNGameProperty* options = PlayerOptionStore();
  for (const CheckRow& row : kRows)
    if (row.m_dwId == ctrlId && options != nullptr) options->SetInt(row.m_nOption, on);
  // These two boxes also act on the running game, so the change shows without the page being
  // loaded again.
  if (ctrlId == kMsgLogBox) {
    if (CGWUIManager* manager = UIManager()) manager->SetMessageLogEnabled(on != 0);
  } else if (ctrlId == kSkillCameraBox) {
    ApplySkillCameraEffect(uint8_t(on));
  }
}

int CGWOptGeneralWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWCHN_CLICKED && FindCheck(uint32_t(a)) != nullptr) {
    OnCheckClicked(uint32_t(a));
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kResetPosButton) {
    PlayOptionClick(this);
    auto* box = new (std::nothrow) CGWModelessMsgBox;
    if (box == nullptr) return GW_RESULT_HANDLED;
    // The last argument is the value that comes back in the answer: 1 for yes, 2 for no.
    box->SetButton(0, GetMsgText(kBoxYes).c_str(), 1);
    box->SetButton(1, GetMsgText(kBoxNo).c_str(), 2);
    if (!box->Create(GetUISystem(), kResetPosBox, GetMsgText(kBoxCaption).c_str(), GetMsgText(kBoxText).c_str(),
                     kBoxType, this, this, 0))
      delete box;
    return GW_RESULT_HANDLED;
  }
  // Any answer to this question is consumed here, but only the yes value, 1, moves the windows.
  if (code == GWN_MSGBOX_ANSWER && a == kResetPosBox) {
    if (b == 1)
      if (CGWUIManager* manager = UIManager()) manager->ResetWindowPositions();
    return GW_RESULT_HANDLED;
  }
  return CGWOptionWnd::OnCommand(code, a, b, c, sender);
}

void CGWOptGeneralWnd::ResetToDefault() {
  if (!IsCreated()) return;
  if (qvk::CNGameProperty* options = PlayerOptionStore())
    for (int32_t id : kResetOptions) options->ResetToDefault(id);
  NetSendOptionSet(true);
}

void CGWOptGeneralWnd::LoadSettings() {
  if (!IsCreated()) return;
  const qvk::CNGameProperty* options = PlayerOptionStore();
  for (int i = 0; i < int(std::size(kRows)); ++i) {
    // The flag is read from the actor, not from the store; with no own actor the box shows
    // unchecked.
    if (kRows[i].m_nOption == kServerFlag) {
      const CActorCl* own = OwnActor();
      m_Checks[i].SetCheck(own != nullptr && own->m_byServerFlagByte != 0 ? 1 : 0);
    } else {
      LoadCheck(m_Checks[i], options, kRows[i].m_nOption);
    }
  }
}

// Does nothing until the button exists, so it may be called before the page is created.
void CGWOptGeneralWnd::EnableWindowPosReset(bool enable) {
  if (m_Button.IsCreated()) m_Button.EnableWindow(enable);
}

void CGWOptGeneralWnd::EnableWndOffInBtl(bool enable) {
  if (CGWCheckBoxCtrl* box = FindCheck(kWndOffInBtlBox); box != nullptr && box->IsCreated())
    box->EnableWindow(enable);
}
