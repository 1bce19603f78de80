/*
 * Builds the options page of one chat window and keeps its controls in step with the stored
 * options. OnCreate stacks four checks, the face time combo and the filter list from top to
 * bottom. Refresh copies the stored state into the controls, and OnCommand carries clicks and
 * picks the other way. Visibility belongs to the chat window manager and can change elsewhere, so
 * OnUpdate reads it again on each call.
 */
#include "CGWOptChatWnd.h"

#include "CGWChatFilterWnd.h"
#include "CGWChatWndManager.h"
#include "CGWOptionWnd.h"
#include "CGWUISystem.h"
#include "ChatFilterLinks.h"
#include "Chat/FaceChatOptions.h"
#include "FormatWString.h"
#include "MsgText.h"

#include <Gam_CNGameProperty.h>
#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr uint32_t kCheckCaptions[] = {9800, 9801, 9802, 9803};
// Indexed by check, in step with kCheckCaptions. The first entry is only a filler, because the
// show check goes to the window manager instead of an option.
constexpr uint32_t kFaceOptions[] = {0, kOptDrawFaceChat, kOptDrawMyFaceChat, kOptDrawOtherFaceChat};
constexpr uint32_t kLabelCaption = 9804, kItemFormat = 9805;
// The option stores the position in this list, not the seconds: picking 10 seconds stores 1.
constexpr int kFaceSeconds[] = {20, 10, 5};
constexpr int kIndent = 16, kGap = 4, kComboWidth = 60, kMinLineHeight = 18;
constexpr uint32_t kComboSound = 4;

}  // namespace

CGWOptChatWnd::~CGWOptChatWnd() = default;

bool CGWOptChatWnd::MakeChecks(int w, int c) {
  const int x[] = {0, 0, kIndent, kIndent};
  // With c = 20 the rows start at 0, 24, 44 and 64; the one gap sets the show check apart from the
  // face checks.
  const int y[] = {0, c + kGap, 2 * c + kGap, 3 * c + kGap};
  for (int i = 0; i < kChecks; ++i) {
    if (!m_Checks[i].Create(GetUISystem(), GetMsgText(kCheckCaptions[i]).c_str(), x[i], y[i], w, c, 0x24, 0x40,
                            this, this, kFirstCheckId + uint32_t(i), 0, 0))
      return false;
    m_Checks[i].SetTextColor(kTextColor);
  }
  return true;
}

bool CGWOptChatWnd::MakeFaceTime(int c, int f) {
  const std::u16string caption = GetMsgText(kLabelCaption);
  qvk::CNFont* font = GetWindowFont();
  int textW = 0;
  if (font != nullptr) font->GetTextExtentW(caption.c_str(), int(caption.size()), 0, &textW, nullptr);
  // The label is wider than its text by two font heights. Without a font both parts are 0 and the
  // combo starts right at the indent.
  const int labelW = textW + 2 * (font != nullptr ? font->GetPixelHeight() : 0), y = 4 * c + kGap;
  if (!m_FaceTimeLabel.Create(GetUISystem(), caption.c_str(), kIndent, y, labelW, f, 0x10000024, 0x40100, this, this,
                              kLabelId, 0, 0) ||
      !m_FaceTime.Create(GetUISystem(), nullptr, kIndent + labelW, y, kComboWidth, f, 0x24, 0x40044, this, this,
                         kComboId, 0, 0))
    return false;
  m_FaceTimeLabel.SetTextColor(kTextColor);
  const std::u16string format = GetMsgText(kItemFormat);
  for (int seconds : kFaceSeconds) m_FaceTime.m_Popup.AddString(FormatWString(format.c_str(), seconds).c_str());
  return true;
}

int CGWOptChatWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  const int c = Metric(kMetricCheckHeight);
  int textH = 0;
  if (qvk::CNFont* font = GetWindowFont()) {
    const std::u16string caption = GetMsgText(kLabelCaption);
    font->GetTextExtentW(caption.c_str(), int(caption.size()), 0, nullptr, &textH);
  }
  const int f = std::max(kMinLineHeight, textH);
  if (!MakeChecks(w, c) || !MakeFaceTime(c, f)) return GW_RESULT_FAIL;
  m_List = qvk::TNref_ptr<CGWChatFilterWnd>(new CGWChatFilterWnd);
  // The list is given its chat window before Create, so that it is already set while the list is
  // being created.
  m_List.Get()->SetChatWindow(GetChatWindow());
  // With c = 20 and f = 18 the combo row covers 84 to 102 and the list starts at 106. On a page
  // shorter than that the list gets height 0.
  const int listY = 4 * c + f + 8;
  if (!m_List.Get()->Create(GetUISystem(), nullptr, 0, listY, w, std::max(0, h - listY), 0x24, 0x4, this, this,
                            kListId, 0, 0)) {
    m_List = {};
    return GW_RESULT_FAIL;
  }
  // Registers the page for the updates that OnUpdate handles.
  if (GetUISystem() != nullptr) GetUISystem()->AddUpdateWindow(this);
  return GW_RESULT_HANDLED;
}

// The two narrower face checks can be used only while the general one is ticked; their own ticks
// are left as they are.
void CGWOptChatWnd::EnableFaceChecks(bool bEnable) {
  for (int i : {kMyFaceCheck, kOtherFaceCheck})
    if (m_Checks[i].IsCreated()) m_Checks[i].EnableWindow(bEnable);
}

void CGWOptChatWnd::Refresh() {
  if (!IsCreated()) return;
  const uint32_t window = GetChatWindow();
  const CGWChatWndManager* chats = CurrentChatWndManager();
  m_Checks[kShowCheck].SetCheck(chats != nullptr && chats->IsWindowVisible(int(window)) ? 1 : 0);
  for (int i = kFaceCheck; i < kChecks; ++i)
    m_Checks[i].SetCheck(GetChatWndOption(window, kFaceOptions[i]) != 0 ? 1 : 0);
  EnableFaceChecks(GetChatWndOption(window, kOptDrawFaceChat) != 0);
  m_FaceTime.m_Popup.SetCurSel(GetChatWndOption(window, kOptFaceTime));
  if (m_List.Get() != nullptr) m_List.Get()->Refresh();
}

// Leaves only chat window 1 visible, whichever window this page belongs to, but resets the face
// options of this page's window alone. The option loop relies on the ids from kOptDrawFaceChat to
// kOptFaceTime being consecutive.
void CGWOptChatWnd::ResetOptions() {
  if (CGWChatWndManager* chats = CurrentChatWndManager())
    for (int n = 1; n <= 3; ++n) chats->ShowWindow(n, false, n == 1);
  if (qvk::CNGameProperty* options = CurrentPlayerOptions())
    for (uint32_t option = kOptDrawFaceChat; option <= kOptFaceTime; ++option)
      options->ResetToDefault(int32_t(ResolveFaceChatOptionId(GetChatWindow(), option)));
}

void CGWOptChatWnd::OnCheckClicked(int i) {
  const int ticked = m_Checks[i].GetCheck() != 0 ? 1 : 0;
  if (i == kShowCheck) {
    if (CGWChatWndManager* chats = CurrentChatWndManager()) chats->ShowWindow(int(GetChatWindow()), false, ticked);
    return;
  }
  SetChatWndOption(GetChatWindow(), kFaceOptions[i], ticked);
  if (i == kFaceCheck) EnableFaceChecks(ticked != 0);
}

int CGWOptChatWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  for (int i = 0; i < kChecks; ++i)
    if (code == GWCHN_CLICKED && sender == &m_Checks[i]) {
      OnCheckClicked(i);
      return GW_RESULT_HANDLED;
    }
  // The notification may name the combo or its popup as sender, so both are accepted. The limit of
  // 2 matches the three entries of kFaceSeconds.
  if (code == GWCBN_PICKED && (sender == &m_FaceTime || sender == &m_FaceTime.m_Popup) && a <= 2) {
    if (GetUISystem() != nullptr) GetUISystem()->PlayUISound(kComboSound);
    SetChatWndOption(GetChatWindow(), kOptFaceTime, int(a));
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

int CGWOptChatWnd::OnUpdate() {
  const CGWChatWndManager* chats = CurrentChatWndManager();
  CGWCheckBoxCtrl& show = m_Checks[kShowCheck];
  if (chats != nullptr && show.IsCreated()) {
    show.SetCheck(chats->IsWindowVisible(int(GetChatWindow())) ? 1 : 0);
    // With a single chat window visible the check is disabled, so the last one cannot be hidden
    // from here.
    show.EnableWindow(chats->CountVisible() > 1);
  }
  return CGWBase::OnUpdate();
}
