/*
 * Builds the room window's controls and turns their notifications into requests: typed lines go to
 * the shared chat-line runner, expression picks and leaving to the chat-room manager. Submit and
 * PickExpression draw nothing themselves; lines and faces change when AddLine, SyncMembers and
 * ShowMemberExpression are called. View 0 is for the player's own face and view 1 for the other
 * members, so ResetMainWindow fills the first and SyncMembers the second. The typed lines belong
 * to the chat window manager, and this window keeps only its position among them.
 */
#include "CGWChatRoomMainWnd.h"

#include "CActorCl.h"
#include "CGWChatRoomFrame.h"
#include "CGWChatWndManager.h"
#include "CGWMenu.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "ChatLines.h"
#include "Chat/CChatRoomManagerCl.h"
#include "GsRecvCommon.h"
#include "ItemMarkIcons.h"
#include "MsgText.h"
#include "SysMsgOutput.h"

#include <Win_CWindowsIme.h>

#include <algorithm>

namespace {

// The parts tile without gaps, so a changed number needs its partners changed too: 218 + 120 gives
// the input line's y of 338, 96 + 128 and 204 + 20 both give the list's width of 224, and 384 by
// 360 holds 4 by 3 face cells, the 12 of kMaxFaces.
constexpr int kListW = 224, kListH = 218, kCellW = 96, kCellH = 120;
constexpr int kPaletteX = 96, kPaletteW = 128, kInputY = 338, kInputH = 20, kEditW = 204;
constexpr int kMembersX = 224, kMembersW = 384, kMembersH = 360;
constexpr SIZE kPaletteCell{38, 38}, kPaletteItem{36, 36}, kPaletteIcon{32, 32};
constexpr uint32_t kLabelColor = 0xFF50463C;
constexpr uint32_t kOwnLineColor = 127, kOtherLineColor = 128;
constexpr uint32_t kMenuChoice = 6;
constexpr int32_t kPaletteCategory = 34;
constexpr size_t kLineMax = 63;
constexpr int kRoomChatKind = 8;

struct t_PaletteItem {
  uint32_t dwIcon, dwExpression, dwLabel;
};
// Different icons may send the same expression: icons 2 and 4 both carry 1, icons 3 and 5 both
// carry 2.
constexpr t_PaletteItem kPaletteItems[] = {{0, 3, 7662}, {1, 0, 7663}, {2, 1, 7664},
                                           {3, 2, 7665}, {4, 1, 7666}, {5, 2, 7667}};

// Null while the game context or its UI manager is missing, so callers test the result.
CGWChatWndManager* ChatWindows() {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr && pGame->m_pUIManager != nullptr ? pGame->m_pUIManager->GetChatManager() : nullptr;
}

}  // namespace

CGWChatRoomMainWnd::~CGWChatRoomMainWnd() = default;

int CGWChatRoomMainWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  // The chain stops at the first control that can't be created, and the window then fails before
  // the settings below touch any control.
  bool bMade = m_Lines.Create(ui, nullptr, 0, 0, kListW, kListH, 0x24, 0, this, this, 0, 0, 0) &&
               m_Views[0].Create(ui, nullptr, 0, kListH, kCellW, kCellH, 0x24, 0, this, this, 0, 0, 0) &&
               m_Palette.Create(ui, nullptr, kPaletteX, kListH, kPaletteW, kCellH, 0x24, 0, this, this, 0, 0, 0) &&
               m_InputFrame.Create(ui, nullptr, 0, kInputY, kListW, kInputH, 0x24, 0, this, this, 0, 0, 0) &&
               m_Input.Create(ui, nullptr, 0, kInputY, kEditW, kInputH, 0x24, 0, this, this, 0, 0, 0) &&
               m_ImeMode.Create(ui, u"A", kEditW, kInputY + 4, kInputH, kInputH, 0x24, 0, this, this, 0, 0, 0) &&
               m_Views[1].Create(ui, nullptr, kMembersX, 0, kMembersW, kMembersH, 0x24, 0, this, this, 0, 0, 0);
  if (!bMade) return GW_RESULT_FAIL;
  m_Lines.SetMaxLine(kMaxLines);
  m_Lines.SetBkColor(0);
  m_Views[0].SetCell(kCellW, kCellH, 1);
  m_Views[1].SetCell(kCellW, kCellH, kMaxFaces);
  m_Palette.SetCellSize(&kPaletteCell);
  m_Palette.SetItemSize(&kPaletteItem);
  m_Palette.SetIconSize(&kPaletteIcon);
  // The expression is stored with the item, so PickExpression reads it from there and needs no
  // lookup in the table.
  for (const t_PaletteItem& item : kPaletteItems)
    m_Palette.InsertItem(-1, 1, GetCategoryIconIndex(kPaletteCategory, item.dwIcon), 0,
                         GetMsgText(item.dwLabel).c_str(), 0, item.dwExpression, 0);
  m_ImeMode.SetTextColor(kLabelColor);
  return GW_RESULT_HANDLED;
}

void CGWChatRoomMainWnd::ClearFaces() {
  m_Views[0].Clear();
  m_Views[1].Clear();
}

void CGWChatRoomMainWnd::ResetMainWindow() {
  ClearFaces();
  m_nHistory = -1;
  m_Lines.Clear();
  m_Input.SetEditText(u"");
  // Without an own actor view 0 stays empty. View 1 stays empty in either case until SyncMembers
  // runs.
  if (const CActorCl* pOwn = GsOwnActor()) m_Views[0].AddFace(pOwn->m_qwUid);
  if (GetUISystem() != nullptr) GetUISystem()->SetFocus(&m_Input);
}

// Applies only the differences, so faces of members who stay are not rebuilt. With B, C and D
// shown and a room list of own, B and E, it removes D, then C, and adds E.
void CGWChatRoomMainWnd::SyncMembers() {
  const CChatRoomManagerCl* pRooms = GetChatRoomManager();
  const CChatRoom* pRoom = pRooms != nullptr ? pRooms->GetRoom() : nullptr;
  const CActorCl* pOwn = GsOwnActor();
  if (pRoom == nullptr || pOwn == nullptr) return;
  const auto& members = pRoom->m_Members;
  // Walks backwards so that removing a face can't shift the ones still to be checked.
  for (int i = m_Views[1].GetFaceCount() - 1; i >= 0; --i) {
    const uint64_t qwMember = m_Views[1].GetFace(i)->GetMember();
    if (std::find(members.begin(), members.end(), qwMember) == members.end()) m_Views[1].RemoveFace(qwMember);
  }
  // The own id is in the room's list too, but its face belongs to view 0. The FindFace test keeps
  // a repeated call from adding a face twice.
  for (uint64_t qwMember : members)
    if (qwMember != pOwn->m_qwUid && m_Views[1].FindFace(qwMember) == nullptr) m_Views[1].AddFace(qwMember);
  SetWindowText(pRoom->m_Name.c_str());
}

// The line is listed even if the speaker has no face in either view; only the speech on the face
// is then left out.
void CGWChatRoomMainWnd::AddLine(uint64_t qwSpeaker, const std::u16string& text) {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr) return;
  m_Lines.AddColorLine(text.c_str(), GetLineColor(qwSpeaker == pOwn->m_qwUid ? kOwnLineColor : kOtherLineColor));
  for (CGWChatFaceView& view : m_Views)
    if (CGWChatFaceOne* pFace = view.FindFace(qwSpeaker)) pFace->Speak(text);
}

void CGWChatRoomMainWnd::ShowMemberExpression(uint64_t qwMember, uint32_t dwExpression) {
  for (CGWChatFaceView& view : m_Views)
    if (CGWChatFaceOne* pFace = view.FindFace(qwMember)) pFace->SetExpression(dwExpression);
}

void CGWChatRoomMainWnd::Submit() {
  // Cuts at 63 UTF-16 units: of 70 typed, the first 63 are both sent and remembered. A line
  // starting with "/" is neither sent nor remembered, yet the input is cleared below all the same.
  const std::u16string line = std::u16string(m_Input.CGWTextEditBox::GetText()).substr(0, kLineMax);
  if (!line.empty() && line[0] != u'/') {
    RunChatLineIfAny(line.c_str(), nullptr, kRoomChatKind);
    if (CGWChatWndManager* pChats = ChatWindows()) pChats->RememberTyped(line);
    // Back to the position before the newest line, so the next Recall(1) brings up the line just
    // sent.
    m_nHistory = -1;
  }
  m_Input.SetEditText(u"");
}

// RecallTyped moves and clamps m_nHistory through the pointer. Without a chat manager the input
// keeps its text.
void CGWChatRoomMainWnd::Recall(int nStep) {
  if (CGWChatWndManager* pChats = ChatWindows())
    m_Input.SetEditText(pChats->RecallTyped(&m_nHistory, nStep).c_str());
}

void CGWChatRoomMainWnd::PickExpression(int nItem) {
  if (GetUISystem() != nullptr) GetUISystem()->PlayUISound4();
  const CGWIconViewItem* pItem = m_Palette.GetItem(nItem);
  CChatRoomManagerCl* pRooms = GetChatRoomManager();
  // The sound above has played by now even if no item was hit or nothing is sent.
  if (pItem != nullptr && pItem->data[0] < 4 && pRooms != nullptr) pRooms->SendFaceExpression(pItem->data[0]);
}

// Only asks to leave the room: the base OnClose is not called and nothing is hidden here. A
// SendLeaveRoom result other than 0 is reported as failure.
int CGWChatRoomMainWnd::OnClose() {
  CChatRoomManagerCl* pRooms = GetChatRoomManager();
  return pRooms != nullptr && pRooms->SendLeaveRoom() == 0 ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

// Each mark covers two conversion values 16 apart, such as 9 and 25, so that bit makes no
// difference. Null means an open IME in a mode with no mark of its own.
const char16_t* CGWChatRoomMainWnd::ImeModeMark(bool bOpen, uint32_t dwConversion) {
  if (!bOpen) return u"A";
  switch (dwConversion) {
    case 3:
    case 19:
      return u"ｶ";
    case 8:
    case 24:
      return u"Ａ";
    case 9:
    case 25:
      return u"あ";
    case 11:
    case 27:
      return u"カ";
    default:
      return nullptr;
  }
}

int CGWChatRoomMainWnd::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  const qvk::CNWindowsIME* pIme = g_pGameInterface != nullptr ? g_pGameInterface->m_pWindowsIME : nullptr;
  // Asked anew on each draw, so the mark follows the IME without a notification. A null mark
  // leaves the previous one standing.
  if (pIme != nullptr)
    if (const char16_t* pszMark = ImeModeMark(pIme->IsOpen(), pIme->GetConversionMode())) m_ImeMode.SetText(pszMark);
  return CGWLayoutFrame::OnDraw(ctx, value);
}

int CGWChatRoomMainWnd::OnNcContextMenu(uint32_t, int x, int y) {
  const CChatRoomManagerCl* pRooms = GetChatRoomManager();
  CGWUISystem* ui = GetUISystem();
  // The menu needs an own actor and a current room. Without them the click still counts as handled
  // and doesn't reach the base class.
  if (GsOwnActor() == nullptr || pRooms == nullptr || pRooms->GetRoom() == nullptr || ui == nullptr)
    return GW_RESULT_HANDLED;
  CGWMenu menu;
  if (!menu.Create(ui)) return GW_RESULT_HANDLED;
  menu.AppendItem(0, kMenuSettings, u"設定変更", 0, 0, nullptr);
  // Cancel has id 0, which doesn't match kMenuSettings in OnCommand, so choosing it opens nothing.
  menu.AppendItem(0, 0, u"キャンセル", 0, 0, nullptr);
  if (CGWPopupMenu* pPopup = ui->CreateContextPopup()) ui->TrackPopupMenu(pPopup, &menu, 5, x, y, 0, this);
  return GW_RESULT_HANDLED;
}

int CGWChatRoomMainWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == kMenuChoice && a == kMenuSettings) {
    if (GetUISystem() != nullptr) GetUISystem()->PlayUISound6();
    // The settings dialog is the frame that owns this window; with an owner of another class the
    // cast gives null and nothing opens.
    if (CGWChatRoomFrame* pFrame = dynamic_cast<CGWChatRoomFrame*>(GetOwner())) pFrame->OpenSettings(true);
    return GW_RESULT_HANDLED;
  }
  if (sender == &m_Input) {
    if (code == GWEN_RETURN) return Submit(), GW_RESULT_HANDLED;
    // Step 1 goes to older lines, -1 back towards the newest and then to an empty input.
    if (code == GWEN_HISTPREV) return Recall(1), GW_RESULT_HANDLED;
    if (code == GWEN_HISTNEXT) return Recall(-1), GW_RESULT_HANDLED;
  }
  if (sender == &m_Palette) {
    // For a double click c carries a pointer to the mouse position, hence the test for 0 before it
    // is read.
    if (code == GWIVN_DBLCLK && c != 0) {
      PickExpression(m_Palette.ItemFromPoint(reinterpret_cast<const POINT*>(c)));
      return GW_RESULT_HANDLED;
    }
    if (code == GWIVN_PRESS || code == GWIVN_OTHERDOWN || code == GWIVN_CLICK) return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
