#include "loopback/QuestOffer.h"

#include "loopback/EventSpot.h"
#include "loopback/LoopbackMasterServer.h"
#include "loopback/WireText.h"

#include <Net_LeBytes.h>

#include <iterator>

namespace loopback {

namespace {

// Message 279: the header, 76 bytes the client does not read, the title (32
// characters) at 88, the description (178) at 152, then the companion's
// level and job, the time limit, the reward limit and the two values the
// answer echoes.
constexpr size_t kSize = 532, kTitleAt = 88, kTextAt = 152, kLevelAt = 508;
constexpr size_t kTitleChars = 31, kTextChars = 177;
constexpr uint32_t kCompanionLevel = 8, kCompanionJob = 2;  // a swordsman
constexpr uint32_t kRewardLimit = 3, kValueA = 1, kValueB = 7;

}  // namespace

std::vector<uint8_t> QuestOfferOnWalk(const t_ClientMessage& move, const int16_t (&ashFirstCell)[2]) {
  if (!MoveEndsNear(move, ashFirstCell[0] + kQuestOffsetX, ashFirstCell[1] + kQuestOffsetY)) return {};
  std::vector<uint8_t> offer = GameAnswer(279, kSize, 0xFFFFFFFF);
  PutText(offer, kTitleAt, kQuestTitle, kTitleChars);
  // Lines short enough for the window's 300 pixels.
  PutText(offer, kTextAt,
          u"広場の子ねこがいなくなりました。\n東の門のあたりで見かけたそうです。\nいっしょに探してください。",
          kTextChars);
  const uint32_t words[] = {kCompanionLevel, kCompanionJob, kQuestLimitMs, kRewardLimit, kValueA, kValueB};
  for (size_t i = 0; i < std::size(words); ++i) qvk::NPutLE32(&offer[kLevelAt + 4 * i], words[i]);
  return offer;
}

}  // namespace loopback
