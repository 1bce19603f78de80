// The party against the loopback game server: the other character is
// invited, accepts, and both stand in the party the server describes; the
// own character then leaves it.
#include "PartyFixture.h"

#include "CGameContextCl.h"
#include "CPlayHooksCl.h"

namespace {

using namespace partytest;

class PartyLoopbackTest : public PartyFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    MateAnswers();
  }
};

TEST_F(PartyLoopbackTest, TheInvitedCharacterAcceptsAndBothStandInTheParty) {
  ASSERT_TRUE(party->SendInvite(kMateId));
  ASSERT_TRUE(Until([&] { return party->FindParty(1) != nullptr; }, 400)) << "no party state came";
  const CPartyDataCl* p = party->FindParty(1);
  ASSERT_EQ(p->MemberCount(), 2);
  EXPECT_EQ(p->m_Members[1].m_Name, u"相棒");
  EXPECT_EQ(p->m_qwLeader, kOwnId);
  EXPECT_EQ(own->m_dwPartyId, 1u);
  EXPECT_EQ(mate->m_dwPartyId, 1u);
  EXPECT_TRUE(party->IsRequestIdle());
  EXPECT_FALSE(party->IsInviteOutstanding()) << "the invited one answered";
  EXPECT_TRUE(party->IsPartyMate(*own, *mate));

  ASSERT_TRUE(party->SendDisband());
  ASSERT_TRUE(Until([&] { return party->FindParty(1) == nullptr && party->IsRequestIdle(); }, 400));
  EXPECT_EQ(own->m_dwPartyId, 0u);
}

TEST_F(PartyLoopbackTest, AnInvitationOfSomebodyElseIsRefused) {
  const size_t mark = Lines().size();
  ASSERT_TRUE(party->SendInvite(kThirdId));
  ASSERT_TRUE(Until([&] { return party->IsRequestIdle(); }, 400));
  EXPECT_EQ(LinesSince(mark), std::vector<std::u16string>{u"m1414 "});
  EXPECT_EQ(party->FindParty(1), nullptr);
}

}  // namespace
