// The chat room's main window: the room's lines, the input line, the own
// face with the expression palette, and the faces of the other members.
// Closing it leaves the room.
#pragma once

#include "CGWChatFaceView.h"
#include "CGWEditCtrl.h"
#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWMsgTextListCtrl.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include <string>

class CGWChatRoomMainWnd : public CGWLayoutFrame {
 public:
  static constexpr int kWidth = 624, kHeight = 400;
  static constexpr int kMaxLines = 200, kMaxFaces = 12;
  static constexpr uint32_t kMenuSettings = 1;

  CGWChatRoomMainWnd() = default;
  ~CGWChatRoomMainWnd() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnClose() override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnNcContextMenu(uint32_t modifiers, int x, int y) override;

  // Empty faces, lines and input; the own face in view 0; the focus to the input.
  void ResetMainWindow();
  // The other members' faces follow the room's list; the caption its name.
  void SyncMembers();
  void AddLine(uint64_t qwSpeaker, const std::u16string& text);
  void ShowMemberExpression(uint64_t qwMember, uint32_t dwExpression);
  void ClearFaces();
  // The input line's Enter: a line not beginning with "/" goes to the room.
  void Submit();
  void Recall(int nStep);
  // The palette's item: expressions below 4 go to the server.
  void PickExpression(int nItem);
  // The input-mode mark for the IME state.
  static const char16_t* ImeModeMark(bool bOpen, uint32_t dwConversion);

  CGWMsgTextListCtrl& GetLines() { return m_Lines; }
  CGWEditCtrl& GetInput() { return m_Input; }
  CGWChatFaceView& GetOwnView() { return m_Views[0]; }
  CGWChatFaceView& GetMemberView() { return m_Views[1]; }
  CGWIconViewCtrl& GetPalette() { return m_Palette; }

 private:
  CGWMsgTextListCtrl m_Lines;
  CGWChatFaceView m_Views[2];
  CGWIconViewCtrl m_Palette;
  CGWWhiteFrame m_InputFrame;
  CGWEditCtrl m_Input;
  CGWStaticText m_ImeMode;
  int m_nHistory = -1;
};
