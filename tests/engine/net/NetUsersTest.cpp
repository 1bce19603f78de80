/*
 * Exercises two containers of the network layer: a table of users and a pool of data waiting to be
 * sent. The fixture registers one counting callback for both additions and deletions, so a test
 * can check what the table reported as well as what it holds. User numbers are positions that
 * close up after a deletion, and the tests follow that. The pool test needs no fixture and works
 * on single entries taken from its front.
 */
#include <gtest/gtest.h>
#include "AssertRecorder.h"

#include <vector>

#include "Net_CNetUsers.h"
#include "Net_CSendPool.h"

using namespace qvk;

namespace {

// Everything follows from the uid: uid 9 gets socket 109, which a test later looks up, and uid 1
// alone gets the server type.
t_NNetDataAddUserOne One(DWORD uid) {
  t_NNetDataAddUserOne one{};
  one.m_Sock = 100 + uid;
  one.m_tyNetUID = uid;
  one.m_tySysType = uid == 1 ? NETUSERSYS_TYPE_SV : NETUSERSYS_TYPE_ETCT;
  return one;
}

struct Table : ::testing::Test {
  // The pointer given at registration comes back as value, so one function can serve both
  // counters.
  static void Count(t_NNetUserBase*, void* value) { ++*static_cast<int*>(value); }
  void SetUp() override {
    // The capacity of 3 is what makes a fourth Add return null.
    ASSERT_TRUE(users.Init(sizeof(t_NNetUserBase), 3));
    users.SetAddUserFuncCall(Count, &added);
    users.SetDeleteUserFuncCall(Count, &deleted);
  }
  void TearDown() override { users.Shutdown(); }
  t_NNetUserBase* Add(DWORD uid, bool own = false) {
    return users.AddUser(64, NET_CLIENT, nullptr, One(uid), own);
  }

  CNNetUsers users;
  int added = 0;
  int deleted = 0;
};

TEST_F(Table, AddsInOrderUpToCapacityAndNumbersFollowDeletions) {
  Add(1);
  t_NNetUserBase* b = Add(5, true);
  t_NNetUserBase* c = Add(9);
  EXPECT_EQ(Add(12), nullptr);
  EXPECT_EQ(users.GetUserNum(), 3);
  EXPECT_EQ(added, 3);
  EXPECT_EQ(users.GetMyNetUserNo(), 1);
  EXPECT_NE(users.GetMyNetUserSys()->m_pSendData, nullptr);  // the own user's only
  EXPECT_EQ(users.GetNetUserSys(0)->m_pSendData, nullptr);
  EXPECT_EQ(users.GetNetUserSysBySock(109)->GetExt(), c);

  // Later users move down by one: b goes from 1 to 0, c from 2 to 1, and the own number follows b.
  EXPECT_EQ(users.DeleteUser(0), 1);  // the server's record
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(b->GetUserNo(), 0);
  EXPECT_EQ(c->GetUserNo(), 1);
  EXPECT_EQ(users.GetMyNetUserNo(), 0);
  EXPECT_EQ(users.GetNetUserSys(1)->m_tyNetUserNo, 1);
  EXPECT_EQ(users.DeleteUser(-1), -1);

  // With false the own user stays, so c goes and b remains at number 0.
  EXPECT_EQ(users.DeleteUsers(false), 0);
  ASSERT_EQ(users.GetUserNum(), 1);
  EXPECT_EQ(users.GetMyUser(), b);
  EXPECT_EQ(users.GetMyNetUserSys()->m_tyNetUserNo, 0);
  users.DeleteUser(0);
  EXPECT_EQ(users.GetMyUser(), nullptr);
  EXPECT_EQ(users.GetMyNetUserNo(), -1);
}

TEST_F(Table, LookUpsByUserIdInAllThreeForms) {
  // The loop below adds 14 users (10, 13, ... 49), far more than the 3 that SetUp allowed.
  ASSERT_TRUE(users.SetUserNumMax(0) && users.SetUserNumMax(40));
  for (DWORD uid = 10; uid < 50; uid += 3) Add(uid);
  for (DWORD uid = 0; uid < 55; ++uid) {
    bool present = uid >= 10 && uid < 50 && (uid - 10) % 3 == 0;
    CNNetUserSys* bySys = users.GetNetUserSysByUID(uid);
    EXPECT_EQ(bySys != nullptr, present) << uid;
    EXPECT_EQ(users.GetUserByUID(uid) != nullptr, present) << uid;
    // A hint may be unset, wrong or one past the last number; the answer must be the same as
    // without it.
    for (int hint : {-1, 0, 3, users.GetUserNum()})
      EXPECT_EQ(users.GetUserByUID(uid, hint) != nullptr, present) << uid << " " << hint;
    if (present) {
      EXPECT_EQ(bySys->m_tyNetUID, uid);
    }
  }
}

TEST(SendPool, KeepsDataInOrderAndShortensAfterAPartialSend) {
  testsupport::ExpectAssert("Sys_CBuf.cpp: !\"Error!! Not get memory!!!  t_NAllocHead()!!!\n\"");
  CNSendPool pool(nullptr);
  ASSERT_TRUE(pool.Create(200));
  const BYTE first[] = {1, 2, 3, 4, 5};
  const BYTE second[] = {6, 7};
  ASSERT_TRUE(pool.AddSendPoolData(first, sizeof first));
  ASSERT_TRUE(pool.AddSendPoolData(second, sizeof second));
  EXPECT_FALSE(pool.AddSendPoolData(std::vector<BYTE>(200).data(), 200));
  t_NSendPoolData* e = pool.GetFirst();
  ASSERT_EQ(e->GetSendPoolSize(), 5);
  // Three of five bytes count as sent. The source lies inside the entry's own data, and the entry
  // must end up holding 4 and 5.
  pool.SetSendPoolData(e, e->GetSendPoolData() + 3, 2);
  EXPECT_EQ(pool.GetFirst()->GetSendPoolSize(), 2);
  EXPECT_EQ(pool.GetFirst()->GetSendPoolData()[0], 4);
  ASSERT_TRUE(pool.RemoveSendPoolData(pool.GetFirst()));
  EXPECT_EQ(pool.GetFirst()->GetSendPoolData()[0], 6);
  ASSERT_TRUE(pool.RemoveSendPoolData(pool.GetFirst()));
  EXPECT_FALSE(pool.IsDataPooled());
  EXPECT_FALSE(pool.Create(0));
}

}  // namespace
