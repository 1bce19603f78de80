// What the server says of the own character, taken by the running game's
// play hooks: the carry link (233) gives the pair its pose, the carrier
// sitting (14) and the carried one on it (15) at its point, facing its way,
// whichever of the two the own character is, until a release; the own status
// record (record 106 of message 178) gives the own actor its 114 words, so
// its gauges follow and its techniques cost what the record's values say,
// while another character's record changes nothing.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CCarryRequestCl.h"
#include "CGameContextCl.h"
#include "OwnInputFixture.h"
#include "RecvOwnCharaData.h"
#include "t_TechRecord.h"

#include <Net_LeBytes.h>

#include <bit>
#include <vector>

namespace {

using owninput::OwnInputFixture;

constexpr uint64_t kOther = 0x300;
constexpr int32_t kSitting = 14, kSittingOn = 15;

class OwnServerRecords : public OwnInputFixture {
 protected:
  void SetUp() override {
    OwnInputFixture::SetUp();
    UseGamePlayHooks();
    other = MakeActor(kOther, 1, POINT{20, 30}, false, u"ボブ");
    ASSERT_NE(other, nullptr);
  }
  // Message 233 laid out by hand: floor, carrier, carried, link value,
  // release byte, keep byte, cell, the two names.
  void Link(uint64_t carrier, uint64_t carried, bool release) {
    std::vector<uint8_t> m(170, 0);
    qvk::NPutLE16(&m[1], 233);
    qvk::NPutLE16(&m[3], 170);
    qvk::NPutLE32(&m[12], kFloor);
    qvk::NPutLE64(&m[16], carrier);
    qvk::NPutLE64(&m[24], carried);
    qvk::NPutLE32(&m[32], 5);
    m[36] = release ? 1 : 0;
    m[37] = 1;  // a released one stays where it is
    game->m_pCarryRequest->OnLink(m.data(), m.size());
  }
  // Message 178 about a character with one record 106 (115 words with its
  // head) and the run's end: HP 77 of 120, TP 5 of 50, the cost bases 40 and
  // 90 and the cost percent 50.
  static std::vector<uint8_t> StatusMessage(uint64_t id) {
    constexpr size_t kSize = 40 + 460 + 4;
    std::vector<uint8_t> m(kSize, 0);
    qvk::NPutLE16(&m[1], 178);
    qvk::NPutLE16(&m[3], static_cast<uint16_t>(kSize));
    qvk::NPutLE32(&m[12], static_cast<uint32_t>(kSize));
    qvk::NPutLE32(&m[16], kFloor);
    qvk::NPutLE64(&m[28], id);
    qvk::NPutLE16(&m[40], 106);
    qvk::NPutLE16(&m[42], 115);
    const auto word = [&](size_t n, uint32_t value) { qvk::NPutLE32(&m[44 + 4 * n], value); };
    word(0, 30);
    word(2, 77);
    word(3, 5);
    word(42, 120);
    word(43, 50);
    word(44, std::bit_cast<uint32_t>(40.0f));
    word(48, std::bit_cast<uint32_t>(90.0f));
    word(81, std::bit_cast<uint32_t>(50.0f));
    return m;
  }
  static t_TechRecord Tech(bool secondBase) {
    t_TechRecord tech;
    tech.m_dwBaseTpCost = 10;
    tech.m_fCostRatio = 0.5f;
    tech.m_bRatioBase = secondBase;
    return tech;
  }

  CActorCl* other = nullptr;
};

TEST_F(OwnServerRecords, TheLinkSitsTheCarriedOneOnTheCarrier) {
  for (bool ownCarried : {true, false}) {
    SCOPED_TRACE(ownCarried ? "the own character is carried" : "the own character carries");
    CActorCl* carrier = ownCarried ? other : own;
    CActorCl* carried = ownCarried ? own : other;
    carrier->SetDir(5, true);
    carried->SetDir(1, true);
    const qvk::CNVec2 carrierAt = carrier->GetWorldPos();
    ASSERT_NE(carrierAt.x, carried->GetWorldPos().x);
    Link(carrier->m_qwUid, carried->m_qwUid, false);
    EXPECT_EQ(kSitting, carrier->m_nMotion);
    EXPECT_EQ(kSittingOn, carried->m_nMotion);
    EXPECT_EQ(carrierAt.x, carried->GetWorldPos().x);
    EXPECT_EQ(carrierAt.y, carried->GetWorldPos().y);
    EXPECT_EQ(5, carried->GetDir());
    Link(carrier->m_qwUid, carried->m_qwUid, true);
    EXPECT_NE(kSitting, carrier->m_nMotion) << "released";
    EXPECT_NE(kSittingOn, carried->m_nMotion);
    carried->SetWorldPosSnap(ownCarried ? qvk::CNVec2{300.0f, 400.0f} : qvk::CNVec2{700.0f, 500.0f});
  }
}

TEST_F(OwnServerRecords, TheOwnRecordGivesTheOwnActorItsValues) {
  const auto mine = StatusMessage(kOwn);
  RecvOwnCharaData(mine.data(), mine.size());
  const CCharaStatus& status = own->GetStatus();
  EXPECT_EQ(30u, status.m_dwWord0);
  EXPECT_EQ(77, status.m_nGaugeA);
  EXPECT_EQ(120, status.m_nGaugeAMax);
  EXPECT_EQ(5, status.m_nGaugeB);
  EXPECT_EQ(50, status.m_nGaugeBMax);
  EXPECT_EQ(45, own->CalcTechValue(Tech(false))) << "1.5 x (10 + 0.5 x 40)";
  EXPECT_EQ(82, own->CalcTechValue(Tech(true))) << "1.5 x (10 + 0.5 x 90), cut";

  const int32_t otherHp = other->GetStatus().m_nGaugeA;
  const auto theirs = StatusMessage(kOther);
  RecvOwnCharaData(theirs.data(), theirs.size());
  EXPECT_EQ(otherHp, other->GetStatus().m_nGaugeA) << "only the own record is taken";
  EXPECT_EQ(10, other->CalcTechValue(Tech(false)));
}

}  // namespace
