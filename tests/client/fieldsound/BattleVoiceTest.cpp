// The characters' battle voices: the line each voice picks from a speaker's
// voice set (a body and voice type, or a companion's column), who may
// speak, which voice may cut the one playing, and the character state
// message's voices reaching the game sound. Every line of voice table 1
// plays the same looping tone; the line asked for is read back from the
// play slot's table row.
#include "FieldSoundFixture.h"

#include "Battle/CBtlActorCl.h"
#include "CActorCl.h"
#include "CCharaStateHooks.h"
#include "CPlayStateHooksCl.h"
#include "SndTables.h"

#include <layer/clock.h>

#include <functional>
#include <set>
#include <string>

namespace fieldsoundtest {
namespace {

constexpr int kVoiceRows = 965;
constexpr int kTone = 40;  // a looping row

using Lines = std::set<std::string>;

class BattleVoice : public FieldSoundFixture {
 protected:
  void SetUp() override {
    FieldSoundFixture::SetUp();
    if (HasFatalFailure()) return;
    WriteTone(kTone);
    voiceRecords.assign(kVoiceRows, records[kTone]);
    sound.m_pSeManager->LoadTable(1, kVoiceRows, voiceRecords.data(), "se");
    Speaker(fighter, 1, 0);
    fighter.m_bOwn = true;
    fighter.m_dwKind = 1;
  }
  // Body and voice type of the kind record; a type id of a companion.
  static void Speaker(CBtlActorCl& actor, uint32_t body, uint32_t voiceType, uint32_t typeId = 0) {
    actor.m_adwKindRecord[1] = body;
    actor.m_adwKindRecord[2] = typeId;
    actor.m_adwKindRecord[4] = voiceType << 8;
  }
  // The line the play slot of the handle holds, without ".dat"; empty for
  // no play.
  std::string Line(uint32_t handle) const {
    const qvk::CNSeInfo2* slot = sound.m_pSeManager->FindSlotOf(handle);
    if (slot == nullptr) return {};
    EXPECT_EQ(slot->m_dwTable, 1u);
    const std::string file = GetSeTable(static_cast<int>(slot->m_dwTable))[slot->m_nIndex].m_szFile;
    return file.substr(0, file.size() - 4);
  }
  // The lines a voice picks over many tries, the speaker's voice cleared
  // between them.
  Lines Picked(const std::function<uint32_t()>& voice, int tries = 200) {
    Lines out;
    for (int i = 0; i < tries; ++i) {
      const uint32_t handle = voice();
      if (handle != 0) out.insert(Line(handle));
      sound.m_pSeManager->Stop(handle);
      // A stopped play keeps its slot until its load has ended.
      if (i % 32 == 31) SoundFrame();
      fighter.SetVoiceState(0, 0);
    }
    return out;
  }
  // A stop request silences a sound for one update and ends it in the next.
  void Settle() {
    SoundFrame();
    SoundFrame();
  }
  static Lines Range(const std::string& prefix, int first, int last) {
    Lines out;
    for (int line = first; line <= last; line += 10) out.insert(prefix + std::to_string(line));
    return out;
  }

  std::vector<qvk::NSeTblRec> voiceRecords;
  CBtlActorCl fighter;
};

TEST_F(BattleVoice, EachVoicePicksItsLinesFromTheSpeakersSet) {
  CBtlActorCl* f = &fighter;
  const struct {
    const char* what;
    uint32_t body, voiceType, typeId;
    std::function<uint32_t(CGameSoundCl&)> voice;
    Lines lines;
  } cases[] = {
      {"damage", 1, 0, 0, [f](CGameSoundCl& g) { return g.PlayDamageVoice(f); }, Range("BM001_", 4010, 4030)},
      {"damage of companion 5001", 1, 0, 5001, [f](CGameSoundCl& g) { return g.PlayDamageVoice(f); },
       {"BC003_0120", "BC003_0130", "BC004_0100"}},
      {"action part", 2, 1, 0, [f](CGameSoundCl& g) { return g.PlayActionPartVoice(f); }, {"BW002_4040"}},
      {"action part of companion 5002", 1, 0, 5002, [f](CGameSoundCl& g) { return g.PlayActionPartVoice(f); },
       {"BC006_0120"}},
      {"attack type 0", 1, 2, 0, [f](CGameSoundCl& g) { return g.PlayAttackVoice(f, 0); }, Range("BM003_", 4060, 4090)},
      {"attack type 2", 1, 2, 0, [f](CGameSoundCl& g) { return g.PlayAttackVoice(f, 2); }, Range("BM003_", 4100, 4130)},
      {"attack type -1", 2, 0, 0, [f](CGameSoundCl& g) { return g.PlayAttackVoice(f, -1); },
       Range("BW001_", 4140, 4160)},
      {"number 4100", 1, 0, 0, [f](CGameSoundCl& g) { return g.PlayVoiceById(f, 4100); }, {"BM001_4100"}},
      {"number 4170, varied", 1, 0, 0, [f](CGameSoundCl& g) { return g.PlayVoiceById(f, 4170); },
       {"BM001_4170", "BM001_4180", "BM001_4200"}},
      {"number 0", 1, 0, 0, [f](CGameSoundCl& g) { return g.PlayVoiceById(f, 0); }, {}},
      {"a number of companion 5000", 1, 0, 5000, [f](CGameSoundCl& g) { return g.PlayVoiceById(f, 4100); },
       {"BC004_0010", "BC004_0020", "BC004_0030", "BC004_0040", "BC003_0050"}},
      {"event", 2, 2, 0, [f](CGameSoundCl& g) { return g.PlayEventVoice(f, nullptr); }, {"BW003_4050"}},
      {"event of companion 5002", 1, 0, 5002, [f](CGameSoundCl& g) { return g.PlayEventVoice(f, nullptr); },
       {"BC006_0130"}},
      {"a body without voices", 3, 0, 0, [f](CGameSoundCl& g) { return g.PlayDamageVoice(f); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Speaker(fighter, c.body, c.voiceType, c.typeId);
    EXPECT_EQ(Picked([&] { return c.voice(*game); }), c.lines);
  }
}

// A party NPC that is not the own character attacks with any of the eleven
// lines, whatever the attack type.
TEST_F(BattleVoice, APartyNpcAttacksWithAnyOfItsLines) {
  fighter.m_bOwn = false;
  fighter.m_dwKind = 2;
  fighter.m_dwPartyId = 4;
  EXPECT_EQ(Picked([&] { return game->PlayAttackVoice(&fighter, 0); }, 400), Range("BM001_", 4060, 4160));
}

TEST_F(BattleVoice, OnlyTheOwnCharacterPartyNpcsAndPlayersSpeakUnderTheirSwitches) {
  const struct {
    const char* what;
    bool own;
    uint32_t kind, party;
    bool me, partyVoices;
    bool speaks;
  } cases[] = {
      {"own", true, 1, 0, true, false, true},
      {"own, own voice off", true, 1, 0, false, true, false},
      {"another player", false, 1, 0, false, true, true},
      {"another player, party voices off", false, 1, 0, true, false, false},
      {"a party NPC", false, 2, 9, false, true, true},
      {"an NPC outside a party", false, 2, 0, true, true, false},
      {"a monster", false, 3, 0, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fighter.m_bOwn = c.own;
    fighter.m_dwKind = c.kind;
    fighter.m_dwPartyId = c.party;
    game->SetVoiceMeEnable(c.me);
    game->SetVoicePartyEnable(c.partyVoices);
    EXPECT_EQ(Picked([&] { return game->PlayEventVoice(&fighter, nullptr); }, 1).empty(), !c.speaks);
  }
  game->SetVoiceMeEnable(true);
  game->SetVoice1Enable(false);
  fighter.m_bOwn = true;
  EXPECT_EQ(game->PlayEventVoice(&fighter, nullptr), 0u) << "voice channel 1 off";
}

TEST_F(BattleVoice, ADamageVoiceCutsOnlyAnOldDamageVoiceAndAnActionVoiceCutsADamageVoice) {
  const uint32_t first = game->PlayDamageVoice(&fighter);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(fighter.m_nVoiceKind, 1);
  EXPECT_EQ(fighter.m_dwVoiceHandle, first);
  layer::AdvanceTestClock(150);
  EXPECT_EQ(game->PlayDamageVoice(&fighter), 0u) << "150 ms after the last damage voice";
  EXPECT_EQ(fighter.m_dwVoiceHandle, first);
  layer::AdvanceTestClock(50);
  const uint32_t second = game->PlayDamageVoice(&fighter);
  EXPECT_NE(second, 0u) << "200 ms after it";
  EXPECT_EQ(fighter.m_dwVoiceHandle, second);
  Settle();
  EXPECT_FALSE(sound.m_pSeManager->IsPlaying(first)) << "the old damage voice is stopped";

  const uint32_t part = game->PlayActionPartVoice(&fighter);
  EXPECT_NE(part, 0u);
  EXPECT_EQ(fighter.m_nVoiceKind, 2);
  Settle();
  EXPECT_FALSE(sound.m_pSeManager->IsPlaying(second)) << "the action voice cut the damage voice";
  layer::AdvanceTestClock(1000);
  EXPECT_EQ(game->PlayDamageVoice(&fighter), 0u) << "a damage voice never cuts another kind";

  const uint32_t attack = game->PlayAttackVoice(&fighter, 0);
  ASSERT_NE(attack, 0u);
  EXPECT_EQ(fighter.m_nVoiceKind, 3);
  EXPECT_EQ(game->PlayDamageVoice(&fighter), 0u) << "an attack voice still plays";
  game->StopSe(attack);
  Settle();
  EXPECT_NE(game->PlayDamageVoice(&fighter), 0u) << "the attack voice has ended";
}

// The character state message's voices (records 116, 119 and 128) through
// the client's hooks: the battle actor's voice, or the field actor's event
// voice at its place.
TEST_F(BattleVoice, TheStateMessagesVoicesReachTheGameSound) {
  CPlayStateHooksCl hooks;
  hooks.PlayDamageVoice(t_CharaRef{&fighter, nullptr});
  EXPECT_EQ(Range("BM001_", 4010, 4030).count(Line(fighter.m_dwVoiceHandle)), 1u) << Line(fighter.m_dwVoiceHandle);
  fighter.SetVoiceState(0, 0);
  hooks.PlayBattleVoice(&fighter, 4110);
  EXPECT_EQ(Line(fighter.m_dwVoiceHandle), "BM001_4110");
  hooks.PlayEventVoice(t_CharaRef{&fighter, nullptr});
  EXPECT_EQ(Line(fighter.m_dwVoiceHandle), "BM001_4050");
  EXPECT_EQ(fighter.m_nVoiceKind, 5);

  CActorCl walker;
  walker.m_byOwn = 1;
  walker.m_dwKind = 1;
  walker.m_adwCharaKind[1] = 2;
  walker.m_fWorldX = 300.0f;
  const uint32_t before = game->PlaySe(kTone);
  hooks.PlayEventVoice(t_CharaRef{nullptr, &walker});
  EXPECT_EQ(Line(before + 1), "BW001_4050") << "the field actor's own set";
  const qvk::CNSeInfo2* slot = sound.m_pSeManager->FindSlotOf(before + 1);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->m_vPos.x, 300.0f) << "at the field actor";
}

}  // namespace
}  // namespace fieldsoundtest
