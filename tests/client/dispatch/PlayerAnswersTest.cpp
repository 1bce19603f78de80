// The answers to what the player did to others: the actor check (the menu
// or a walk), the player action, and the return-home offer with its reply.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CFloorCl.h"
#include "CRoutePath.h"
#include "CRouteSearchPool.h"
#include "CRouteSearcher.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "DispatchFixture.h"
#include "NetRequestSenders.h"
#include "net/WireBytes.h"

#include <Net_LeBytes.h>

namespace {

// A walk started: moving, or its route search still going on over the next frames.
bool Walking(const CActorCl& actor) {
  return actor.IsMoving() || (actor.GetRoutePath() != nullptr && actor.GetRoutePath()->IsPending());
}

using dispatchtest::DispatchFixture;
using nettest::WireBytes;
using Forwards = std::vector<std::string>;

class PlayerAnswers : public DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    other = MakeActor(kOther, 20, 20);
    ASSERT_NE(other, nullptr);
  }
  // Sends the actor check; the number its answer carries.
  uint32_t AskCheck() {
    // The request is tied to the check link, and its number is read at 5 of the message just sent.
    // An answer must carry that number. Used as an argument of Check, this runs before Receive, so
    // the request is already waiting when the answer comes in.
    CMyCharaDataCl& ownData = *game->m_pMyCharaData;
    EXPECT_TRUE(NetSendActorCheckReq(kOther, {20, 20}, &ownData.m_ActorCheckReq, 0, 0, 0));
    const auto sent = Sent(198);
    return sent.empty() ? 0 : qvk::NGetLE32(sent.back().data() + 5);
  }
  static std::vector<uint8_t> Check(uint32_t number, uint32_t kind, uint64_t checked, int32_t x, int32_t y,
                                    uint8_t checkByte) {
    // The kind is at 12, the checked actor at 28, the cell at 36 and 40 and the check byte at 56,
    // the last of the 57 bytes.
    return WireBytes()
        .Head(0, 199, 57, number)
        .U32(kind)
        .U64(kOwn)
        .U32(kFloor)
        .U64(checked)
        .U32(static_cast<uint32_t>(x))
        .U32(static_cast<uint32_t>(y))
        .Zeros(4)
        .U32(0x11)
        .U32(0x22)
        .U8(checkByte)
        .bytes;
  }
  static std::vector<uint8_t> Action(int32_t result, uint32_t kind, int32_t x = 0, int32_t y = 0) {
    // The word 0x5A is at 12, the result at 16, the target at 32, the kind at 40, the word 0x77 at
    // 44 and the cell at 48 and 52.
    return WireBytes()
        .Head(0, 201, 56)
        .U32(0x5A)
        .U32(static_cast<uint32_t>(result))
        .U64(kOwn)
        .U32(kFloor)
        .U64(kOther)
        .U32(kind)
        .U32(0x77)
        .U32(static_cast<uint32_t>(x))
        .U32(static_cast<uint32_t>(y))
        .bytes;
  }
  static std::vector<uint8_t> Posture(uint32_t number, uint32_t sequence, uint8_t close) {
    // The sequence is at 12, the word the reply returns at 24, the offer's word at 28 and the
    // close byte at 32.
    return WireBytes()
        .Head(0, 203, 33, number)
        .U32(sequence)
        .U64(kOwn)
        .U32(0xABCD)
        .U32(0x1234)
        .U8(close)
        .bytes;
  }
  // Every route searcher of the floor reads its time slices from the clock.
  void SearchClock(CRouteSearcher::Timer clock) {
    // Must be called before the message that starts a search, and for the whole pool, since a test
    // cannot tell which searcher will be taken.
    for (int32_t i = 0; i < floor->m_RoutePool.GetCount(); ++i) floor->m_RoutePool.GetSearcher(i)->SetTimer(clock);
  }
  CActorCl* other = nullptr;
};

// A clock that stands still: no search runs out of its slice.
DWORD StillClock() {
  return 1000;
}

// Each reading a tenth of a second later: every search runs out of its
// slice at once.
DWORD SlowClock() {
  // Kept between calls and shared by all searchers, so two readings are at least 100 apart,
  // whoever takes them.
  static DWORD now = 0;
  return now += 100;
}

TEST_F(PlayerAnswers, AnActorCheckOpensTheMenuOrWalksAndAlwaysEndsTheCheck) {
  CMyCharaDataCl& ownData = *game->m_pMyCharaData;
  // With a standing clock the search for kind 1 cannot be cut off by a slow machine, which would
  // otherwise give up the walk.
  SearchClock(StillClock);
  Receive(Check(AskCheck(), 4, kOther, 0, 0, 1));
  EXPECT_EQ(play.m_Forwarded, Forwards{"CGWUIManager::OpenActorMenu 199 57"});
  EXPECT_EQ(ownData.m_byActorCheck, 1);
  EXPECT_TRUE(ownData.m_ActorCheckReq.GetPtr() == nullptr) << "the check is over";

  Receive(Check(AskCheck(), 1, 0, 16, 10, 0));
  EXPECT_TRUE(Walking(*own)) << "kind 1 walks to the cell";
  EXPECT_TRUE(ownData.m_ActorCheckReq.GetPtr() == nullptr);

  play.m_Forwarded.clear();
  // Kind 2 with a known actor and kind 4 with an unknown one: neither may open the menu, yet the
  // check has to end both times.
  Receive(Check(AskCheck(), 2, kOther, 0, 0, 0));
  EXPECT_EQ(ownData.m_byActorCheck, 0) << "the byte at 56";
  Receive(Check(AskCheck(), 4, 0x999, 0, 0, 0));  // an unknown actor: no menu
  EXPECT_TRUE(play.m_Forwarded.empty());
  EXPECT_TRUE(ownData.m_ActorCheckReq.GetPtr() == nullptr);
}

TEST_F(PlayerAnswers, WithoutAWaitingCheckOrWhileAMoveIsAskedTheAnswerDoesNothing) {
  Receive(Check(7, 4, kOther, 0, 0, 1));
  EXPECT_TRUE(play.m_Forwarded.empty()) << "no check waits";
  EXPECT_EQ(game->m_pMyCharaData->m_byActorCheck, 0);
  CMyCharaDataCl& ownData = *game->m_pMyCharaData;
  ASSERT_TRUE(NetSendActorCheckReq(kOther, {20, 20}, &ownData.m_ActorCheckReq, 0, 0, 0));
  // A request waits on the move link too.
  ASSERT_TRUE(NetSendActorCheckReq(kOther, {20, 20}, &ownData.m_MoveReq, 0, 0, 0));
  ASSERT_TRUE(ownData.m_MoveReq.GetPtr() != nullptr);
  // The front message is the check's own request, as the second 198 was sent for the move link.
  // Its number matches, so only the waiting move keeps the actor from walking, and the check still
  // ends.
  Receive(Check(qvk::NGetLE32(Sent(198).front().data() + 5), 1, 0, 16, 10, 0));
  EXPECT_FALSE(Walking(*own));
  EXPECT_TRUE(ownData.m_ActorCheckReq.GetPtr() == nullptr);
}

TEST_F(PlayerAnswers, ACheckedPlaceWhoseRouteOutlastsOneSliceIsNotWalkedTo) {
  CRouteSearchPool& pool = floor->m_RoutePool;
  ASSERT_GT(pool.GetCount(), 0);
  SearchClock(SlowClock);
  // The same kind as the walk above, but the search cannot finish within its slice.
  Receive(Check(AskCheck(), 1, 0, 30, 50, 0));
  // Walking also counts a pending route, so this rules out a search carried on over later frames.
  EXPECT_FALSE(Walking(*own));
  // A searcher not given back would be lost to later searches of the floor.
  for (int32_t i = 0; i < pool.GetCount(); ++i) EXPECT_TRUE(pool.GetSearcher(i)->IsFree()) << "the search is given up";
  EXPECT_TRUE(game->m_pMyCharaData->m_ActorCheckReq.GetPtr() == nullptr);
}

TEST_F(PlayerAnswers, AnActionToWalkFirstKeepsItsRecordUntilTheWalkEnds) {
  COwnActionRecordCl& action = game->m_pMyCharaData->m_Action;
  // Result -5 asks for a walk to 18,12 before the action. The record's m_dwKind takes the word at
  // 12 (0x5A), while the action's kind, 7, ends up in m_dwC; the cell goes to m_dwA and m_dwB.
  Receive(Action(-5, 7, 18, 12));
  EXPECT_TRUE(Walking(*own));
  EXPECT_EQ(action.m_dwKind, 0x5Au);
  EXPECT_EQ(action.m_dwA, 18u);
  EXPECT_EQ(action.m_dwB, 12u);
  EXPECT_EQ(action.m_dwC, 7u);
  EXPECT_EQ(action.m_qwTargetId, kOther);
  EXPECT_EQ(action.m_dwD, 0x77u);
  EXPECT_TRUE(action.IsActive());
  Receive(Action(3, 7));
  EXPECT_FALSE(action.IsActive()) << "a refusal clears it";
  // A finished action of kind 7 would send 235, so its absence shows that the refusal dropped the
  // action without running it.
  EXPECT_TRUE(Sent(235).empty()) << "and runs nothing";
  // Result -5 again, now with the cell the actor is on. No walk can end there later, so a record
  // kept active would never be cleared by one.
  Receive(Action(-5, 7, own->GetCellPos().x, own->GetCellPos().y));
  EXPECT_FALSE(action.IsActive()) << "no walk to the cell it stands on";
}

TEST_F(PlayerAnswers, ADoneActionRunsByItsKind) {
  CMyCharaDataCl& ownData = *game->m_pMyCharaData;
  // Set beforehand so that the zeros after kind 2 are its doing.
  ownData.m_dwWalkClick = 5;
  ownData.m_byWalkHeld = 1;
  Receive(Action(0, 2));
  EXPECT_EQ(ownData.m_dwWalkClick, 0u);
  EXPECT_EQ(ownData.m_byWalkHeld, 0);
  Receive(Action(0, 7));
  const auto follow = Sent(235);
  ASSERT_EQ(follow.size(), 1u);
  EXPECT_EQ(qvk::NGetLE64(follow[0].data() + 24), kOther);
  EXPECT_EQ(follow[0][32], 0) << "asked with the flag 0";
  Receive(Action(0, 8));
  EXPECT_EQ(Sent(283).size(), 1u);
  Receive(Action(0, 6));
  Receive(Action(0, 6));  // the first ask still waits: no second one
  const auto carry = Sent(228);
  // One request for two actions: the second finds the first still unanswered. The message is the
  // floor, the own id and the target after the header, 32 bytes.
  ASSERT_EQ(carry.size(), 1u);
  EXPECT_EQ(nettest::WithNumber(carry[0]), WireBytes().Head(0, 228, 32).U32(kFloor).U64(kOwn).U64(kOther).bytes);
  Receive(Action(0, 10));
  Receive(Action(0, 12));
  Receive(Action(0, 4));
  // Joining the actor's room is the chat-room manager's, naming a title the
  // UI manager's title-name window's (each tested with its owner); neither is
  // logged as ignored.
  EXPECT_TRUE(play.m_Forwarded.empty());
  EXPECT_EQ(log.Text().find("ignored"), std::string::npos);
}

TEST_F(PlayerAnswers, TheReturnHomeOfferIsRepliedUnderItsNumberAndOnlyANewOneChangesTheState) {
  CMyCharaDataCl& ownData = *game->m_pMyCharaData;
  Receive(Posture(0x61, 5, 0));
  EXPECT_TRUE(own->IsDown());
  EXPECT_EQ(ownData.m_dwPostureSequence, 5u);
  EXPECT_NE(ownData.m_adwReturnHome[0], 0u) << "the offer's time";
  EXPECT_EQ(ownData.m_adwReturnHome[1], 0x1234u);
  ASSERT_EQ(play.m_Forwarded.size(), 2u);
  EXPECT_EQ(play.m_Forwarded[0], "CGWUIManager::ShowReturnHome 203 33");
  EXPECT_EQ(play.m_Forwarded[1], "CGWUIManager::EnableReturnHome off 203 33") << "not in the play-main mode";

  play.m_Forwarded.clear();
  // Set upright again, so that the next check shows that a repeated offer also puts the actor
  // down.
  own->SetDown(false);
  // The close byte is 1, but the sequence is still 5. The stored offer must survive and no window
  // may be told; only a new sequence gets that far.
  Receive(Posture(0x62, 5, 1));  // the same sequence
  EXPECT_TRUE(own->IsDown());
  EXPECT_EQ(ownData.m_adwReturnHome[1], 0x1234u);
  EXPECT_TRUE(play.m_Forwarded.empty());

  // Sequence 6 is new, so its close byte counts: both words of the offer go to 0 and the window is
  // hidden.
  Receive(Posture(0x63, 6, 1));
  EXPECT_EQ(ownData.m_adwReturnHome[0], 0u);
  EXPECT_EQ(ownData.m_adwReturnHome[1], 0u);
  EXPECT_EQ(play.m_Forwarded.front(), "CGWUIManager::ShowReturnHome hide 203 33");

  const auto replies = Sent(204);
  // The repeated offer is among the three, so the reply must not depend on the sequence being new.
  ASSERT_EQ(replies.size(), 3u) << "every offer is replied";
  // The replies are compared in the order sent, with the numbers 0x61, 0x62 and 0x63, each
  // returning the word 0xABCD from its offer.
  uint32_t number = 0x61;
  for (const auto& reply : replies)
    EXPECT_EQ(reply, WireBytes().Head(0, 204, 24, number++).U64(kOwn).U32(0xABCD).bytes);
}

}  // namespace
