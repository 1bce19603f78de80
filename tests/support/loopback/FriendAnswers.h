// The loopback game server's friends. The play-entry data carry two lists
// of 30 places, the friend list with two friends, one of them on line. The
// other character accepts a friend request: the player action of friend
// registration (200, kind 8) on it is answered as done (201), and the
// request that follows (283, operation 3) by its entry added to the friend
// list (283, operation 1, list 0). A name the friend window adds or removes
// is confirmed (operations 1 and 2 sent back), and a state request (285) is
// answered with the other character and the on-line friend on line (286).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class FriendAnswers {
 public:
  // The player menu's row of player action 8, the friend request.
  static constexpr uint32_t kMenuBit = 0x1000;
  static constexpr uint32_t kRequestAction = 8;
  static constexpr uint32_t kPlaces = 30;

  // The friend group of the play-entry data: head (188), the friends (189)
  // and end (190).
  static std::vector<uint8_t> ListRecords();
  // The messages that answer the request, in order; none for another
  // request, a short one or one about anybody but the other character
  // (names added or removed by the window excepted).
  static std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo,
                                                  uint64_t qwOtherId, const std::u16string& otherName);
};

}  // namespace loopback
