// The zone change the server starts (54) and asks for (55, answered with 56):
// the state it keeps in the own character data, where the own actor ends up
// and the reply's bytes; and the floor-connect answer (52) kept once.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "CNetRequest.h"
#include "CPlaySessionCl.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

#include <Net_CNetMessanger.h>
#include <ZivA_CNColorMapper.h>

#include <algorithm>

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;

class FloorConnect : public DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    // An ASSERT in the base SetUp returns from that function only, so without this check the lines
    // below would go on with a fixture that is half built.
    if (HasFatalFailure()) return;
    ownData = game->m_pMyCharaData;
    ASSERT_NE(ownData, nullptr);
    ASSERT_NE(game->m_pPlaySession, nullptr);
  }
  // The id is at 20, the floor at 28, the cell at 32 and 34, the notice at 36, and the second
  // actor's id, motion and motion argument at 40, 48 and 50. Tests below patch the bytes at 32 and
  // from 40 on, so a change of layout must move those offsets too.
  std::vector<uint8_t> Begin(uint64_t uid = kOwn, uint8_t notice = 0) {
    return WireBytes()
        .Head(0, 54, 52)
        .Zeros(8)
        .U64(uid)
        .U32(kFloor)
        .U16(14)
        .U16(16)
        .U8(notice)
        .Zeros(3)
        .U64(0)
        .U16(0)
        .U16(0)
        .bytes;
  }
  // The defaults describe an accepted move in place, to cell 20,22 and zone 9 on the current
  // floor. Each case changes only the field it is about.
  struct Req {
    int16_t result = 0;
    uint32_t destFloor = kFloor;
    uint32_t destKey = 0x55;
    int16_t x = 20, y = 22;
    uint32_t dir = 3;
    int16_t inPlace = 1;
    int16_t zone = 9;
  };
  // The result is at 20, the words to be echoed at 24 to 47, the cell at 48 and 50, the direction
  // at 52, the in-place flag at 56 and the zone at 58.
  std::vector<uint8_t> Request(const Req& r, uint32_t number = 0x1234) {
    return WireBytes()
        .Head(0, 55, 60, number)
        .Zeros(8)
        .U16(static_cast<uint16_t>(r.result))
        .Zeros(2)
        .U64(kOwn)
        .U32(kFloor)
        .U32(0xCAFE)
        .U32(r.destFloor)
        .U32(r.destKey)
        .U16(static_cast<uint16_t>(r.x))
        .U16(static_cast<uint16_t>(r.y))
        .U32(r.dir)
        .U16(static_cast<uint16_t>(r.inPlace))
        .U16(static_cast<uint16_t>(r.zone))
        .bytes;
  }
  // The reply as the server must see it: the six words at 24 to 47 of the request.
  std::vector<uint8_t> Reply(const Req& r, uint32_t number = 0x1234) {
    // The reply takes over the request's number but not its result, so a refused request is
    // answered with the same bytes as an accepted one.
    return WireBytes()
        .Head(0, 56, 36, number)
        .U64(kOwn)
        .U32(kFloor)
        .U32(0xCAFE)
        .U32(r.destFloor)
        .U32(r.destKey)
        .bytes;
  }

  CMyCharaDataCl* ownData = nullptr;
};

TEST_F(FloorConnect, TheBeginPlacesTheOwnActorOnlyFromTheIdleState) {
  ownData->m_dwWalkClick = 1;
  ownData->m_byWalkHeld = 1;
  // Sent while the state is still 0, so that only the id can be the reason for ignoring it.
  Receive(Begin(kOther));
  EXPECT_EQ(ownData->m_dwZoneChange, 0u) << "another actor's id";
  Receive(Begin());
  EXPECT_EQ(ownData->m_dwZoneChange, 1u);
  EXPECT_EQ(own->m_nCellX, 14);
  EXPECT_EQ(own->m_nCellY, 16);
  EXPECT_EQ(ownData->m_dwWalkClick, 0u);
  EXPECT_EQ(ownData->m_byWalkHeld, 0);
  for (uint32_t state : {1u, 2u, 3u}) {
    ownData->m_dwZoneChange = state;
    auto again = Begin();
    // The low byte of the cell's x, 14 becoming 30. With the same cell as before, a begin wrongly
    // taken would not show in the position.
    again[32] = 30;
    Receive(again);
    EXPECT_EQ(ownData->m_dwZoneChange, state);
    EXPECT_EQ(own->m_nCellX, 14) << "a change under way";
  }
}

// The cases pin the choice of state. A refusal gives 3, the zone already held leaves the begin's
// 1, a move in place ends at 0, and another floor or a cleared in-place flag gives 2. The actor
// leaves the begin's cell 14 for 20 only when the state ends at 0. An unset zone must not be taken
// for zone 0, or the fourth case would stay at 1.
TEST_F(FloorConnect, TheRequestSetsTheStateByItsResultAndAlwaysReplies) {
  struct Case {
    const char* what;
    Req req;
    int16_t ownZone;  // -1: none known yet
    uint32_t state;
    int32_t cellX;
  } cases[] = {
      {"refused", {.result = -1}, -1, 3, 14},
      {"the zone the actor is in", {}, 9, 1, 14},
      {"a move in place", {}, 4, 0, 20},
      {"zone 0 while none is known yet", {.zone = 0}, -1, 0, 20},
      {"another floor", {.destFloor = kFloor + 1}, 4, 2, 14},
      {"in place but flagged elsewhere", {.inPlace = 0}, 4, 2, 14},
  };
  uint32_t number = 100;
  for (const Case& c : cases) {
    // The state has to be 0 before the begin below, which is ignored in any other state.
    ownData->m_dwZoneChange = 0;
    // A pair left over from the case before would differ from the next one's, as with the other
    // floor, and would hold its state back.
    game->m_pPlaySession->ClearFloorCheck();
    own->m_oZone.reset();
    if (c.ownZone >= 0) own->m_oZone = c.ownZone;
    Receive(Begin());
    // A new number for each case, 101 to 106, keeps an earlier reply from passing for this one.
    Receive(Request(c.req, ++number));
    EXPECT_EQ(ownData->m_dwZoneChange, c.state) << c.what;
    EXPECT_EQ(own->m_nCellX, c.cellX) << c.what;
    const auto replies = Sent(56);
    ASSERT_FALSE(replies.empty()) << c.what;
    EXPECT_EQ(replies.back(), Reply(c.req, number)) << c.what;
  }
  // One reply per case in total, so none was answered twice.
  EXPECT_EQ(Sent(56).size(), std::size(cases));
}

TEST_F(FloorConnect, AMoveInPlaceTakesTheZoneAsksForARefreshAndCentresTheView) {
  Receive(Begin());
  Receive(Request({}));
  EXPECT_EQ(own->m_oZone, std::optional<int16_t>(9));
  EXPECT_EQ(own->m_nCellY, 22);
  EXPECT_EQ(Sent(62).size(), 1u);
  const t_OwnFieldView& view = ownData->m_FieldView;
  // The world position is read after the move, so a view centred before the actor was placed would
  // fail here.
  EXPECT_EQ(view.m_ViewCentre.x, own->m_fWorldX) << "the view is put on the moved actor";
  EXPECT_EQ(view.m_ViewCentre.y, own->m_fWorldY);
}

TEST_F(FloorConnect, ARequestWithoutABeginOrWithAnotherPairGetsNoStateChange) {
  Receive(Request({}));
  EXPECT_TRUE(Sent(56).empty()) << "state 0: no reply";
  Receive(Begin());
  // Leaves the pair kFloor + 5 and 0x77 pending, while the request below brings kFloor + 1 and
  // 0x55. In the table above a request for that floor gave state 2; here the begin's 1 must stay.
  game->m_pPlaySession->CheckFloorPair(kFloor + 5, 0x77);
  Receive(Request({.destFloor = kFloor + 1}));
  EXPECT_EQ(ownData->m_dwZoneChange, 1u) << "the pending pair differs";
  EXPECT_EQ(Sent(56).size(), 1u) << "the reply is still sent";
}

TEST_F(FloorConnect, TheBeginShowsItsNoticeOnlyForOneAndSetsTheSecondActorsMotion) {
  CActorCl* other = MakeActor(kOther, 20, 20);
  ASSERT_NE(other, nullptr);
  struct Case {
    uint8_t notice;
    uint64_t second;
    std::vector<std::u16string> lines;
  } cases[] = {{1, kOther, {u"1600"}}, {2, 0, {}}, {0, 0x999, {}}};
  for (const Case& c : cases) {
    // The begin of the case before left the state at 1, in which this one would be ignored.
    ownData->m_dwZoneChange = 0;
    // Back to motion 1, so that a 44 can only come from this case's begin.
    other->SetMotionClear(1);
    auto begin = Begin(kOwn, c.notice);
    WireBytes second;
    second.U64(c.second).U16(44).U16(3);
    // Twelve bytes, 8 for the id and 2 each for motion and argument, fill the message from 40
    // exactly to its end at 52.
    std::copy(second.bytes.begin(), second.bytes.end(), begin.begin() + 40);
    Receive(begin);
    EXPECT_EQ(TakeLines(), c.lines) << int(c.notice);
    // The last colour says something about this case only if the case wrote a line.
    if (!c.lines.empty()) {
      EXPECT_EQ(m_lastColour, gi.m_pColorMap->GetColor(55));
    }
    EXPECT_EQ(other->m_nMotion, c.second == kOther ? 44 : 1);
    if (c.second == kOther) {
      EXPECT_EQ(other->m_ushMotionArg, 3);
    }
  }
  EXPECT_FALSE(context->m_pGameNet->IsQueued(0x999)) << "the second actor is never asked for";
}

TEST_F(FloorConnect, TheFloorAnswerIsKeptOnceWhileItsRequestWaits) {
  const auto answer = [](uint32_t number, uint8_t fill) {
    WireBytes m;
    // The length word at 12 says 24 although the message has 28 bytes. What is kept is therefore
    // the header, the length and 8 of the 12 fill bytes.
    m.Head(0, 52, 28, number).U32(24);
    for (int i = 0; i < 12; ++i) m.U8(fill);
    return m.bytes;
  };
  Receive(answer(5, 0xAA));  // nothing waits: nothing happens
  uint8_t buffer[16];
  t_NetSender sender;
  ASSERT_TRUE(sender.Started());
  // Ties the request to the link, which is what makes an answer with its number acceptable.
  ASSERT_TRUE(sender.SendWaiting(CNetRequest(buffer, 440, sizeof buffer), &ownData->m_FloorConnectReq));
  const qvk::t_NNetMessageInfo* waiting = ownData->m_FloorConnectReq.GetPtr();
  ASSERT_NE(waiting, nullptr);
  const std::vector<uint8_t> first = answer(waiting->m_tyMsgNo, 0x11);
  Receive(first);
  ASSERT_EQ(waiting->GetAnswerSize(), 24u) << "the length at 12";
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 24, waiting->GetAnswer()));
  // The same number with another fill: bytes 16 to 23 differ from the first answer, so an
  // overwrite would show in the comparison below.
  Receive(answer(waiting->m_tyMsgNo, 0x22));
  ASSERT_EQ(waiting->GetAnswerSize(), 24u);
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 24, waiting->GetAnswer())) << "the first answer stays";
}

}  // namespace
