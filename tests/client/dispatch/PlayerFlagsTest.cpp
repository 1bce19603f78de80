// A character's visible flags: the follow state, the signboard, the player
// modes, the show flags and the state flags, each with its announcement.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CRoutePath.h"
#include "CGameContextCl.h"
#include "CUIRequestCl.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

namespace {

// A walk started: moving, or its route search still going on over the next frames.
bool Walking(const CActorCl& actor) {
  return actor.IsMoving() || (actor.GetRoutePath() != nullptr && actor.GetRoutePath()->IsPending());
}

using dispatchtest::DispatchFixture;
using nettest::WireBytes;
using Lines = std::vector<std::u16string>;

// The base fixture brings the own actor; this one adds a second, named actor, so a test can tell a
// message about the own character from one about a neighbour.
class PlayerFlags : public DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    other = MakeActor(kOther, 20, 20);
    ASSERT_NE(other, nullptr);
    other->SetName(u"ボブ");
    // TakeLines hands over the lines collected so far and empties the list. Calling it here keeps
    // lines from the setup out of a test's first comparison.
    TakeLines();
  }
  static std::vector<uint8_t> Follow(int16_t result, int8_t mode, bool ended, uint64_t followed, int16_t x = -1,
                                     int16_t y = -1) {
    // The header takes 12 of the 40 bytes and the body 28: 4 for mode, end byte and padding, 4 for
    // the floor, 16 for the two ids, 4 for the cell. A cell of -1 goes out as 0xFFFF.
    return WireBytes()
        .Head(0, 236, 40, 0xFFFFFFFF, result)
        .U8(static_cast<uint8_t>(mode))
        .U8(ended ? 1 : 0)
        .Zeros(2)
        .U32(kFloor)
        .U64(kOwn)
        .U64(followed)
        .U16(static_cast<uint16_t>(x))
        .U16(static_cast<uint16_t>(y))
        .bytes;
  }
  static std::vector<uint8_t> Mode(uint32_t changed, uint32_t values) {
    return WireBytes().Head(0, 252, 32).U64(kOwn).U32(kFloor).U32(changed).U32(values).bytes;
  }
  static std::vector<uint8_t> Show(uint32_t on, uint32_t off, uint32_t word) {
    return WireBytes().Head(0, 288, 36).U32(kFloor).U64(kOwn).U32(on).U32(off).U32(word).bytes;
  }
  CActorCl* other = nullptr;
};

TEST_F(PlayerFlags, FollowStartsEndsAndIsRefusedWithTheRightLine) {
  Receive(Follow(0, 1, false, kOther));
  EXPECT_EQ(own->m_nFollowState, 1);
  EXPECT_EQ(own->m_qwFollowed, kOther);
  EXPECT_EQ(TakeLines(), Lines{});
  // Only x is negative here; y is 5. One missing coordinate is enough to suppress the walk, while
  // the end itself still applies and is announced.
  Receive(Follow(0, 1, true, kOther, -1, 5));
  EXPECT_EQ(own->m_nFollowState, 0);
  EXPECT_EQ(own->m_qwFollowed, 0u);
  EXPECT_FALSE(Walking(*own)) << "cell x -1: no walk";
  EXPECT_EQ(TakeLines(), Lines{u"1608"});
  // The follow state is already 0 by now, yet a further end message still walks and prints its
  // line again.
  Receive(Follow(0, 1, true, kOther, 14, 10));
  EXPECT_TRUE(Walking(*own)) << "the end walks on to the cell";
  EXPECT_EQ(TakeLines(), Lines{u"1608"});

  // The line depends on three things: the result, the end byte and whether the followed actor is
  // known. No actor is made for 0x777, so -96 stays silent and -5 falls back to 1649, a line
  // without a name.
  struct Case {
    int16_t result;
    bool ended;
    uint64_t followed;
    Lines lines;
  } refusals[] = {
      {-96, false, kOther, {u"1605 ボブ"}}, {-96, false, 0x777, {}},          {-5, true, kOther, {u"1606"}},
      {-5, false, kOther, {u"1607 ボブ"}},  {-5, false, 0x777, {u"1649"}},
  };
  for (const Case& c : refusals) {
    // Mode 1 is sent each time, so a refusal applied by mistake would leave the follow state at 1
    // and fail the check after the loop.
    Receive(Follow(c.result, 1, c.ended, c.followed));
    EXPECT_EQ(TakeLines(), c.lines) << c.result << " " << c.ended << " " << c.followed;
  }
  EXPECT_EQ(own->m_nFollowState, 0) << "a refusal changes nothing";
}

TEST_F(PlayerFlags, ASignBoardAnswerFreesTheRequestAndAnnouncesOnlyAChange) {
  CUIRequestCl& request = *game->m_pUIRequest;
  auto answer = [](int16_t result, bool shown, int16_t state, const std::u16string& text) {
    WireBytes m;
    m.Head(0, 244, 0, 0x41, result).U64(kOwn).U32(kFloor).U8(shown ? 1 : 0).Zeros(1).U16(
        static_cast<uint16_t>(state));
    m.Text16(text).U16(0);
    // The length depends on the text, so it is filled in last. Only the low length byte is
    // written, which holds while the message stays below 256 bytes; with 売ります it has 28 + 8 + 2 =
    // 38.
    m.bytes[3] = static_cast<uint8_t>(m.bytes.size());
    return m.bytes;
  };
  ASSERT_TRUE(request.SendSignBoardSet(true, 3, u"売ります"));
  ASSERT_TRUE(request.m_SignBoardLink.GetPtr() != nullptr);
  Receive(answer(0, true, 3, u"売ります"));
  EXPECT_TRUE(request.m_SignBoardLink.GetPtr() == nullptr) << "the request is free again";
  EXPECT_EQ(own->GetStatus().m_dwFlags2 & 4u, 4u);
  EXPECT_EQ(own->GetLabel(0), u"売ります");
  EXPECT_EQ(TakeLines(), Lines{u"1670"});
  // No request is pending any more, but the answer is still processed. It carries another text and
  // a cleared shown byte, so the label check proves that neither was taken.
  Receive(answer(-1, false, 3, u"ほか"));
  EXPECT_EQ(TakeLines(), Lines{u"9000"}) << "the refusal only: the state is unchanged";
  EXPECT_EQ(own->GetLabel(0), u"売ります");
  Receive(answer(0, false, 0, u""));
  EXPECT_EQ(own->GetStatus().m_dwFlags2 & 4u, 0u);
  EXPECT_EQ(TakeLines(), Lines{u"1671"});

  // Unlike the answer, the notice has no shown byte: its text follows the 16-bit state directly.
  WireBytes notice;
  notice.Head(0, 245, 0).U64(kOther).U32(kFloor).U16(9).Text16(u"買います").U16(0);
  notice.bytes[3] = static_cast<uint8_t>(notice.bytes.size());
  Receive(notice.bytes);
  EXPECT_EQ(other->GetLabel(0), u"買います");
  EXPECT_EQ(TakeLines(), Lines{}) << "a notice is silent";
}

TEST_F(PlayerFlags, APlayerModeMessageAppliesOnlyItsFirstChangedMode) {
  struct Case {
    uint32_t changed;
    uint32_t values;
    uint32_t flags;
    Lines lines;
  } cases[] = {
      {3, 3, 1, {u"1650"}},  // both changed: only the first mode
      {2, 2, 3, {u"1662"}},
      {1, 0, 2, {u"1651"}},
      {2, 0, 0, {u"1663"}},
      {4, 4, 0, {}},
  };
  for (const Case& c : cases) {
    Receive(Mode(c.changed, c.values));
    EXPECT_EQ(own->GetStatus().m_dwFlags2, c.flags) << c.changed << "/" << c.values;
    EXPECT_EQ(TakeLines(), c.lines) << c.changed << "/" << c.values;
  }
}

TEST_F(PlayerFlags, ShowFlagsTakeTheNewWordAndAnnounceEachSwitchedBit) {
  Receive(Show((1u << 0) | (1u << 9) | (1u << 14), (1u << 3) | (1u << 0) | (1u << 11) | (1u << 5), 0x4201));
  EXPECT_EQ(own->GetStatus().m_dwFlags2, 0x4201u);
  EXPECT_EQ(TakeLines(), (Lines{u"1650", u"1653", u"1656", u"1665", u"1674"}))
      << "on wins over off; bits without a line stay silent";
  // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
  // forwarded.
  ASSERT_FALSE(play.m_Forwarded.empty());
  EXPECT_EQ(play.m_Forwarded.back(), "CGWUIManager::UpdateStatusFlag 288 36");
  Receive(Show(0, (1u << 2) | (1u << 7) | (1u << 8) | (1u << 10), 0));
  EXPECT_EQ(TakeLines(), (Lines{u"1671", u"1677", u"1655", u"1659"}));
}

TEST_F(PlayerFlags, StateFlagsAreTakenAndBitTwoHidesTheReturnHomeFrame) {
  // The other actor's word is stored without touching the window. The forwarded list must still be
  // empty here, because the last check compares the whole list.
  Receive(WireBytes().Head(0, 289, 28).U32(kFloor).U64(kOther).U32(0x10000).bytes);
  EXPECT_EQ(other->m_dwStateWord, 0x10000u);
  EXPECT_TRUE(play.m_Forwarded.empty());
  Receive(WireBytes().Head(0, 289, 28).U32(kFloor).U64(kOwn).U32(4).bytes);
  EXPECT_EQ(own->m_dwStateWord, 4u);
  EXPECT_EQ(play.m_Forwarded, std::vector<std::string>{"CGWUIManager::ShowReturnHome hide 289 28"});
}

}  // namespace
