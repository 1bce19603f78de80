// The carry exchange between two players: the request the own character
// sends (228, answered by 229), the question another player puts to it
// (230, answered 1, 2, or 0 after 15,000 ms with 231) and the outcome (232).
// A play member of the game context.
#pragma once

#include <Net_CNetMessanger.h>

#include <cstddef>
#include <cstdint>
#include <string>

class CCarryRequestCl {
 public:
  enum EAnswer : uint16_t { kAnswerNone = 0, kAnswerYes = 1, kAnswerNo = 2 };

  CCarryRequestCl() = default;
  ~CCarryRequestCl() { Cancel(); }
  CCarryRequestCl(const CCarryRequestCl&) = delete;
  CCarryRequestCl& operator=(const CCarryRequestCl&) = delete;

  // Own actor free of carrying and battle, link up, nothing outstanding and
  // no question open.
  bool CanRequest() const;
  // False when not allowed; true once the send was tried.
  bool SendRequest(uint64_t qwTargetId);
  void OnRequestAnswer(const uint8_t* pMsg, size_t uSize);  // 229
  // The messenger gave up on the request.
  void OnTimeout();
  void OnAsk(const uint8_t* pMsg, size_t uSize);  // 230
  bool SendAnswer(uint16_t ushAnswer);
  // Every step: a question open for more than 15,000 ms is answered 0 and
  // its box closed.
  void CheckAskTimeout();
  void OnResult(const uint8_t* pMsg, size_t uSize);  // 232
  // The server puts two actors together or apart; only when the own actor
  // is one of them.
  void OnLink(const uint8_t* pMsg, size_t uSize);  // 233
  void Cancel();

  bool IsRequestActive() const { return m_RequestLink.GetPtr() != nullptr; }
  bool IsAskOpen() const { return m_dwAskTime != 0; }

  qvk::t_NNetMessangerHandle m_RequestLink;
  uint64_t m_qwTargetId = 0;
  bool m_bCarry = false;
  std::u16string m_PartnerName;
  uint32_t m_adwAskWords[5] = {};
  std::u16string m_AskerName;
  uint32_t m_dwAskTime = 0;  // 0: no question open
};

// The release request (234) while the own actor carries or is carried.
bool SendCarryRelease();
bool IsOwnCarryActive();
