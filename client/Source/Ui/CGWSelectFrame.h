// The column of choice buttons centred on the screen: a choice of the game
// server (answered with the select answer) or of a waiting event script
// (given its result).
#pragma once

#include "CGWLayoutFrame.h"
#include "Event/IEventSelectWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class CGWButtonCtrl;

struct t_SelectChoice {
  std::u16string m_strText;
  uint32_t m_dwValue = 0;
  uint8_t m_byEnabled = 1;
  CGWButtonCtrl* m_pButton = nullptr;  // owned, null until the frame is opened
};

// While it exists, the frame is the event scripts' selection window.
class CGWSelectFrame : public CGWLayoutFrame, public IEventSelectWindow {
 public:
  static constexpr uint32_t kFirstChoiceId = 1000;
  static constexpr int kMinButtonWidth = 256;
  static constexpr int kButtonGap = 4;

  CGWSelectFrame() = default;
  ~CGWSelectFrame() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnUpdate() override;

  // After an answer the old list goes first.
  void AddChoice(const char16_t* text, uint32_t value, bool enabled);
  void ClearChoices();
  // Makes the buttons and centres the frame on the 800 x 600 screen; false
  // when a button cannot be made (the frame keeps its size and place).
  bool Open(uint32_t replyA, uint32_t replyB);
  // The waiting script's native object, given the chosen value instead of the server.
  void SetWaiter(CEventExFuncCl* waiter) { m_pWaiter = waiter; }

  void AddChoice(const std::u16string& text, int32_t nValue) override;
  bool OpenFor(CEventExFuncCl* pWaiter) override;
  void Forget(CEventExFuncCl* pWaiter) override;

  const std::vector<t_SelectChoice>& Choices() const { return m_Choices; }
  bool IsAnswered() const { return m_bAnswered; }
  uint32_t ReplyA() const { return m_dwReplyA; }
  uint32_t ReplyB() const { return m_dwReplyB; }

 private:
  void Answer(const t_SelectChoice& choice);

  std::vector<t_SelectChoice> m_Choices;
  CEventExFuncCl* m_pWaiter = nullptr;
  uint32_t m_dwReplyA = 0;
  uint32_t m_dwReplyB = 0;
  bool m_bAnswered = false;
};
