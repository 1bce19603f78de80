// The battle's messages in a running client, against bytes written from
// their tables: the start (157) makes the battle with its actors and is
// answered (158), a repeated start is not; the server's action records (90
// in 178) are played by the actor they name; the own walk goes out as 167;
// escape (166), effect (169) and end (170) reach the current battle; joins
// and escapes are noticed, a marked participant shows its balloon.
#include <gtest/gtest.h>

#include <algorithm>

#include "../dispatch/BattleDispatchHooks.h"
#include "../dispatch/DispatchFixture.h"
#include "ActorMessages.h"
#include "AnmdWriter.h"
#include "Battle/BattleMembers.h"
#include "Battle/CBattleAction.h"
#include "Battle/CBattleActionCl.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorAccessorCl_InputOwnPC.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "BnkdWriter.h"
#include "CActorCl.h"
#include "CDispEquipCl.h"
#include "CEmotionIconManager.h"
#include "CGameContextCl.h"
#include "CImageBankMap.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CNoticeBoard.h"
#include "CPlayHooksCl.h"
#include "CPlaySessionCl.h"
#include "CPlayStateHooksCl.h"
#include "EmoteListWriter.h"
#include "PkdfWriter.h"
#include "net/WireBytes.h"

namespace {

using dispatchtest::BattleHooks;
using dispatchtest::DispatchFixture;
using dispatchtest::Member;
using dispatchtest::Sized;
using nettest::WireBytes;

constexpr uint64_t kBattle = 0xB000000001ull;
constexpr uint64_t kMonster = 0x5000000001ull;
constexpr uint32_t kStartNo = 0x157001;

class BattleFlow : public DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    if (HasFatalFailure()) return;
    ownData = game->m_pMyCharaData;
    session = game->m_pPlaySession;
    ASSERT_TRUE(ownData != nullptr && session != nullptr);
    session->m_qwCharaId = kOwn;
    session->m_dwFloorId = kFloor;
    hooks.m_pManager = play.m_pManager;
    hooks.m_dwFloorId = play.m_dwFloorId;
    context->m_pPlayHooks = &hooks;
  }
  void TearDown() override {
    if (floor != nullptr) floor->m_Battles.clear();
    DispatchFixture::TearDown();
  }
  // bOwnMarked: the own participant's byte 196 set.
  static std::vector<uint8_t> Start(uint32_t number = kStartNo, bool bPvp = false, bool bOwnMarked = false) {
    WireBytes m;
    m.Head(0, 157, 0, number).U32(0).U32(0x16).U32(0x20).U32(kFloor).U64(kBattle).Zeros(8);
    m.At(44).U16(88).U16(11).U32(0).U64(kBattle).U32(1).U32(0x20).U32(0x24).U32(0x28);
    m.U16(0xFFFF).U16(0xFFFF).U32(0x36).U8(bPvp ? 1 : 0).Zeros(3);
    const size_t ownAt = m.bytes.size();
    Member(m, kOwn, 1, 400, 0, 12, 13, kOther);
    m.bytes[ownAt + 196] = bOwnMarked ? 1 : 0;
    Member(m, kMonster, 2, 900, 1, -1, -1, 0);
    m.U16(91).U16(10).U32(1500200).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).U32(0).U32(0);
    m.U16(0).U16(1);
    return Sized(m);
  }
  CBattleInstanceCl* Battle() const { return CBattleInstanceCl::Find(floor->m_Battles, kBattle); }
  // The battle made current, as the field does when it opens the battle.
  void MakeCurrent() {
    Receive(Start());
    session->StartNextBattle();
    ASSERT_NE(Battle(), nullptr);
  }

  BattleHooks hooks;
  CMyCharaDataCl* ownData = nullptr;
  CPlaySessionCl* session = nullptr;
};

// A start of another battle while the battle scene runs: no instance, no
// answer, and the running battle stays the current one.
TEST_F(BattleFlow, ASecondBattleStartDuringABattleIsIgnored) {
  MakeCurrent();
  const size_t nReplies = Sent(158).size();
  ownData->m_byInBattle = 1;
  std::vector<uint8_t> second = Start(kStartNo + 1);
  constexpr uint64_t kSecond = kBattle + 1;
  for (size_t at : {size_t{28}, size_t{52}})
    for (int b = 0; b < 8; ++b) second[at + b] = static_cast<uint8_t>(kSecond >> (8 * b));
  Receive(second);
  EXPECT_EQ(CBattleInstanceCl::Find(floor->m_Battles, kSecond), nullptr);
  EXPECT_EQ(Sent(158).size(), nReplies);
  EXPECT_EQ(session->m_qwBattleId, kBattle);
  EXPECT_EQ(own->m_qwBattleId, kBattle);
  EXPECT_EQ(ownData->m_dwBattleState, 1u);
}

TEST_F(BattleFlow, TheStartMakesTheBattleWithItsActorsAndIsAnsweredOnce) {
  Receive(Start());
  CBattleInstanceCl* battle = Battle();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->GetBackgroundId(), 1);
  EXPECT_EQ(battle->GetPendingCount(), 1u) << "record 91 waits for the battle scene";
  CBtlActorManagerCl& actors = *battle->GetActors();
  ASSERT_EQ(actors.GetCount(), 2u);
  ASSERT_NE(actors.GetOwn(), nullptr);
  EXPECT_EQ(actors.GetOwn()->m_qwUid, kOwn);
  EXPECT_NE(actors.GetOwn()->GetAccessor(CBtlActorCl::kSlotInput), nullptr);
  EXPECT_EQ(actors.Find(kMonster)->m_byGroup, 1u);
  EXPECT_FLOAT_EQ(actors.Find(kMonster)->m_fX, 900.0f);
  EXPECT_EQ(own->m_qwBattleId, kBattle) << "the field actor joins the battle";
  EXPECT_EQ(session->m_qwNextBattleId, kBattle);
  EXPECT_EQ(ownData->m_dwBattleState, 1u);
  EXPECT_EQ(ownData->m_anBattleState[0], 12);
  EXPECT_EQ(ownData->m_anBattleState[1], 13);
  EXPECT_EQ(ownData->m_qwBattlePartner, kOther);
  Receive(Start());
  const auto replies = Sent(158);
  ASSERT_EQ(replies.size(), 1u) << "the same start a second time is not taken";
  EXPECT_EQ(replies[0], WireBytes().Head(0, 158, 32, kStartNo).U32(0x16).U32(0x20).U32(kFloor).U64(kBattle).bytes);
  EXPECT_EQ(actors.GetCount(), 2u);
}

TEST_F(BattleFlow, AStartForAnotherFloorOrWithoutItsHeadMakesNothing) {
  std::vector<uint8_t> elsewhere = Start();
  elsewhere[24] = kFloor + 1;
  Receive(elsewhere);
  std::vector<uint8_t> headless = Start(0x22);
  headless[44] = 87;
  Receive(headless);
  EXPECT_TRUE(floor->m_Battles.empty());
  EXPECT_EQ(ownData->m_dwBattleState, 0u);
  EXPECT_TRUE(Sent(158).empty());
}

TEST_F(BattleFlow, AnActionRecordIsPlayedByItsActorOnTheField) {
  MakeCurrent();
  WireBytes m;
  m.Head(0, 178, 0).U32(0).U32(kFloor).U64(kBattle).U64(kMonster).U32(0);
  m.U16(90).U16(13).U64(kMonster).F32(2000.0f).F32(50.0f).U32(2).U32(1).U32(0).U32(0).U64(kOwn).U32(2).U32(0);
  m.U16(0).U16(1);
  Receive(Sized(m));
  CBtlActorCl* monster = Battle()->GetActors()->Find(kMonster);
  EXPECT_EQ(monster->m_qwTarget, kOwn);
  EXPECT_EQ(monster->GetAction()->GetState(), kBtlActWalk);
  EXPECT_FLOAT_EQ(monster->GetAction()->GetTarget().x, 1600.0f) << "x kept on the field";
  EXPECT_FLOAT_EQ(monster->GetAction()->GetTarget().y, 0.0f);
}

TEST_F(BattleFlow, TheOwnWalkGoesToTheServerAsItsRequest) {
  MakeCurrent();
  CBtlActorCl& ownActor = *Battle()->GetActors()->GetOwn();
  ASSERT_TRUE(ownActor.PlayRequest(CBtlActorAccessorCl_InputOwnPC::WalkRequest(ownActor, 10.0f), true));
  EXPECT_EQ(ownActor.GetAction()->GetState(), 0u) << "sent, not played";
  const auto sent = Sent(167);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 92u);
  // The link numbers the message: its number is left out.
  std::vector<uint8_t> head(sent[0].begin(), sent[0].begin() + 28);
  std::fill(head.begin() + 5, head.begin() + 9, 0xFF);
  EXPECT_EQ(head, WireBytes().Head(0, 167, 92).U32(92).U32(kFloor).U64(kBattle).bytes);
  const std::vector<uint8_t> record =
      WireBytes().U16(90).U16(13).U64(kOwn).F32(20.0f).F32(0.0f).U32(2).U32(1).U32(0).U32(0).U64(0).U32(2).U32(0).bytes;
  EXPECT_EQ(std::vector<uint8_t>(sent[0].begin() + 40, sent[0].end()), record) << "x 10 walks to 20, facing left";
}

TEST_F(BattleFlow, EscapeAndEndReachTheCurrentBattle) {
  MakeCurrent();
  Receive(WireBytes().Head(0, 166, 32).U32(kFloor).U64(kBattle).U64(kMonster).bytes);
  EXPECT_EQ(Battle()->GetActors()->Find(kMonster), nullptr);
  Receive(WireBytes().Head(0, 169, 56).U32(kFloor).U64(kBattle).U32(1500200).Zeros(28).bytes);
  own->m_byStandUp = 0;
  Receive(WireBytes().Head(0, 170, 24).U32(kFloor).U64(kBattle + 1).bytes);
  EXPECT_FALSE(Battle()->GetActors()->IsEnded()) << "another battle";
  Receive(WireBytes().Head(0, 170, 24).U32(kFloor).U64(kBattle).bytes);
  EXPECT_TRUE(Battle()->GetActors()->IsEnded());
  EXPECT_EQ(own->m_byStandUp, 1u) << "the standing player's field actor";
}

// A join (165) of a named monster, its record's byte 194 clear: "<name>が参加しました。"
std::vector<uint8_t> Join(uint64_t uid, const std::u16string& name, uint8_t quiet) {
  WireBytes m;
  m.Head(0, 165, 0).U32(0).U32(dispatchtest::DispatchFixture::kFloor).U64(kBattle);
  const size_t at = m.bytes.size();
  Member(m, uid, 2, 700, 1, -1, -1, 0);
  const std::vector<uint8_t> named = zorvtest::ActorRecordBytes(0, 68).Name(0, name).Bytes();
  std::copy(named.begin(), named.begin() + 68, m.bytes.begin() + at + 60);
  m.bytes[at + 194] = quiet;
  m.U16(0).U16(1);
  return Sized(m);
}

// A joiner and an escaper are put on the battle's notice board and said in
// the chat; a joiner whose record keeps it quiet (byte 194) is not.
TEST_F(BattleFlow, JoinsAndEscapesAreNoticed) {
  MakeCurrent();
  const CMyCharaManagerSetCl* set = GetMyCharaManagers();
  ASSERT_TRUE(set != nullptr && set->m_pNotices != nullptr);
  const CNoticeBoard& board = *set->m_pNotices;
  TakeLines();
  constexpr uint64_t kGoblin = 0x5000000011ull, kSlime = 0x5000000012ull;
  Receive(Join(kGoblin, u"ゴブリン", 0));
  Receive(Join(kSlime, u"スライム", 1));
  ASSERT_NE(Battle()->GetActors()->Find(kSlime), nullptr) << "the quiet one joins all the same";
  Receive(WireBytes().Head(0, 166, 32).U32(kFloor).U64(kBattle).U64(kGoblin).bytes);
  std::vector<std::u16string> notices;
  for (const t_Notice& notice : board.GetNotices()) {
    notices.push_back(notice.strText);
    EXPECT_EQ(notice.dwColor, 0xFFFFFFFFu);
    EXPECT_EQ(notice.dwHold, 120u);
  }
  const std::vector<std::u16string> expected{u"ゴブリンが参加しました。", u"ゴブリンが逃走しました。"};
  EXPECT_EQ(notices, expected);
  EXPECT_EQ(TakeLines(), expected);
}

// In a battle of players against players nobody's join is noticed.
TEST_F(BattleFlow, AJoinToABattleOfPlayersIsNotNoticed) {
  Receive(Start(kStartNo, true));
  session->StartNextBattle();
  ASSERT_NE(Battle(), nullptr);
  Receive(Join(0x5000000011ull, u"ゴブリン", 0));
  EXPECT_TRUE(GetMyCharaManagers()->m_pNotices->GetNotices().empty());
}

// A participant the start marks (byte 196) shows the surprise balloon over
// its field character instead of its talk; the own character is told
// "PvP参戦！" in a battle of players against players.
TEST_F(BattleFlow, AMarkedParticipantShowsTheSurpriseBalloon) {
  const std::string anim = zorvtest::BuildAnmdImage({{0, 0, {zorvtest::AnmdImagePart(0, 0, 0, 0, 8, 8, 0)}}},
                                                    {{3, {{3, {{0, 0}}}}}});
  folder.Write("data/resource/emotion.bnd",
               zorvtest::BuildBnkd({zorvtest::BnkdSolid("red", 8, 8, 0xFFFF0000)}));
  folder.Write("data/resource/emotionamd.pkd", zorvtest::BuildPkdf({{"idx.amd", anim}}));
  folder.Write("data/resource/EmoteBalloonList.bin", zorvtest::BuildEmoteBalloonList({{101000, "idx.amd"}}));
  CImageBankMap banks;
  banks.Init(gi.m_pFileSys, nullptr);
  qvk::CNPkdFileMap emotePkd;
  emotePkd.Create(gi.m_pFileSys, "brim tav");
  CEmotionIconManager& balloons = *game->m_pEmotionIcons;
  ASSERT_TRUE(balloons.Init(gi.m_pFileSys, &emotePkd, &banks));
  TakeLines();
  Receive(Start(kStartNo, true, true));
  EXPECT_NE(balloons.Find(kOwn), nullptr);
  EXPECT_EQ(balloons.Find(kMonster), nullptr) << "not marked";
  EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"PvP参戦！"});
  balloons.Clear();
}

TEST_F(BattleFlow, APlayerInABattleTargetsWhatItsBattleActorTargets) {
  own->m_qwTargetUid = kOther;
  EXPECT_EQ(own->GetTargetUid(), kOther);
  MakeCurrent();
  Battle()->GetActors()->GetOwn()->SetTargetUid(kMonster);
  EXPECT_EQ(own->GetTargetUid(), kMonster);
  Battle()->GetActors()->Remove(Battle()->GetActors()->GetOwn());
  EXPECT_EQ(own->GetTargetUid(), kOther) << "without its battle actor, its own";
}

TEST_F(BattleFlow, TheResultGoesToTheOwnBattleActor) {
  MakeCurrent();
  WireBytes m;
  m.Head(0, 163, 60, 0x63).U64(kOwn).U32(kFloor).U64(kBattle).U32(120).U32(50).U32(1);
  m.U32(9).U32(1).U32(0).U32(2);
  Receive(m.bytes);
  const CBtlActorCl& ownActor = *Battle()->GetActors()->GetOwn();
  EXPECT_EQ(ownActor.m_dwResultState, CBtlActorCl::kResultComplete);
  EXPECT_EQ(ownActor.m_nResult1, 120);
  EXPECT_EQ(ownActor.m_nResult2, 50);
  ASSERT_EQ(ownActor.m_Results.count(9), 1u);
  EXPECT_EQ(ownActor.m_Results.at(9).dwCount, 2u);
  EXPECT_EQ(Sent(164).size(), 1u);
}

// The character-state records the battle reads (message 178) reach the
// battle actor they name: side 145 (the facing the action steps on with),
// frame speed 134, speed words 110 (the action speed: (50 + 30) % over the
// participant's speed 3.0), status flags 111, and for the own character the
// result totals 121 and 123.
TEST_F(BattleFlow, CharacterStateRecordsReachTheBattleActor) {
  MakeCurrent();
  CBtlActorCl* monster = Battle()->GetActors()->Find(kMonster);
  ASSERT_NE(monster, nullptr);
  ASSERT_EQ(monster->GetSide(), 2u);
  WireBytes m;
  m.Head(0, 178, 0).U32(0).U32(kFloor).U64(kBattle).U64(kMonster).U32(0);
  m.U16(145).U16(4).U64(kMonster).U8(6).Zeros(3);
  m.U16(134).U16(4).U64(kMonster).F32(0.5f);
  m.U16(110).U16(3).U32(50).U32(30);
  m.U16(111).U16(2).U32(0x40);
  m.U16(0).U16(1);
  Receive(Sized(m));
  EXPECT_EQ(monster->GetSide(), 6u);
  EXPECT_EQ(monster->GetAction()->GetDir(), 6u) << "the next step keeps the side";
  EXPECT_FLOAT_EQ(monster->m_fFrameSpeed, 0.5f);
  EXPECT_FLOAT_EQ(monster->GetAction()->GetSpeed(), 1.8f * 3.0f);
  EXPECT_EQ(monster->GetStatusFlags(), 0x40u);

  CBtlActorCl* ownActor = Battle()->GetActors()->GetOwn();
  ownActor->BeginResult();
  WireBytes totals;
  totals.Head(0, 178, 0).U32(0).U32(kFloor).U64(kBattle).U64(kOwn).U32(0);
  totals.U16(121).U16(2).U32(7).U16(123).U16(2).U32(3).U16(121).U16(2).U32(5);
  totals.U16(0).U16(1);
  Receive(Sized(totals));
  EXPECT_EQ(ownActor->m_nResult1, 12);
  EXPECT_EQ(ownActor->m_nResult2, 3);
}

// New shown equipment of a field actor in a battle (message 108) dresses its
// battle actor with the message's flag.
TEST_F(BattleFlow, ShownEquipmentReachesTheBattleActor) {
  MakeCurrent();
  CDispEquipCl equip;
  t_DispEquipPart part;
  part.m_Key.m_adwWords[0] = 60;
  part.m_dwLookA = 3;
  ASSERT_TRUE(equip.SetPart(5, part));
  CPlayHooksCl client;
  client.SetBattleDispEquip(*own, equip, 3);
  const CBtlActorCl& ownActor = *Battle()->GetActors()->GetOwn();
  EXPECT_EQ(ownActor.m_byEquipFlag, 3u);
  ASSERT_NE(ownActor.m_pEquip, nullptr);
  ASSERT_NE(ownActor.m_pEquip->FindPart(5), nullptr);
  EXPECT_EQ(ownActor.m_pEquip->FindPart(5)->m_dwLookA, 3u);
  own->m_qwBattleId = kBattle + 1;
  equip.Clear();
  client.SetBattleDispEquip(*own, equip, 1);
  EXPECT_EQ(ownActor.m_byEquipFlag, 3u) << "another battle holds no battle actor of it";
}

}  // namespace
