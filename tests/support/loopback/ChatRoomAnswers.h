// The loopback game server's chat room: one room (number 1), held by the
// walking character, that the own character creates or enters (348,
// answered 349 with the requester and the walking character as members;
// the player action of joining it, 200 kind 12 on the walking character, is
// answered done, 201), whose settings it changes (352: 353 and
// the update 351), in which its face changes (358: 359 for everybody) and
// which it leaves (354: 355).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class ChatRoomAnswers {
 public:
  static constexpr uint32_t kRoom = 1;
  static bool IsRoomRequest(uint16_t ushType);
  // The messages that answer the request, in order; none for a short one.
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, uint64_t qwOtherId);

 private:
  std::vector<uint8_t> Info(uint32_t dwMsgNo, uint64_t qwOther) const;
  std::vector<uint8_t> Update(uint64_t qwOther) const;

  uint64_t m_qwOwner = 0;
  std::u16string m_Name, m_Password;
  std::vector<uint64_t> m_Members;
};

}  // namespace loopback
