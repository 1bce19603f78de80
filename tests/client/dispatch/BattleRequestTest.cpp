// The battle questions the client answers before its battle exists: a
// participant leaving (161, answered with 162) and the request to enter
// commands (163, answered with 164) pass the same checks of the own
// character's current battle, and the two page values (175, 177) go to
// the battle actor only for an actor the receive context knows.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CGameNetClToGs.h"
#include "CMyCharaDataCl.h"
#include "CNetContextCl.h"
#include "CPlaySessionCl.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;
using Forwards = std::vector<std::string>;

// Both halves are non-zero (0xB and 1), so an id cut to 32 bits would not compare equal.
constexpr uint64_t kBattle = 0xB00000001ull;

// The question's fields: own character, floor and battle.
struct Question {
  // The defaults agree with what SetUp stores in the session, so a default question passes the
  // checks and a case need name only the field it spoils.
  uint64_t ownId = DispatchFixture::kOwn;
  uint32_t floorId = DispatchFixture::kFloor;
  uint64_t battle = kBattle;
};

// SetUp puts the own character in kBattle in both the session and the actor, but starts no battle,
// so there is no battle actor to take a result.
class BattleRequest : public DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    if (HasFatalFailure()) return;
    ownData = game->m_pMyCharaData;
    session = game->m_pPlaySession;
    ASSERT_TRUE(ownData != nullptr && session != nullptr);
    session->m_qwCharaId = kOwn;
    session->m_dwFloorId = kFloor;
    session->m_qwBattleId = kBattle;
    // The actor needs a battle of its own here: the checks for zero after a leave would otherwise
    // hold without any message.
    own->SetBattle(kBattle, 0x321);
  }
  static std::vector<uint8_t> Leave(uint32_t number, const Question& q = {}) {
    // Header 12, id 8, floor 4, battle 8 and a last word of 4 make 36 bytes. 0x5EED is that last
    // word, which the client keeps as m_dwBattleLeaveWord.
    return WireBytes().Head(0, 161, 36, number).U64(q.ownId).U32(q.floorId).U64(q.battle).U32(0x5EED).bytes;
  }
  // Enter commands with two groups {command, category, sub-category, count}.
  static std::vector<uint8_t> Commands(uint32_t number, const Question& q = {}, int32_t groups = 2) {
    WireBytes m;
    // 44 bytes come before the groups and each group adds four words of 4, so two groups give 76
    // bytes and none gives 44.
    m.Head(0, 163, static_cast<uint16_t>(44 + 16 * groups), number).U64(q.ownId).U32(q.floorId).U64(q.battle);
    m.U32(0x11).U32(0x22).U32(static_cast<uint32_t>(groups));
    for (int32_t i = 0; i < groups; ++i) m.U32(100 + i).U32(1).U32(2).U32(3);
    return m.bytes;
  }
  // The reply: the question's number and its five words at 12 to 31.
  static std::vector<uint8_t> Reply(uint16_t type, uint32_t number, const Question& q = {}) {
    // Floor, id and battle are echoed from the question, so comparing whole messages checks them
    // together with the type and number.
    return WireBytes().Head(0, type, 32, number).U64(q.ownId).U32(q.floorId).U64(q.battle).bytes;
  }

  CMyCharaDataCl* ownData = nullptr;
  CPlaySessionCl* session = nullptr;
};

TEST_F(BattleRequest, TheOwnCharacterLeavesItsBattleAndTheServerHearsItUnderItsNumber) {
  Receive(Leave(0x71));
  EXPECT_EQ(own->m_qwBattleId, 0u);
  EXPECT_EQ(own->m_qwBattlePartner, 0u);
  EXPECT_EQ(ownData->m_dwBattleState, 2u) << "left before the battle mode began";
  EXPECT_EQ(ownData->m_dwBattleLeaveWord, 0x5EEDu);
  // The record reads owner, message type and size: the 36-byte leave was handed on to hide the
  // enemy list.
  EXPECT_EQ(play.m_Forwarded, Forwards{"CGWUIManager::ShowBtlEnemyList hide 161 36"});
  const auto replies = Sent(162);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], Reply(162, 0x71));
}

TEST_F(BattleRequest, ALeaveOnceTheBattleHasBegunKeepsItsStateAndStillReplies) {
  // State 1 stands for a battle already begun. The leave still clears the actor's battle id, but
  // does not write 2 over the state or hide the list.
  ownData->m_dwBattleState = 1;
  Receive(Leave(0x72));
  EXPECT_EQ(ownData->m_dwBattleState, 1u);
  EXPECT_EQ(own->m_qwBattleId, 0u);
  EXPECT_TRUE(play.m_Forwarded.empty()) << "the enemy list stays";
  EXPECT_EQ(Sent(162).size(), 1u);
}

TEST_F(BattleRequest, CommandsWithoutABattleActorAreStillAnswered) {
  Receive(Commands(0x81));
  // A count of zero groups is a valid question too and gets its own reply.
  Receive(Commands(0x82, {}, 0));
  EXPECT_TRUE(play.m_Forwarded.empty()) << "no battle actor takes the result";
  EXPECT_EQ(own->m_qwBattleId, kBattle) << "commands leave the battle ids alone";
  const auto replies = Sent(164);
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0], Reply(164, 0x81));
  EXPECT_EQ(replies[1], Reply(164, 0x82));
}

// Each failed check: no change and no reply to either question.
TEST_F(BattleRequest, AQuestionAboutAnotherBattleOrOwnerIsNotAnswered) {
  // Names what is spoiled on the client's side; the question q spoils the message's side. Each
  // case breaks one condition, except the one without a current battle, which sets both.
  enum class Set { Nothing, BattleFlag, NoCurrentBattle, OwnElsewhere };
  struct Case {
    const char* what;
    Question q;
    Set set;
  } cases[] = {
      {"the battle mode's flag", {}, Set::BattleFlag},
      {"another floor", {.floorId = kFloor + 1}, Set::Nothing},
      {"another own character", {.ownId = kOther}, Set::Nothing},
      {"another battle", {.battle = kBattle + 1}, Set::Nothing},
      {"no current battle", {.battle = 0}, Set::NoCurrentBattle},
      {"the own actor outside it", {}, Set::OwnElsewhere},
  };
  // Each question gets a number of its own, from 0x91 to 0x9C over the six cases.
  uint32_t number = 0x90;
  for (const Case& c : cases) {
    ownData->m_dwBattleFlag = c.set == Set::BattleFlag ? 1 : 0;
    // For the case without a current battle the question carries battle 0 as well, so it agrees
    // with the session and a mere comparison of the two would let it pass.
    session->m_qwBattleId = c.set == Set::NoCurrentBattle ? 0 : kBattle;
    own->SetBattle(c.set == Set::OwnElsewhere ? kBattle + 1 : kBattle, 0x321);
    // Read after SetBattle, because the own actor is in kBattle + 1 in the last case and must stay
    // there.
    const uint64_t battleBefore = own->m_qwBattleId;
    Receive(Leave(++number, c.q));
    Receive(Commands(++number, c.q));
    EXPECT_EQ(own->m_qwBattleId, battleBefore) << c.what;
    // A leave that was taken would have set the state to 2, as the first test shows.
    EXPECT_EQ(ownData->m_dwBattleState, 0u) << c.what;
    EXPECT_EQ(ownData->m_dwBattleLeaveWord, 0u) << c.what;
  }
  EXPECT_TRUE(play.m_Forwarded.empty());
  EXPECT_TRUE(Sent(162).empty());
  EXPECT_TRUE(Sent(164).empty());
}

TEST_F(BattleRequest, PageValuesReachTheBattleActorOfAKnownActorAndAnUnknownOneIsAskedFor) {
  const auto value = [](uint16_t type, uint64_t id) {
    // The floor comes before the actor's id here, the reverse of the leave and command questions;
    // 12 + 4 + 8 + 8 + 4 gives 36.
    return WireBytes().Head(0, type, 36).U32(kFloor).U64(id).U64(kBattle).U32(4).bytes;
  };
  Receive(value(175, kOwn));
  Receive(value(177, kOwn));
  EXPECT_EQ(play.m_Forwarded,
            (Forwards{"CBtlActorCl::SetTechPageValue 175 36", "CBtlActorCl::SetItemPageValue 177 36"}));
  // Emptied so that the next check sees only what the unknown actor's message hands over.
  play.m_Forwarded.clear();
  Receive(value(175, 0x999));
  EXPECT_TRUE(play.m_Forwarded.empty());
  EXPECT_TRUE(context->m_pGameNet->IsQueued(0x999));
}

}  // namespace
