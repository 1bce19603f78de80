/*
 * Builds the password prompt and sends the typed password, with the room's id, to the chat-room
 * manager. SetRoom has to supply the id before Ok runs, because Reset sets it back to 0. Ok
 * doesn't wait for an answer: it counts what it submits, and the window closes itself at
 * kMaxTries.
 */
#include "CGWChatRoomPassword.h"

#include "CGWUISystem.h"
#include "Chat/CChatRoomManagerCl.h"
#include "MsgText.h"

namespace {

constexpr uint32_t kLabelColor = 0xFF50463C;
constexpr int kButtonW = 70, kCancelX = 80, kEditH = 16, kButtonH = 24;
constexpr uint32_t kLabelMsg = 7655, kOkMsg = 7660, kCancelMsg = 7661;

}  // namespace

CGWChatRoomPassword::~CGWChatRoomPassword() = default;

int CGWChatRoomPassword::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  RECT client;
  GetClientRect(&client);
  // With these heights the panel starts at 18 and is 18 high, the edit sits one pixel inside it at
  // 19, and the buttons start at 16 + 16 + 8 = 40.
  const int w = client.right - client.left, h = 16, e = kEditH, b = kButtonH;
  const std::u16string ok = GetMsgText(kOkMsg), cancel = GetMsgText(kCancelMsg);
  const bool bMade =
      m_Label.Create(ui, GetMsgText(kLabelMsg).c_str(), 0, 0, w, h, 0x24, 0, this, this, 0, 0, 0) &&
      m_Panel.Create(ui, nullptr, 0, h + 2, w, e + 2, 0x24, 0, this, this, 0, 0, 0) &&
      m_Edit.Create(ui, nullptr, 1, h + 3, w - 2, e, 0x24, 0, this, this, 0, 0, 0) &&
      m_Buttons[0].Create(ui, ok.c_str(), 0, h + e + 8, kButtonW, b, 0x24, 0, this, this, kOkId, 0, 0) &&
      m_Buttons[1].Create(ui, cancel.c_str(), kCancelX, h + e + 8, kButtonW, b, 0x24, 0, this, this, kCancelId, 0, 0);
  if (!bMade) return GW_RESULT_FAIL;
  m_Label.SetTextColor(kLabelColor);
  m_Edit.SetLimitText(9);
  return GW_RESULT_HANDLED;
}

int CGWChatRoomPassword::OnActivate(bool active) {
  // Puts the caret in the edit on every activation, so the player can type at once.
  if (active && GetUISystem() != nullptr) GetUISystem()->SetFocus(&m_Edit);
  return CGWLayoutFrame::OnActivate(active);
}

void CGWChatRoomPassword::Reset() {
  m_nTries = 0;
  m_dwRoomId = 0;
  m_Edit.SetEditText(u"");
}

void CGWChatRoomPassword::Ok() {
  if (GetUISystem() != nullptr) GetUISystem()->PlayUISound0();
  const std::u16string text = m_Edit.CGWTextEditBox::GetText();
  // An empty password is not sent and doesn't use up a try.
  if (text.empty()) return;
  if (CChatRoomManagerCl* pRooms = GetChatRoomManager()) pRooms->SendEnterRoom(m_dwRoomId, text.c_str());
  // Tested after sending, so the third password still goes out before the window hides. After the
  // first and second the window and its text stay.
  if (++m_nTries < kMaxTries) return;
  ShowWindow(GW_SW_HIDE);
  // Clears the count and the text for the next room, which must be set anew.
  Reset();
}

int CGWChatRoomPassword::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && a == kOkId) return Ok(), GW_RESULT_HANDLED;
  if (code == GWBN_CLICKED && a == kCancelId) {
    if (GetUISystem() != nullptr) GetUISystem()->PlayUISound7();
    // Cancel doesn't call Reset: room, tries and text stay as they are.
    ShowWindow(GW_SW_HIDE);
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
