// The loopback game server's re-learning of forgotten techniques: the list
// asked for (328) is answered with the forgotten techniques (329, records
// 92 to 96), a re-learning (326) takes the technique off that list and is
// answered (327). The deck-edit opening that starts it (276) is sent by its
// owner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class RelearnAnswers {
 public:
  struct t_Tech {
    uint32_t m_dwId;
    uint32_t m_dwIconNumber;
    uint8_t m_byDeckSlots;
    std::u16string m_Name;  // two lines split at the line feed
  };

  static bool IsRelearnRequest(uint16_t ushType) { return ushType == 326 || ushType == 328; }
  // The answer to the request; empty for a short one.
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& request);
  // The deck-edit state message (276): opened or closed, for the window kind
  // (0 the technique window, 1 the re-learn window).
  static std::vector<uint8_t> DeckEditState(bool bOpen, uint32_t dwKind);

  // Off (the tests' default) the requests go unanswered.
  bool m_bAnswer = false;
  std::vector<t_Tech> m_Forgotten = {{3003, 7, 1, u"こおりの槍\n敵ひとりに氷の攻撃"}};
};

}  // namespace loopback
