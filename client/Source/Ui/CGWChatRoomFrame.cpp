/*
 * Runs the form that creates a chat room or changes the settings of the present one, and owns the
 * room's main window and the password window. Once built, the frame registers itself as the view
 * of the room manager and passes calls about lines, members and expressions on to the main window.
 * m_nMode decides whether the button sends a create request or a settings change. Each way of
 * opening the form sets that mode before the form is shown.
 */
#include "CGWChatRoomFrame.h"

#include "CActorCl.h"
#include "CGWRenderSet.h"
#include "CGWUISystem.h"
#include "Chat/CChatRoomManagerCl.h"
#include "GsRecvCommon.h"
#include "MsgText.h"
#include "SysMsgOutput.h"

#include <ZivA_CNFont.h>

namespace {

constexpr int kEditH = 16, kRadioH = 16, kButtonH = 24, kButtonMargin = 24;
constexpr uint32_t kLabelColor = 0xFF50463C;
constexpr uint32_t kCoverColor = 0x80000000;
constexpr uint32_t kLabelMsgs[] = {7651, 7652, 7655};
constexpr uint32_t kNoPasswordMsg = 7654, kWithPasswordMsg = 7653, kCreateMsg = 7656, kSettingsMsg = 7657;
constexpr uint32_t kPasswordCaptionMsg = 7659, kInBattleMsg = 7606, kNotOwnerMsg = 7605;
constexpr int kChatType = 14;
constexpr uint32_t kColorId = 126;
constexpr uint32_t kMainStyle = 0x105582, kPasswordStyle = 0x104582;

CChatRoomManagerCl* Rooms() { return GetChatRoomManager(); }

// Null when either the manager or the room is absent, so callers need only one test.
const CChatRoom* Room() {
  const CChatRoomManagerCl* pRooms = Rooms();
  return pRooms != nullptr ? pRooms->GetRoom() : nullptr;
}

}  // namespace

CGWChatRoomFrame::~CGWChatRoomFrame() {
  // The view is cleared only if it is still this frame, so one registered by another frame is left
  // alone. OnDestroy does the same; this covers a frame that goes without it.
  if (CChatRoomManagerCl* pRooms = Rooms(); pRooms != nullptr && pRooms->GetView() == this) pRooms->SetView(nullptr);
}

bool CGWChatRoomFrame::PreCreateWindow(CGWCreateParams* params) {
  // The form has a fixed size: only the left and top of the requested rectangle count.
  params->m_rcWindow.right = params->m_rcWindow.left + kWidth;
  params->m_rcWindow.bottom = params->m_rcWindow.top + kHeight;
  return CGWLayoutFrame::PreCreateWindow(params);
}

int CGWChatRoomFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left;
  const qvk::CNFont* font = GetWindowFont();
  const int h = font != nullptr ? font->GetPixelHeight() : 12, e = kEditH, r = kRadioH;
  const std::u16string labels[] = {GetMsgText(kLabelMsgs[0]), GetMsgText(kLabelMsgs[1]), GetMsgText(kLabelMsgs[2])};
  const std::u16string none = GetMsgText(kNoPasswordMsg), with = GetMsgText(kWithPasswordMsg);
  // The tops follow the font height h. With h 12 they come to 14, 38, 50, 72 and 86, and the
  // button sits at 108. Each edit lies one pixel inside its panel, which is why the panels are e +
  // 2 high.
  const int y1 = h + 2, y2 = h + e + 10, y3 = 2 * h + e + 10, y4 = 2 * h + e + r + 16, y5 = 3 * h + e + r + 18;
  // The chain stops at the first control that fails, and the frame's creation then fails as a
  // whole.
  bool bMade =
      m_Labels[0].Create(ui, labels[0].c_str(), 0, 0, w, h, 0x10000024, 0x100, this, this, 0, 0, 0) &&
      m_Panels[0].Create(ui, nullptr, 0, y1, w, e + 2, 0x10000024, 0, this, this, 0, 0, 0) &&
      m_Edits[0].Create(ui, nullptr, 1, y1 + 1, w - 2, e, 0x24, 0, this, this, kNameId, 0, 0) &&
      m_Labels[1].Create(ui, labels[1].c_str(), 0, y2, w, h, 0x24, 0, this, this, 0, 0, 0) &&
      m_Radios[0].Create(ui, none.c_str(), 0, y3, w / 2, e, 0x24, 0, this, this, kNoPasswordId, 0, 0) &&
      m_Radios[1].Create(ui, with.c_str(), w / 2, y3, w / 2, e, 0x24, 0, this, this, kWithPasswordId, 0, 0) &&
      m_Labels[2].Create(ui, labels[2].c_str(), 0, y4, w, h, 0x24, 0, this, this, 0, 0, 0) &&
      m_Panels[1].Create(ui, nullptr, 0, y5, w, e + 2, 0x24, 0, this, this, 0, 0, 0) &&
      m_Edits[1].Create(ui, nullptr, 1, y5 + 1, w - 2, e, 0x24, 0, this, this, kPasswordId, 0, 0) &&
      m_Ok.Create(ui, nullptr, 0, 3 * h + 2 * e + r + 24, kButtonMargin, kButtonH, 0x24, 0, this, this, kOkId, 0, 0);
  if (!bMade) return GW_RESULT_FAIL;
  for (CGWStaticText& label : m_Labels) label.SetTextColor(kLabelColor);
  for (CGWRadioButtonCtrl& radio : m_Radios) radio.m_dwTextColor = kLabelColor;
  m_Edits[0].SetLimitText(33);
  m_Edits[1].SetLimitText(9);
  // Typed into through the focus the with-password choice moves to it.
  m_Edits[1].EnableWindow(false);
  m_pMain = std::make_unique<CGWChatRoomMainWnd>();
  const std::u16string passwordCaption = GetMsgText(kPasswordCaptionMsg);
  // These two windows are created with a null where the controls above pass this, and OnDestroy
  // takes them down explicitly.
  bMade = m_pMain->Create(ui, nullptr, 0, 0, CGWChatRoomMainWnd::kWidth, CGWChatRoomMainWnd::kHeight, kMainStyle, 0,
                          nullptr, this, kMainId, 0, 0) &&
          m_PasswordWnd.Create(ui, passwordCaption.c_str(), 0, 0, 200, 100, kPasswordStyle, 0, nullptr, this,
                               kPasswordWndId, 0, 0);
  if (!bMade) return GW_RESULT_FAIL;
  ResetForCreate();
  // Registering comes last, so the manager gets this view only when all its windows exist and the
  // form is in its starting state.
  if (CChatRoomManagerCl* pRooms = Rooms()) pRooms->SetView(this);
  return GW_RESULT_HANDLED;
}

int CGWChatRoomFrame::OnDestroy() {
  // The manager lets go of the view first, so it cannot reach the windows while they are being
  // destroyed.
  if (CChatRoomManagerCl* pRooms = Rooms(); pRooms != nullptr && pRooms->GetView() == this) pRooms->SetView(nullptr);
  if (m_pMain != nullptr && m_pMain->IsCreated()) m_pMain->DestroyWindow();
  if (m_PasswordWnd.IsCreated()) m_PasswordWnd.DestroyWindow();
  return CGWLayoutFrame::OnDestroy();
}

// Sets the caption and fits the button to it, since the create and settings texts can differ in
// width. A caption 50 pixels wide gives a button of 74; without a font it shrinks to the margin of
// 24.
void CGWChatRoomFrame::SetOkCaption(uint32_t dwMessage) {
  const std::u16string caption = GetMsgText(dwMessage);
  m_Ok.SetWindowText(caption.c_str());
  int nWidth = 0;
  if (qvk::CNFont* font = m_Ok.GetWindowFont()) font->GetTextExtentW(caption.c_str(), int(caption.size()), 0, &nWidth, nullptr);
  RECT r;
  m_Ok.GetWindowRect(&r);
  RECT mine;
  GetClientRect(&mine);
  m_Ok.SetWindowPos(r.left - mine.left, r.top - mine.top, nWidth + kButtonMargin, kButtonH, 0);
}

// Keeps m_bPassword, the two radio buttons and the password edit in step. Choosing "no password"
// also empties the edit, so a password typed earlier does not come back with the other choice. The
// focus is left to the callers.
void CGWChatRoomFrame::Check(bool bWith) {
  m_bPassword = bWith;
  m_Radios[0].SetCheck(bWith ? 0 : 1);
  m_Radios[1].SetCheck(bWith ? 1 : 0);
  if (!bWith) m_Edits[1].SetEditText(u"");
  m_Edits[1].ShowWindow(bWith ? GW_SW_NORMAL : GW_SW_HIDE);
}

void CGWChatRoomFrame::SelectPassword(bool bWith, bool bKeepFocus) {
  Check(bWith);
  // The password edit gets the focus only when a password is wanted and bKeepFocus is false;
  // otherwise the name edit gets it.
  if (GetUISystem() != nullptr) GetUISystem()->SetFocus(bWith && !bKeepFocus ? &m_Edits[1] : &m_Edits[0]);
}

void CGWChatRoomFrame::ResetForCreate() {
  m_Edits[0].SetEditText(u"");
  // This also empties the password edit, so only the name had to be cleared separately.
  Check(false);
  m_Ok.EnableWindow(true);
  SetOkCaption(kCreateMsg);
  m_nMode = kCreate;
}

void CGWChatRoomFrame::OpenSettings(bool bShow) {
  if (!bShow) return ShowWindow(GW_SW_HIDE);
  const CActorCl* pOwn = GsOwnActor();
  const CChatRoom* pRoom = Room();
  if (pOwn == nullptr || pRoom == nullptr) return;
  // Only the room's owner may change its settings; others get a message and the form stays as it
  // was.
  if (pRoom->m_qwOwner != pOwn->m_qwUid) return PutSysMsg(kChatType, kColorId, kNotOwnerMsg);
  m_nMode = kSettings;
  m_Edits[0].SetEditText(pRoom->m_Name.c_str());
  // The true keeps the focus on the name, even for a room that has a password.
  SelectPassword(!pRoom->m_Password.empty(), true);
  m_Edits[1].SetEditText(pRoom->m_Password.c_str());
  SetOkCaption(kSettingsMsg);
  ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
}

// Chooses the form by the player's situation: without a room it opens for creating one, and with a
// room of a kind other than 0 it opens the settings. With kind 0 nothing opens. Closing also
// closes the password window.
void CGWChatRoomFrame::Open(bool bShow) {
  CGWUISystem* ui = GetUISystem();
  if (!bShow) {
    if (ui != nullptr) ui->PlayUISound7();
    ShowWindow(GW_SW_HIDE);
    ShowPasswordWindow(false, 0);
    return;
  }
  if (ui != nullptr) ui->PlayUISound6();
  const CActorCl* pOwn = GsOwnActor();
  const CChatRoomManagerCl* pRooms = Rooms();
  if (pOwn == nullptr || pRooms == nullptr) return;
  const CChatRoomManagerCl::t_ActorRoom own = pRooms->GetActorRoom(pOwn->m_qwUid);
  if (own.m_dwId == 0) {
    ResetForCreate();
    ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
  } else if (own.m_byKind != 0) {
    OpenSettings(true);
  }
}

int CGWChatRoomFrame::OnShowWindow(int cmd, int previousState) {
  // The checks sit here so that they apply to these two ways of showing the form, whoever asks.
  // They refuse a player in battle, with a message, and one whose room entry has kind 0, without
  // one. Hiding is not held up.
  if (cmd == GW_SW_NORMAL || cmd == (GW_SW_NORMAL | GW_SW_ACTIVATE)) {
    const CActorCl* pOwn = GsOwnActor();
    const CChatRoomManagerCl* pRooms = Rooms();
    if (pOwn != nullptr && pOwn->m_qwBattleId != 0) {
      PutSysMsg(kChatType, kColorId, kInBattleMsg);
      return GW_RESULT_FAIL;
    }
    if (pOwn != nullptr && pRooms != nullptr) {
      const CChatRoomManagerCl::t_ActorRoom own = pRooms->GetActorRoom(pOwn->m_qwUid);
      if (own.m_dwId != 0 && own.m_byKind == 0) return GW_RESULT_FAIL;
    }
  }
  return CGWLayoutFrame::OnShowWindow(cmd, previousState);
}

void CGWChatRoomFrame::Ok() {
  CChatRoomManagerCl* pRooms = Rooms();
  if (pRooms == nullptr) return;
  // The qualified name calls the GetText of CGWTextEditBox itself, even if the edit's class has
  // one of its own.
  const std::u16string name = m_Edits[0].CGWTextEditBox::GetText();
  const std::u16string password = m_Edits[1].CGWTextEditBox::GetText();
  if (m_nMode == kCreate) {
    pRooms->SendCreateRoom(name, m_bPassword, password);
  } else if (const CChatRoom* pRoom = pRooms->GetRoom()) {
    pRooms->ChangeSettings(pRoom->m_dwId, name, m_bPassword, password);
  }
}

int CGWChatRoomFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && (a == kNoPasswordId || a == kWithPasswordId || a == kOkId)) {
    if (GetUISystem() != nullptr) GetUISystem()->PlayUISound4();
    if (a == kOkId) {
      Ok();
    } else {
      const bool bWith = a == kWithPasswordId;
      // Clicking the choice already made changes nothing in the form but still moves the focus.
      if (bWith != m_bPassword) Check(bWith);
      if (GetUISystem() != nullptr) GetUISystem()->SetFocus(bWith ? &m_Edits[1] : &m_Edits[0]);
    }
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

int CGWChatRoomFrame::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  // The base draws first, so the cover lies on top of what it drew. Without a password it spans
  // from the top of the password label to the bottom of its panel; with a 12 pixel font that is 72
  // to 104 in the form.
  const int r = CGWLayoutFrame::OnDraw(ctx, value);
  if (ctx != nullptr && !m_bPassword && m_Labels[2].IsCreated() && m_Panels[1].IsCreated()) {
    RECT top, bottom;
    m_Labels[2].GetWindowRect(&top);
    m_Panels[1].GetWindowRect(&bottom);
    const RECT area{top.left, top.top, bottom.right, bottom.bottom};
    CGWRenderSet::FillRect(ctx, &area, kCoverColor);
  }
  return r;
}

// ---- what the manager tells ----

void CGWChatRoomFrame::ShowMainWindow(bool bShow) {
  if (m_pMain == nullptr) return;
  if (bShow) {
    const CChatRoom* pRoom = Room();
    // Without a room the method ends here, before the form is hidden.
    if (pRoom == nullptr) return;
    m_pMain->ResetMainWindow();
    m_pMain->SetWindowText(pRoom->m_Name.c_str());
    m_pMain->ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
  } else {
    m_pMain->ShowWindow(GW_SW_HIDE);
    // The faces are dropped on hiding, so members of the room just left do not linger in the
    // window.
    m_pMain->ClearFaces();
  }
  // The form is put away in both cases: it has done its work when a room opens, and it does not
  // outlast a room that closes.
  ShowWindow(GW_SW_HIDE);
}

void CGWChatRoomFrame::ShowPasswordWindow(bool bShow, uint32_t dwRoomId) {
  if (!m_PasswordWnd.IsCreated()) return;
  if (!bShow) {
    m_PasswordWnd.ShowWindow(GW_SW_HIDE);
    // Hiding also resets the window.
    m_PasswordWnd.Reset();
    return;
  }
  const CActorCl* pOwn = GsOwnActor();
  const CChatRoomManagerCl* pRooms = Rooms();
  // The window opens only for a real room id and a player who is in no room yet; otherwise the
  // call is dropped without a message.
  if (dwRoomId == 0 || pOwn == nullptr || pRooms == nullptr || pRooms->GetActorRoom(pOwn->m_qwUid).m_dwId != 0)
    return;
  m_PasswordWnd.SetRoom(dwRoomId);
  m_PasswordWnd.ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
}

void CGWChatRoomFrame::RefreshMembers() {
  // The main window exists only once OnCreate has got that far, so earlier calls from outside are
  // ignored here and in the two methods below.
  if (m_pMain != nullptr) m_pMain->SyncMembers();
}

void CGWChatRoomFrame::ShowMemberExpression(uint64_t qwMember, uint32_t dwExpression) {
  if (m_pMain != nullptr) m_pMain->ShowMemberExpression(qwMember, dwExpression);
}

void CGWChatRoomFrame::AddRoomLine(uint64_t qwSpeaker, const std::u16string& text) {
  if (m_pMain != nullptr) m_pMain->AddLine(qwSpeaker, text);
}
