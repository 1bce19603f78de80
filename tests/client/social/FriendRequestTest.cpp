// The friend list's test before a name is added, and the answer to a friend
// request going out as operation 5 of the friend-list message.
#include "PartyFixture.h"

#include "CFriendListCl.h"
#include "CFriendManagerCl.h"

namespace {

using namespace partytest;

// The list under test is a plain member filled by hand, while CheckAdd also depends on the own
// actor that the base fixture provides.
class FriendRequestTest : public PartyFixture {
 protected:
  // Two letters count in base 26, so the names differ even when case is ignored: 0 gives "nameAa"
  // and 29 gives "nameBd". Six characters stay within the limit of ten.
  static std::u16string Name(int n) { return u"name" + std::u16string(1, static_cast<char16_t>(u'A' + n / 26)) +
                                             std::u16string(1, static_cast<char16_t>(u'a' + n % 26)); }
  CFriendListCl list;
};

TEST_F(FriendRequestTest, AddingANameIsCheckedInItsOrder) {
  list.GetList(CFriendListCl::kFriends)->Add(7, u"Alice");
  list.GetList(CFriendListCl::kRefused)->Add(0, u"Bob");
  // A blank counts in both its ASCII and its full-width form, and ten characters pass where eleven
  // fail. Names match without regard to case: "ALICE" meets the friend Alice (-4) and "bOB" the
  // refused Bob (-5).
  const struct {
    const char16_t* name;
    int list;
    int result;
  } cases[] = {
      {nullptr, 1, -254},       {u"", 1, -253},          {u"a\u3000b", 1, -3},   {u"a b", 1, -3},
      {u"ABCDEFGHIJK", 1, -2},  {u"ABCDEFGHIJ", 1, 0},   {u"ALICE", 1, -4},      {u"bOB", 0, -5},
      {u"Carol", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name != nullptr ? std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name))
                                   : std::string("null"));
    EXPECT_EQ(list.CheckAdd(c.list, c.name), c.result);
  }
}

TEST_F(FriendRequestTest, TheThirtyFirstNameOfAListIsRefused) {
  // With 29 names there is room for one more; the thirtieth fills the list, and the next check
  // gives -1. The other list keeps its own count.
  for (int i = 0; i < 29; ++i) list.GetList(CFriendListCl::kRefused)->Add(0, Name(i));
  EXPECT_EQ(list.CheckAdd(CFriendListCl::kRefused, u"Carol"), 0);
  list.GetList(CFriendListCl::kRefused)->Add(0, Name(29));
  EXPECT_EQ(list.CheckAdd(CFriendListCl::kRefused, u"Carol"), -1);
  EXPECT_EQ(list.CheckAdd(CFriendListCl::kFriends, u"Carol"), 0);
}

TEST_F(FriendRequestTest, WithoutTheOwnActorNothingIsChecked) {
  game->m_pActorManager->RemoveAndDelete(kOwnId);
  // The actor has just been deleted, so the fixture's pointer to it is cleared rather than left
  // dangling.
  own = nullptr;
  EXPECT_EQ(list.CheckAdd(CFriendListCl::kRefused, u"Carol"), -255);
}

TEST_F(FriendRequestTest, OnlyTheCurrentRequestIsAnsweredAndItsRequesterNamed) {
  CFriendManagerCl& friends = *game->m_pFriends;
  friends.AddRequest(kMateId, u"相棒", 0);
  EXPECT_EQ(friends.Answer(kMateId, 2), -1) << "not current before the frame picks it";
  // AddRequest only queues the request; OnFrame makes it the current one. An answer for another id
  // gives -1 and leaves the request in place, so the right answer after it still succeeds.
  friends.OnFrame();
  EXPECT_EQ(friends.Answer(kThirdId, 2), -1);
  EXPECT_EQ(friends.Answer(kMateId, 2), 0);
  EXPECT_EQ(friends.GetCurrent(), nullptr);
  EXPECT_EQ(friends.Count(), 0u);
  const auto sent = Sent(283);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 108u);
  EXPECT_EQ(U32At(sent[0], 12), kOwnFloor);
  EXPECT_EQ(U64At(sent[0], 16), kOwnId);
  EXPECT_EQ(U32At(sent[0], 24), 5u) << "operation";
  EXPECT_EQ(U32At(sent[0], 28), 0u) << "list";
  EXPECT_EQ(U32At(sent[0], 32), 2u) << "the answer";
  EXPECT_EQ(U64At(sent[0], 36), kMateId) << "the requester";
  // The name starts right after the eight bytes of the requester's id: 36 + 8 = 44. Only its first
  // character is checked.
  EXPECT_EQ(qvk::NGetLE16(&sent[0][44]), u'旅') << "the own name";
}

}  // namespace
