// Values an actor works out from its status record: the record's 114 words
// as the server sends them, the fields that stand for some of them, and what
// a technique costs; and the name given to an actor without one.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CCharaStatus.h"
#include "t_TechRecord.h"

#include <Net_LeBytes.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// A status record of 114 little-endian words, all 0 but the ones given.
class StatusRecord {
 public:
  StatusRecord& Word(size_t n, uint32_t value) {
    qvk::NPutLE32(m_Bytes.data() + 4 * n, value);
    return *this;
  }
  StatusRecord& Float(size_t n, float value) { return Word(n, std::bit_cast<uint32_t>(value)); }
  const uint8_t* Data() const { return m_Bytes.data(); }

 private:
  std::vector<uint8_t> m_Bytes = std::vector<uint8_t>(4 * 114, 0);
};

t_TechRecord Tech(int32_t base, float ratio, bool secondBase) {
  t_TechRecord tech;
  tech.m_dwBaseTpCost = static_cast<uint32_t>(base);
  tech.m_fCostRatio = ratio;
  tech.m_bRatioBase = secondBase;
  return tech;
}

TEST(ActorStatusRecord, TheRecordFillsTheFieldsAndKeepsEveryWord) {
  CCharaStatus status;
  status.m_dwLookId = 7;
  status.m_nSpeed = 12;
  StatusRecord record;
  record.Word(0, 31).Word(2, 450).Word(3, 60).Word(4, 0x21).Word(5, 0x4).Word(42, 500).Word(43, 80);
  record.Word(1, 0xAABBCCDD).Float(44, 12.5f).Word(113, 0x11223344);
  status.SetWords(record.Data());
  EXPECT_EQ(31u, status.m_dwWord0);
  EXPECT_EQ(450, status.m_nGaugeA);
  EXPECT_EQ(500, status.m_nGaugeAMax);
  EXPECT_EQ(60, status.m_nGaugeB);
  EXPECT_EQ(80, status.m_nGaugeBMax);
  EXPECT_EQ(0x21u, status.m_dwFlags);
  EXPECT_EQ(0x4u, status.m_dwFlags2);
  EXPECT_EQ(7u, status.m_dwLookId) << "no word of the record is the look";
  EXPECT_EQ(12, status.m_nSpeed);
  EXPECT_EQ(0xAABBCCDDu, status.GetWord(1));
  EXPECT_EQ(12.5f, status.GetFloatWord(44));
  EXPECT_EQ(0x11223344u, status.GetWord(113));
  EXPECT_EQ(0u, status.GetWord(114)) << "past the record";
  // The fields are the words: a later gauge change is what word 2 reads.
  status.m_nGaugeA = 449;
  status.m_dwFlags = 0x1;
  EXPECT_EQ(449u, status.GetWord(2));
  EXPECT_EQ(0x1u, status.GetWord(4));
}

// trunc((1 + word 81 / 100) x (base + trunc(ratio x (second base ? word 48 : word 44)))).
TEST(ActorTechValue, BaseRatioAndPercentEachCutTowardZero) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const float nan = std::nanf("");
  const struct {
    const char* what;
    float word44, word48, word81;
    t_TechRecord tech;
    int32_t expected;
  } cases[] = {
      {"first base", 40.0f, 90.0f, 50.0f, Tech(10, 0.5f, false), 45},          // 1.5 x (10 + 20)
      {"second base", 40.0f, 90.0f, 50.0f, Tech(10, 0.5f, true), 82},          // 1.5 x (10 + 45) = 82.5
      {"no percent", 40.0f, 90.0f, 0.0f, Tech(10, 0.5f, false), 30},           // 10 + 20
      {"ratio cut", 7.0f, 0.0f, 0.0f, Tech(0, 0.5f, false), 3},                // 3.5
      {"negative ratio", 10.0f, 0.0f, 50.0f, Tech(10, -0.35f, false), 10},     // 1.5 x (10 - 3) = 10.5
      {"negative total", 10.0f, 0.0f, 10.0f, Tech(-20, 0.25f, false), -19},    // 1.1 x (-20 + 2) = -19.8
      {"percent below -100", 10.0f, 0.0f, -200.0f, Tech(10, 0.0f, false), -10}, // -1 x 10
      {"word not a number", nan, 0.0f, 50.0f, Tech(10, 2.0f, false), 15},      // the ratio part counts 0
      {"past the top", 2.0e9f, 0.0f, 0.0f, Tech(kMax, 1.0f, false), kMax},
      {"huge percent", 1.0f, 0.0f, 1.0e30f, Tech(10, 0.0f, false), kMax},
      {"huge percent, negative", 1.0f, 0.0f, 1.0e30f, Tech(-10, 0.0f, false), kMin},
      {"percent not a number", 1.0f, 0.0f, nan, Tech(10, 0.0f, false), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CActorCl actor;
    actor.GetStatus().SetWords(StatusRecord().Float(44, c.word44).Float(48, c.word48).Float(81, c.word81).Data());
    EXPECT_EQ(c.expected, actor.CalcTechValue(c.tech));
  }
}

TEST(ActorListNames, AnActorWithoutANameIsGivenAnEmptyOne) {
  CActorCl named;
  named.SetName(u"アリス");
  const CActorCl* const actors[] = {nullptr, &named};
  for (const CActorCl* actor : actors)
    EXPECT_EQ(u"", CActorListCl::GetEmptyName(actor));
}

}  // namespace
