// The party manager of a game context in play, in the game server's room of
// the loopback servers, with the own actor and another player's actor in
// the actor manager and the party texts in the message tables (each text
// its number, with the names it takes).
#pragma once

#include "../questions/QuestionFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CPlayHooksCl.h"
#include "PartyMessages.h"
#include "Social/CPartyManagerCl.h"

#include <string>
#include <vector>

namespace partytest {

using questiontest::kOwnFloor;
using questiontest::kOwnId;
using questiontest::ServerMessage;

constexpr uint64_t kMateId = 0xC000000100000002ull;
constexpr uint64_t kThirdId = 0xC000000100000003ull;
constexpr uint32_t kParty = 77;

inline std::vector<zorvtest::Sms2Message> PartyTexts() {
  std::vector<zorvtest::Sms2Message> texts;
  for (uint32_t n : {1070u, 1408u, 1410u, 1415u, 1424u, 1425u, 1426u, 1427u, 1428u, 1429u, 1432u, 1433u, 1434u,
                     1435u, 1437u, 1438u, 1440u, 1441u, 1443u, 1444u, 1445u})
    texts.push_back({n, std::u16string(u"m") + std::u16string(1, u'0' + n / 1000) +
                            std::u16string(1, u'0' + n / 100 % 10) + std::u16string(1, u'0' + n / 10 % 10) +
                            std::u16string(1, u'0' + n % 10)});
  for (uint32_t n : {1407u, 1409u, 1411u, 1412u, 1413u, 1414u, 1417u, 1418u, 1419u, 1420u, 1421u, 1422u, 1423u,
                     1430u, 1431u, 1439u, 1442u})
    texts.push_back({n, u"m" + std::u16string(1, u'0' + n / 1000) + std::u16string(1, u'0' + n / 100 % 10) +
                            std::u16string(1, u'0' + n / 10 % 10) + std::u16string(1, u'0' + n % 10) + u" %s"});
  texts.push_back({1416, u"m1416 %s %s"});
  return texts;
}

class PartyFixture : public questiontest::QuestionFixture {
 protected:
  explicit PartyFixture(std::vector<zorvtest::Sms2Message> texts = PartyTexts()) : QuestionFixture(std::move(texts)) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    party = game->m_pParty;
    ASSERT_NE(party, nullptr);
    own = AddActor(kOwnId, u"旅人", true);
    mate = AddActor(kMateId, u"相棒", false);
  }
  // The loopback game server's other character is the mate, and the game's
  // own hooks take the server's answers.
  void MateAnswers() {
    servers.m_Game.m_qwWalkerId = kMateId;
    servers.m_Game.m_WalkerName = u"相棒";
    context->m_pPlayHooks = game->m_pPlayHooks;
  }
  CActorCl* AddActor(uint64_t qwId, const std::u16string& name, bool bOwn) {
    auto* pActor = new CActorCl;
    pActor->m_qwUid = qwId;
    pActor->m_dwFloorId = kOwnFloor;
    pActor->m_byOwn = bOwn ? 1 : 0;
    pActor->m_dwKind = 1;
    pActor->SetName(name);
    EXPECT_TRUE(game->m_pActorManager->Add(pActor));
    return pActor;
  }

  CPartyManagerCl* party = nullptr;
  CActorCl* own = nullptr;
  CActorCl* mate = nullptr;
};

using PartyState = zorvtest::PartyStateMessage;

}  // namespace partytest
