// The own player's title requests: the title shown beside the name (438,
// answered by 439), taking it away (440/441), and a user-named title given
// to another player (433/434), with the server's question to the receiving
// player (435, answered 1, 2, or 0 after 15,000 ms with 436) and the outcome
// (437). A play member of the game context.
#pragma once

#include <Net_CNetMessanger.h>

#include <cstddef>
#include <cstdint>
#include <string>

class CCharaTitleReqCl {
 public:
  enum EAnswer : uint16_t { kAnswerNone = 0, kAnswerYes = 1, kAnswerNo = 2 };

  CCharaTitleReqCl() = default;
  ~CCharaTitleReqCl() { Cancel(); }
  CCharaTitleReqCl(const CCharaTitleReqCl&) = delete;
  CCharaTitleReqCl& operator=(const CCharaTitleReqCl&) = delete;

  // Idle on both sides, own actor outside a battle, link up.
  bool CanRequest() const;
  bool SendTitleSelect(uint32_t dwTitleId);
  bool SendTitleClear();
  bool SendUserTitle(uint64_t qwTargetId, const char16_t* pszTitle);
  bool SendGiftAnswer(uint16_t ushAnswer);
  void CheckGiftTimeout();
  void OnNameEditAnswer(const uint8_t* pMsg, size_t uSize);  // 434
  void OnGiftAsk(const uint8_t* pMsg, size_t uSize);         // 435
  void OnGiftResult(const uint8_t* pMsg, size_t uSize);      // 437
  void OnSelectAnswer(const uint8_t* pMsg, size_t uSize);    // 439
  void OnClearAnswer(const uint8_t* pMsg, size_t uSize);     // 441
  void Cancel();

  bool IsRequestActive() const { return m_RequestLink.GetPtr() != nullptr; }
  bool IsAskOpen() const { return m_dwAskTime != 0; }

  qvk::t_NNetMessangerHandle m_RequestLink;
  uint64_t m_qwTargetId = 0;
  bool m_bGiftPending = false;
  std::u16string m_OfferedTitle;
  uint32_t m_adwAskKey[5] = {};
  std::u16string m_GiverName;
  std::u16string m_AskedTitle;
  uint32_t m_dwAskTime = 0;  // 0: no question open

 private:
  // 439 and 441: the lines of a done and a refused change.
  void OnShowAnswer(const uint8_t* pMsg, size_t uSize, uint32_t nDone, uint32_t nRefused);
};

// Copies at most 12 characters into 13 units, always terminated; null gives
// an empty text.
void CopyWText13(char16_t (&dst)[13], const char16_t* pszText);

using CTitleGiftRequestCl = CCharaTitleReqCl;
