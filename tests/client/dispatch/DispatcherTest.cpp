// The receive callback's table: what reaches an owner, what is ignored, and
// that every type cut short or counting past its end is dropped with a log
// line and changes nothing.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "DispatchFixture.h"
#include "GsReceiveMessages.h"
#include "RecvPacketClToGs.h"
#include "net/WireBytes.h"

#include <Net_LeBytes.h>

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;
using zorvtest::GsLayouts;
using zorvtest::GsMessage;

// The search resumes one character after each hit, so overlapping matches count separately.
int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

class Dispatcher : public DispatchFixture {
 protected:
  // What a message may change: actors, their places, the queue, hand-overs and sends.
  std::string Snapshot() {
    // The actor list, the queue and the hand-overs go in as lengths only, while the own actor's
    // cell and motion go in by value. Replies are not part of the string, so a test that cares
    // about them asks Sent as well.
    std::string s = std::to_string(manager->GetActors().size()) + "/" +
                    std::to_string(context->m_pGameNet->GetQueueLength()) + "/" +
                    std::to_string(play.m_Forwarded.size()) + "/" + std::to_string(own->m_nCellX) + "," +
                    std::to_string(own->m_nCellY) + "/" + std::to_string(own->m_nMotion);
    return s;
  }
};

// The sum fixes the size of the accepted set and the loops fix its members: if each layout and
// each ignored type is accepted and the total is exactly their number, no further type below 600
// can be accepted.
TEST_F(Dispatcher, EveryAcceptedTypeHasACaseAndTheOthersNone) {
  const uint16_t ignored[] = {70, 273, 318, 320, 322, 389};
  size_t accepted = 0;
  // A type of 600 or more would not be counted here, so adding a layout for one means raising this
  // bound too.
  for (uint16_t type = 0; type < 600; ++type) accepted += IsGsReceiveType(type) ? 1 : 0;
  EXPECT_EQ(accepted, GsLayouts().size() + std::size(ignored)) << "160 rows";
  for (const auto& layout : GsLayouts()) EXPECT_TRUE(IsGsReceiveType(layout.type)) << layout.type;
  for (uint16_t type : ignored) EXPECT_TRUE(IsGsReceiveType(type)) << type;
  for (uint16_t type : {51, 53, 56, 454, 460}) EXPECT_FALSE(IsGsReceiveType(type)) << type;
}

TEST_F(Dispatcher, UnknownAndIgnoredTypesChangeNothing) {
  const std::string before = Snapshot();
  for (uint16_t type : {51, 454, 70, 273, 318, 320, 322, 389, 100})
    Receive(WireBytes().Head(0, type, 40).Zeros(28).bytes);
  EXPECT_EQ(before, Snapshot());
  // Equal snapshots would also pass if something had been forwarded before the first message; this
  // rules that out.
  EXPECT_TRUE(play.m_Forwarded.empty());
}

TEST_F(Dispatcher, OwnersOfLaterSubsystemsGetTheWholeMessage) {
  struct Case {
    uint16_t type;
    size_t size;
    const char* owner;
  } cases[] = {
      {180, 80, "CPartyManagerCl::RecvCreateRes"},
      {240, 16, "CGWUIManager::UpdateStatusName"},
      {242, 30, "CCharaLookCache::OnLookRes"},
      {327, 16, "CGWRegetSkill::Refresh"},
      {403, 20, "CGWGrowthCreatorMainFrame::RecvResult"},
  };
  for (const Case& c : cases) {
    // Without this the comparison below would also see the hand-over of the case before.
    play.m_Forwarded.clear();
    // The size counts the 12 header bytes, so type 180 gets 68 zeros to make 80.
    Receive(WireBytes().Head(0, c.type, static_cast<uint16_t>(c.size), 5).Zeros(c.size - 12).bytes);
    // An entry reads owner, type, size, for example "CPartyManagerCl::RecvCreateRes 180 80". The
    // full size shows that the header is handed over too.
    EXPECT_EQ(std::vector<std::string>{std::string(c.owner) + " " + std::to_string(c.type) + " " +
                                       std::to_string(c.size)},
              play.m_Forwarded);
  }
}

TEST_F(Dispatcher, EveryTypeCutShortIsDroppedWithALogLine) {
  const std::string before = Snapshot();
  for (const auto& layout : GsLayouts()) {
    const std::vector<uint8_t> whole = GsMessage(layout);
    for (size_t cut = 0; cut < layout.size; ++cut) {
      std::vector<uint8_t> m(whole.begin(), whole.begin() + static_cast<long>(cut));
      // The size field at 3 and 4 is made to agree with the cut, low byte first, so that the
      // type's own minimum has to reject the message, not a size mismatch. A cut at 591 (0x24F)
      // writes 0x4F and 0x02. Below five bytes the field is not whole and stays as it is.
      if (m.size() >= 5) m[3] = static_cast<uint8_t>(cut), m[4] = static_cast<uint8_t>(cut >> 8);
      Receive(m);
      // This asserts because one changed snapshot would make all later cuts fail as well.
      ASSERT_EQ(before, Snapshot()) << layout.type << " cut at " << cut;
    }
  }
  EXPECT_TRUE(Sent(56).empty() && Sent(215).empty() && Sent(341).empty()) << "no reply to a cut message";
  const std::string text = log.Text();
  // Each cut length is sent once per type, so its line must appear exactly once. 591 is the last
  // cut of a 592-byte message, and 12 leaves type 55 with its header only.
  EXPECT_EQ(1, Count(text, "message 333 of 591 bytes dropped, 592 needed"));
  EXPECT_EQ(1, Count(text, "message 55 of 12 bytes dropped, 60 needed"));
}

TEST_F(Dispatcher, CountsAndRunsPastTheEndAreDroppedWithALogLine) {
  struct Case {
    uint16_t type;
    size_t countAt;
    uint32_t count;
    size_t size;
  } cases[] = {
      {63, 28, 2, 40},  {278, 32, 1, 80}, {360, 24, 3, 60},
      {361, 24, 2, 44}, {418, 28, 5, 40}, {163, 40, 2, 60},
      {418, 28, 0x80000000u, 40},  // an unsigned count, not a negative one
  };
  const std::string before = Snapshot();
  for (const Case& c : cases) {
    std::vector<uint8_t> m = GsMessage({c.type, c.size});
    // The count is written after the id, and none of the cases has its count at 12, so neither
    // overwrites the other.
    qvk::NPutLE32(m.data() + 12, kOwn);
    qvk::NPutLE32(m.data() + c.countAt, c.count);
    Receive(m);
    EXPECT_EQ(before, Snapshot()) << c.type;
  }
  // A run whose record passes the message's end.
  std::vector<uint8_t> status =
      WireBytes().Head(0, 64, 32).U64(kOwn).U32(kFloor).U16(148).U16(9).Zeros(4).bytes;
  // The record starts at 24 and claims 9 units of four bytes, 36 in all, but only 8 bytes are left
  // before the end at 32.
  Receive(status);
  EXPECT_EQ(before, Snapshot());
  const std::string text = log.Text();
  // One line for each of the seven cases; the damaged run is logged in other words and must not
  // add to them.
  EXPECT_EQ(Count(text, "entries pass its end"), 7);
  EXPECT_EQ(Count(text, "message 64 of 32 bytes dropped (damaged records)"), 1);
}

TEST_F(Dispatcher, AMessageForAnotherFloorChangesNothingAndAnUnknownActorIsAskedFor) {
  // The floor is at 20 and the motion, 33, at 24.
  auto motion = [](uint64_t uid, uint32_t floorId) {
    return WireBytes().Head(0, 77, 28).U64(uid).U32(floorId).U16(33).Zeros(2).bytes;
  };
  Receive(motion(kOwn, kFloor + 1));
  EXPECT_NE(own->m_nMotion, 33) << "a floor the player has left";
  Receive(motion(0x999, kFloor));
  EXPECT_TRUE(context->m_pGameNet->IsQueued(0x999));
  // The floor is judged before the actor: an unknown id on another floor must not be queued, or
  // the client would ask for actors it cannot show.
  Receive(motion(0x998, kFloor + 1));
  EXPECT_FALSE(context->m_pGameNet->IsQueued(0x998));
  // The first message again with the right floor. That it works now shows that the floor alone
  // held it back.
  Receive(motion(kOwn, kFloor));
  EXPECT_EQ(own->m_nMotion, 33);
}

}  // namespace
