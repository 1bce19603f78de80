// The own character's voice when a battle ends: the line by its gauge and the
// frame's parity, queued 1,299 ms after the jingle's queueing; a companion
// of its party speaks a line of its own set; nothing for a body without
// voices, for another character or with the voices off.
#include "FieldSoundFixture.h"

#include "Battle/CBtlActorCl.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameSndIdMap.h"
#include "PartyMessages.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPartyManagerCl.h"

#include <string>

namespace fieldsoundtest {
namespace {

class BattleEndVoice : public FieldSoundFixture {
 protected:
  // The own fighter: body and voice type in its kind record.
  void Own(uint32_t body, uint32_t voiceType, int32_t gauge, int32_t max = 300) {
    fighter.m_bOwn = true;
    fighter.m_adwKindRecord[1] = body;
    fighter.m_adwKindRecord[4] = voiceType << 8;
    fighter.SetGaugeMax(max);
    fighter.SetGaugeValue(gauge);
  }
  // The queued voice, or an empty name: the line the name map knows at
  // that table and row.
  std::string Queued() const {
    for (const t_DelayedSe& entry : game->GetQueue()) {
      if (entry.dwTable == 0) continue;
      EXPECT_EQ(entry.dwDelay, 1299u);
      for (const std::string& name : candidates) {
        int table = -1, row = -1;
        if (names.Find(name.c_str(), &table, &row) && uint32_t(table) == entry.dwTable &&
            uint32_t(row) == entry.dwSoundId)
          return name;
      }
      return "?";
    }
    return {};
  }
  // Runs frames until the frame count has the parity.
  void FrameParity(bool odd) {
    while (((game->GetFrameCount() & 1u) != 0) != odd) game->Update();
  }

  CBtlActorCl fighter;
  CGameSndIdMap names;
  std::vector<std::string> candidates;

  void SetUp() override {
    FieldSoundFixture::SetUp();
    names.Build();
    for (const char* body : {"BM", "BW"})
      for (const char* type : {"001_", "002_", "003_"})
        for (int line = 3010; line <= 3060; line += 10) candidates.push_back(body + std::string(type) + std::to_string(line));
    for (const char* line : {"4_0050", "4_0060", "4_0070", "3_0090", "4_0080", "4_0090", "6_0060", "6_0070", "6_0080",
                             "6_0090", "6_0100", "6_0110"})
      candidates.push_back(std::string("BC00") + line);
  }
};

TEST_F(BattleEndVoice, TheLineFollowsTheGaugeAndTheFrameParity) {
  const struct {
    uint32_t body, voiceType;
    int32_t gauge;
    bool odd;
    const char* line;
  } cases[] = {
      {2, 1, 150, true, "BW002_3030"},  {2, 1, 150, false, "BW002_3040"}, {1, 0, 101, true, "BM001_3010"},
      {1, 0, 102, false, "BM001_3040"}, {1, 2, 200, true, "BM003_3030"},  {1, 2, 201, false, "BM003_3060"},
      {2, 0, 0, true, "BW001_3010"},    {2, 0, 300, false, "BW001_3060"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Own(c.body, c.voiceType, c.gauge);
    FrameParity(c.odd);
    game->PlayBattleEndVoice(fighter);
    EXPECT_EQ(Queued(), c.line);
    game->Term();
    ASSERT_TRUE(game->Init(&sound, nullptr, true, true, true));
  }
}

TEST_F(BattleEndVoice, NoVoiceForAnotherBodyAnotherCharacterOrVoicesOff) {
  Own(3, 0, 100);
  game->PlayBattleEndVoice(fighter);
  EXPECT_EQ(Queued(), "") << "a body without voices";
  Own(1, 0, 100);
  fighter.m_bOwn = false;
  game->PlayBattleEndVoice(fighter);
  EXPECT_EQ(Queued(), "") << "not the own character";
  fighter.m_bOwn = true;
  game->SetVoice1Enable(false);
  game->PlayBattleEndVoice(fighter);
  EXPECT_EQ(Queued(), "") << "voices off";
  game->SetVoice1Enable(true);
  game->SetVoiceMeEnable(false);
  game->PlayBattleEndVoice(fighter);
  EXPECT_NE(Queued(), "") << "the own voice switch is not asked";
}

// A companion (type 5002) standing in the field in the own party speaks a
// line of its column instead.
TEST_F(BattleEndVoice, APartyCompanionSpeaksInstead) {
  constexpr uint32_t kParty = 12;
  constexpr uint64_t kCompanion = 0xC0000000000005ull;
  Own(1, 0, 100);
  ASSERT_NE(MakeOwn(4, 20), nullptr);
  fighter.m_qwUid = kOwnUid;
  fighter.m_dwPartyId = kParty;
  zorvtest::PartyStateMessage m(kParty, 2, kOwnUid, u"一行");
  m.Member(kOwnUid, u"旅人", 0, 0).Member(kCompanion, u"連れ", 0, 0);
  const std::vector<uint8_t> bytes = m.Bytes();
  ASSERT_NE(context->m_pParty, nullptr);
  context->m_pParty->OnPartyData(bytes.data(), bytes.size());
  auto* companion = new CActorCl;
  companion->m_qwUid = kCompanion;
  companion->m_adwCharaKind[2] = 5002;
  ASSERT_TRUE(manager->Add(companion));
  ASSERT_NE(context->m_pParty->FindParty(kParty), nullptr);
  ASSERT_EQ(context->m_pParty->FindParty(kParty)->m_Members.size(), 2u);
  ASSERT_EQ(context->m_pActorManager->Find(kCompanion), companion);
  game->PlayBattleEndVoice(fighter);
  const std::string line = Queued();
  ASSERT_EQ(line.size(), 10u) << line;
  EXPECT_EQ(line.substr(0, 5), "BC006") << "the second column's lines: " << line;
}

}  // namespace
}  // namespace fieldsoundtest
