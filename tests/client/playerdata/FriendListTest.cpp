// The own character's friend and refusal lists read from runs laid out by
// hand (records 188 to 190), their lookups and copies, and the queue of
// friend requests.
#include <gtest/gtest.h>

#include "CFriendListCl.h"
#include "CFriendManagerCl.h"
#include "PlayerRecordRun.h"
#include "RunFixture.h"

#include <string>

using playertest::RunOver;
using zorvtest::PlayerRecordRun;

namespace {

// The counts alternate with the capacities: friends at 4 and 8, refused at 12 and 16.
void Head(PlayerRecordRun& r, uint32_t friends, uint32_t friendCap, uint32_t refused, uint32_t refusedCap) {
  r.Rec(188).At(4).U32(friends).U32(friendCap).U32(refused).U32(refusedCap);
}

// Name at 4 in 32 units, id at 68, state at 76.
void Item(PlayerRecordRun& r, const std::u16string& name, uint64_t id, uint32_t state) {
  r.Rec(189).At(4).Text(name).At(68).U64(id).U32(state);
}

// Each list as "name:id:state" entries and its capacity.
std::string Lists(const CFriendListCl& list) {
  std::string s;
  for (int n = CFriendListCl::kFriends; n <= CFriendListCl::kRefused; ++n) {
    const CFriendListBaseCl* one = list.GetList(n);
    s += "[" + std::to_string(one->m_dwCapacity) + "]";
    for (int i = 0; i < static_cast<int>(one->Count()); ++i) {
      const CFriendListOneCl* e = one->At(i);
      // Each UTF-16 unit is narrowed to one char, so names checked through this helper have to be
      // ASCII.
      s += " " + std::string(e->m_Name.begin(), e->m_Name.end()) + ":" + std::to_string(e->m_qwId) + ":" +
           std::to_string(e->m_dwState);
    }
    s += n == CFriendListCl::kFriends ? " | " : "";
  }
  return s;
}

TEST(FriendList, TheHeadsCountsSplitTheItemsBetweenTheTwoLists) {
  // The friend count alone decides the split: the first items up to that count are friends and the
  // rest are refused. With 0 friends all three are refused, and with 9 all three are friends
  // although the head names one refused entry. Refused entries keep state 0 even when the item
  // says 1, as cid shows.
  struct Case {
    const char* what;
    uint32_t counts[2];
    const char* lists;
  } cases[] = {
      {"two friends, one refused", {2, 1}, "[30] ann:1:1 bob:2:0 | [5] cid:3:0"},
      {"no friends: every item is refused, no state", {0, 3}, "[30] | [5] ann:1:0 bob:2:0 cid:3:0"},
      {"more friends than items", {9, 1}, "[30] ann:1:1 bob:2:0 cid:3:1 | [5]"},
  };
  for (const Case& c : cases) {
    PlayerRecordRun r;
    Head(r, c.counts[0], 30, c.counts[1], 5);
    Item(r, u"ann", 1, 1);
    Item(r, u"bob", 2, 0);
    Item(r, u"cid", 3, 1);
    r.Rec(190);
    CFriendListCl list;
    // The mark is cleared first, so the 1 checked below must come from the decode.
    list.m_dwChanged = 0;
    RunOver run(r.Bytes());
    ASSERT_TRUE(CFriendListCl::Decode(run.run, run.first, list, true)) << c.what;
    EXPECT_EQ(Lists(list), c.lists) << c.what;
    EXPECT_EQ(list.m_dwChanged, 1u) << c.what;
  }
}

TEST(FriendList, TheDecodeEmptiesBothListsFirstAndStopsWhereItsRunStops) {
  CFriendListCl list;
  // Both lists start with an entry, so one that the decode failed to empty would still show "old".
  list.GetList(0)->Add(9, u"old");
  list.GetList(1)->Add(0, u"old");

  PlayerRecordRun twoHeads;
  Head(twoHeads, 1, 30, 0, 5);
  Item(twoHeads, u"ann", 1, 1);
  twoHeads.Rec(189).At(4).Text(u"cut");  // shorter than an item: passed over
  // A second head ends the decode but is not consumed. Reading on would mix the items of two
  // lists, so the caller finds 188 as the next record.
  Head(twoHeads, 1, 30, 0, 5);
  RunOver run(twoHeads.Bytes());
  ASSERT_TRUE(CFriendListCl::Decode(run.run, run.first, list, true));
  EXPECT_EQ(Lists(list), "[30] ann:1:1 | [5]");
  EXPECT_EQ(run.NextId(), 188) << "the second head is the caller's";

  PlayerRecordRun ended;
  Head(ended, 1, 30, 0, 5);
  // The end record, unlike a second head, is consumed, which leaves record 70 as the next one for
  // the caller.
  ended.Rec(190);
  ended.Rec(70);
  RunOver after(ended.Bytes());
  ASSERT_TRUE(CFriendListCl::Decode(after.run, after.first, list, true));
  EXPECT_EQ(Lists(list), "[30] | [5]");
  EXPECT_EQ(after.NextId(), 70);

  PlayerRecordRun other;
  // An item without a head before it is not a friend list, so the decode refuses the run.
  other.Rec(189);
  RunOver refused(other.Bytes());
  EXPECT_FALSE(CFriendListCl::Decode(refused.run, refused.first, list, true));
}

TEST(FriendList, LookupsFindByIdThenByNameIgnoringCase) {
  CFriendListCl list;
  CFriendListBaseCl& friends = *list.GetList(CFriendListCl::kFriends);
  friends.Add(0, u"Ann");
  friends.Add(7, u"Bob");
  EXPECT_EQ(friends.IndexById(0), -1) << "id 0 is nobody's";
  EXPECT_EQ(friends.IndexById(7), 1);
  EXPECT_EQ(friends.IndexByName(u"aNN"), 0);
  // Id 9 is unknown, so the search falls back to the name and finds Bob at index 1 in spite of the
  // different case.
  EXPECT_EQ(list.Find(CFriendListCl::kFriends, 9, u"BOB"), 1);
  EXPECT_EQ(list.Find(2, 7, u"Bob"), -1) << "no third list";
  EXPECT_EQ(list.GetList(-1), nullptr);

  // No entry has id 5, so the name decides. The entry takes over the id, the state and also the
  // spelling passed in, which is why "Ann" becomes "ann".
  EXPECT_TRUE(list.UpdateFriend(5, u"ann", 1));
  EXPECT_EQ(Lists(list), "[0] ann:5:1 Bob:7:0 | [0]") << "an entry without an id takes one";
  EXPECT_FALSE(list.UpdateFriend(8, u"nobody", 1));

  list.m_dwChanged = 0;
  // With id 0 the name alone selects the entry. The result is the index it had, or -1 when the
  // list has no match, and a removal sets the change mark.
  EXPECT_EQ(list.RemoveFrom(CFriendListCl::kFriends, 0, u"bob"), 1);
  EXPECT_EQ(list.m_dwChanged, 1u);
  EXPECT_EQ(list.RemoveFrom(CFriendListCl::kRefused, 7, u"Bob"), -1);

  CFriendListCl copy;
  // This entry must be gone after the copy: the target's old contents are replaced, not added to.
  copy.GetList(1)->Add(3, u"gone");
  friends.m_dwCapacity = 30;
  copy.OnFloorConstruct(list);
  EXPECT_EQ(Lists(copy), "[30] ann:5:1 | [0]");
  friends.At(0)->m_Name = u"changed";
  EXPECT_EQ(copy.GetList(0)->At(0)->m_Name, u"ann") << "a copy, not shared entries";
}

TEST(FriendRequests, OneRequestPerRequesterIsShownAtATimeInArrivalOrder) {
  CFriendManagerCl requests;
  EXPECT_EQ(requests.AddRequest(1, u"ann", 0), 0);
  // The requester's id decides what counts as a repeat, so a second request with another kind is
  // refused too.
  EXPECT_EQ(requests.AddRequest(1, u"ann", 1), CFriendManagerCl::kAlreadyQueued);
  EXPECT_EQ(requests.AddRequest(2, u"bob", 1), 0);
  EXPECT_EQ(requests.GetCurrent(), nullptr) << "picked in the next frame";
  requests.OnFrame();
  ASSERT_NE(requests.GetCurrent(), nullptr);
  EXPECT_EQ(requests.GetCurrent()->m_qwId, 1u);
  // Bob is withdrawn while waiting behind ann, so he must not turn up once ann is gone.
  requests.RemoveRequest(2);
  requests.OnFrame();
  EXPECT_EQ(requests.GetCurrent()->m_qwId, 1u) << "withdrawing another keeps the current one";
  requests.AddRequest(3, u"cid", 0);
  // Removing the shown request clears the current one at once, but the next is picked in OnFrame.
  // Code that calls GetCurrent in between has to expect null.
  requests.RemoveRequest(1);
  EXPECT_EQ(requests.GetCurrent(), nullptr);
  requests.OnFrame();
  ASSERT_NE(requests.GetCurrent(), nullptr);
  EXPECT_EQ(requests.GetCurrent()->m_Name, u"cid");
  EXPECT_EQ(requests.GetCurrent()->m_dwKind, 0u);
  requests.Clear();
  EXPECT_EQ(requests.GetCurrent(), nullptr);
  EXPECT_EQ(requests.Count(), 0u);
}

}  // namespace
