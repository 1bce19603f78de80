// Types of the receive callback that no other test reaches: the friend
// state (286) for the own character only, the play-time limit (364) taken
// with force from its fixed offsets, battle invitations (451) only for a
// known invitee and their outcome (453), the event start (207) and the
// choice frame (212) handed whole to their owners, the choice's record run
// checked first.
#include <gtest/gtest.h>

#include "CGameContextCl.h"
#include "CInvitationList.h"
#include "CPlayTimeLimit.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

#include <algorithm>

namespace {

using dispatchtest::DispatchFixture;
using dispatchtest::OtherActorFixture;
using dispatchtest::Sized;
using nettest::WireBytes;

using DispatchTypes = OtherActorFixture;

int CountOf(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

TEST_F(DispatchTypes, AFriendStateReachesTheFriendWindowOnlyForTheOwnCharacter) {
  const auto state = [](uint64_t id) {
    return Sized(WireBytes().Head(0, 286, 0).U32(kFloor).Zeros(4).U64(id).Zeros(8).U32(0));
  };
  play.m_bFriendWindow = false;
  Receive(state(kOwn));
  EXPECT_EQ(0, CountOf(play.m_Calls, "FriendState")) << "no friend window";
  play.m_bFriendWindow = true;
  Receive(state(kOther));
  EXPECT_EQ(0, CountOf(play.m_Calls, "FriendState")) << "another character's";
  Receive(state(kOwn));
  EXPECT_EQ(1, CountOf(play.m_Calls, "FriendState"));
}

TEST_F(DispatchTypes, APlayTimeLimitIsTakenWithForceFromItsOffsets) {
  CPlayTimeLimit& limit = *game->m_pPlayTimeLimit;
  const auto message = [](uint8_t kind) {
    return WireBytes()
        .Head(0, 364, 36)
        .U32(kFloor)
        .Zeros(4)
        .U64(0x01D0000000000000ull)  // the limit's date
        .U8(2)
        .U8(3)
        .U8(kind)
        .U8(0)
        .U32(200 * 60 * 1000)  // 200 minutes left
        .bytes;
  };
  TakeLines();
  Receive(message(0));
  limit.Poll();
  EXPECT_TRUE(TakeLines().empty()) << "kind 0: no limit, no notice";
  Receive(message(1));
  limit.Poll();
  EXPECT_EQ(1u, TakeLines().size()) << "a changed record is told at once";
  limit.Poll();
  EXPECT_TRUE(TakeLines().empty());
  // The same record again: only the force of the message makes it new.
  Receive(message(1));
  limit.Poll();
  EXPECT_EQ(1u, TakeLines().size()) << "the message forces the notice";
}

std::vector<uint8_t> Invitation(uint64_t invitee, uint32_t id) {
  return Sized(WireBytes()
                   .Head(0, 451, 0)
                   .U32(DispatchFixture::kFloor)  // word W: the floor the invitee is looked up on
                   .U64(0xBA77)                   // battle id
                   .U64(DispatchFixture::kOther)  // inviter
                   .U64(invitee)
                   .U32(1)
                   .U32(id)
                   .Text16(u"Bob")
                   .Zeros(64 - 6)
                   .Text16(u"duel")
                   .Zeros(64 - 8)
                   .Text16(u"now")
                   .Zeros(2));
}

TEST_F(DispatchTypes, AnInvitationIsQueuedOnlyForAKnownInviteeAndItsOutcomeEndsIt) {
  CInvitationList& list = *game->m_pInvitations;
  list.Clear();
  // The list's own links as the game gives them: the own actor's id, no box.
  t_InvitationLinks links;
  links.SendToServer = [](const uint8_t*) { return true; };
  links.ShowBox = [](bool, uint32_t, const std::u16string&, const std::u16string&) {};
  links.IsBoxOpen = [] { return false; };
  links.GetOwnActorId = [](uint64_t* pId) {
    *pId = DispatchFixture::kOwn;
    return true;
  };
  list.SetLinks(links);
  Receive(Invitation(0x999, 5));
  EXPECT_TRUE(list.GetEntries().empty()) << "an invitee nobody knows";
  Receive(Invitation(kOwn, 6));
  ASSERT_EQ(1u, list.GetEntries().size());
  const t_Invitation& entry = list.GetEntries().front();
  EXPECT_EQ(6u, entry.dwId);
  EXPECT_EQ(kOther, entry.qwInviterId);
  EXPECT_EQ(kOwn, entry.qwInviteeId);
  EXPECT_EQ(0xBA77u, entry.qwBattleId);
  EXPECT_EQ(u"Bob", entry.strText1);
  EXPECT_EQ(u"now", entry.strText3);
  // The outcome for the own invitee reaches the list: the entry goes.
  Receive(Sized(WireBytes()
                    .Head(0, 453, 0)
                    .U32(kFloor)
                    .Zeros(8)
                    .U64(kOther)
                    .U64(kOwn)
                    .U32(1)
                    .U32(6)
                    .U32(0)
                    .Zeros(64 * 2 + 2)));
  EXPECT_TRUE(list.GetEntries().empty());
}

TEST_F(DispatchTypes, ChoiceFramesGoWholeToTheirOwner) {
  play.m_Forwarded.clear();
  // An event start is the event manager's own case: nothing is handed over.
  Receive(WireBytes().Head(0, 207, 116).Zeros(104).bytes);
  // The choice frame with a run of one record after its 32 fixed bytes.
  // (a record's length counts 4-byte units, its head included; an end record closes the run)
  const std::vector<uint8_t> choice =
      Sized(WireBytes().Head(0, 212, 0).Zeros(20).U16(1).U16(2).Zeros(4).U16(0).U16(1));
  Receive(choice);
  EXPECT_EQ((std::vector<std::string>{"CGWSelectFrame::Open 212 " + std::to_string(choice.size())}),
            play.m_Forwarded);
  // Its run checked before the hand-over: a record passing the end is dropped.
  play.m_Forwarded.clear();
  Receive(Sized(WireBytes().Head(0, 212, 0).Zeros(20).U16(1).U16(10).Zeros(4)));
  EXPECT_TRUE(play.m_Forwarded.empty());
  EXPECT_NE(std::string::npos, log.Text().find("message 212 of 40 bytes dropped"));
}

}  // namespace
