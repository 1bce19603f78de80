// What the chat-room manager asks of the room windows: the room frame
// implements it and hands itself to the manager while it exists.
#pragma once

#include <cstdint>
#include <string>

class CChatRoomView {
 public:
  virtual ~CChatRoomView() = default;
  virtual void ShowMainWindow(bool bShow) = 0;
  virtual void ShowPasswordWindow(bool bShow, uint32_t dwRoomId) = 0;
  // The settings dialog (the frame itself).
  virtual void HideFrame() = 0;
  virtual void RefreshMembers() = 0;
  virtual void ShowMemberExpression(uint64_t qwMember, uint32_t dwExpression) = 0;
  virtual void AddRoomLine(uint64_t qwSpeaker, const std::u16string& text) = 0;
};
