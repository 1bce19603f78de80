// The game sound: option percents to engine volumes and to what the mixer
// plays, the switches that mute channels and those that only keep a value,
// the jingles and their stop, the delayed effects, the music slots, and the
// silent game sound without a sound object.
#include "FieldSoundFixture.h"

#include "CActorCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaInfoCl.h"
#include "CPlaySessionCl.h"
#include "GameOptions.h"

#include <Gam_CNGameProperty.h>
#include <layer/clock.h>

#include <cmath>

namespace fieldsoundtest {
namespace {

// An even row, which the fixture marks as looping, so the tone sounds until something stops it and
// a silent mix cannot come from the tone running out.
constexpr int kTone = 40;  // level 800

class GameSound : public FieldSoundFixture {
 protected:
  // The level of the tone played now through PlaySe, after its load.
  int PlayedLevel() {
    // The tone's file is still queued for loading after PlaySe. SoundFrame waits for that load and
    // runs the sound front, so the mix must be read after it. A refused play gives handle 0 and
    // counts as level 0.
    const uint32_t handle = game->PlaySe(kTone);
    if (handle == 0) return 0;
    SoundFrame();
    // One sample of the left channel is enough: the tone is constant, and without a position it
    // comes out there at its full level.
    const int level = Mix().first;
    // The looping tone would otherwise be added to the next measurement.
    sound.m_pSeManager->Stop(handle);
    return level;
  }
};

// Both percents are held to 0..100 before they are multiplied: 150 / 100 is stored as 100 / 100
// and gives 10.0, while -20 / 70 is stored as 0 / 70 and gives 0.0. The stored channel percent
// stays apart from the master, so it survives a master of 0.
TEST_F(GameSound, OptionPercentsBecomeEngineVolumesAndTheMixersGain) {
  WriteTone(kTone);
  // master, channel -> stored master, stored channel, engine volume (percent of 10.0 x percent)
  const struct {
    int32_t master, channel;
    int32_t storedMaster, storedChannel;
    float engine;
  } cases[] = {{100, 100, 100, 100, 10.0f}, {100, 50, 100, 50, 5.0f}, {50, 100, 50, 100, 5.0f},
               {100, 1, 100, 1, 0.1f},      {0, 100, 0, 100, 0.0f},   {100, 0, 100, 0, 0.0f},
               {150, 100, 100, 100, 10.0f}, {100, -5, 100, 0, 0.0f},  {-20, 70, 0, 70, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.master) + " / " + std::to_string(c.channel));
    // The channel goes first, so the engine volume checked below depends on the master's setter
    // applying the channel again.
    game->SetSeVolume(c.channel);
    game->SetMasterVolume(c.master);
    EXPECT_EQ(game->GetMasterVolume(), c.storedMaster);
    EXPECT_EQ(game->GetSeVolume(), c.storedChannel);
    EXPECT_FLOAT_EQ(sound.m_pSeManager->GetTableVolume(0), c.engine);
    const double expected = LevelOf(kTone) * c.engine / 10.0;
    // For 100 / 50 the tone's 800 becomes 400, with 5 allowed either way. The fixed 1 leaves room
    // for rounding where the expected level is near 0 and one percent of it is almost nothing.
    EXPECT_NEAR(PlayedLevel(), expected, expected * 0.01 + 1);
  }
}

// Table 0 carries the effects, tables 1 and 2 the two voice channels. Each engine volume is 10.0 x
// channel x master, so effects at 80 percent under a master of 50 percent give 4.0.
TEST_F(GameSound, TheMasterVolumeReappliesEveryChannel) {
  game->SetBgmVolume(100);
  game->SetSeVolume(80);
  game->SetVoice1Volume(60);
  game->SetVoice2Volume(40);
  game->SetMasterVolume(50);
  EXPECT_FLOAT_EQ(sound.m_pBgmManager->GetMasterVolume(), 5.0f);
  EXPECT_FLOAT_EQ(sound.m_pSeManager->GetTableVolume(0), 4.0f);
  EXPECT_FLOAT_EQ(sound.m_pSeManager->GetTableVolume(1), 3.0f);
  EXPECT_FLOAT_EQ(sound.m_pSeManager->GetTableVolume(2), 2.0f);
  game->SetMasterVolume(0);
  for (int table = 0; table < 3; ++table) EXPECT_EQ(sound.m_pSeManager->GetTableVolume(table), 0.0f);
  EXPECT_EQ(sound.m_pBgmManager->GetMasterVolume(), 0.0f);
}

TEST_F(GameSound, TheGameOptionsReachTheSoundInTheirOrder) {
  qvk::CNGameProperty store;
  RegisterGameOptions(store);
  store.SetInt(kOptEnableSe, 0);
  store.SetInt(kOptVolumeMaster, 80);
  store.SetInt(kOptVolumeSe, 50);
  store.SetInt(kOptEnableVoice, 0);
  store.SetInt(kOptVolumeVoice, 250);
  ApplyGameOptions(context, store);
  EXPECT_FALSE(game->IsSeEnabled());
  EXPECT_TRUE(sound.m_pSeManager->IsTableMuted(0));
  EXPECT_TRUE(sound.m_pSeManager->IsTableMuted(1));
  EXPECT_TRUE(sound.m_pSeManager->IsTableMuted(2));
  // Muting leaves the volume alone: the table is muted, yet it still gets 10.0 x 50% x 80% = 4.0
  // and has the right volume when it is switched on again.
  EXPECT_FLOAT_EQ(sound.m_pSeManager->GetTableVolume(0), 4.0f);
  EXPECT_EQ(game->GetVoice1Volume(), 100);
  // The single voice volume option serves both voice channels. Its 250 is held to 100, and the
  // master of 80 percent makes that 8.0.
  EXPECT_FLOAT_EQ(sound.m_pSeManager->GetTableVolume(2), 8.0f);
  EXPECT_EQ(game->PlaySe(kTone), 0u);
  ApplyGameOptions(nullptr, store);  // nothing without a context
}

TEST_F(GameSound, EffectsSwitchedOffAreMutedAndStopped) {
  WriteTone(kTone);
  game->SetMasterVolume(100);
  const uint32_t handle = game->PlaySe(kTone);
  SoundFrame();
  EXPECT_EQ(Mix().first, LevelOf(kTone));
  game->SetSeEnable(false);
  SoundFrame();
  SoundFrame();
  // The tone loops, so only the switch can have ended it. A mute alone would silence the mix but
  // leave the handle playing.
  EXPECT_FALSE(sound.m_pSeManager->IsPlaying(handle));
  EXPECT_EQ(Mix().first, 0);
  EXPECT_EQ(game->PlaySe(kTone), 0u);
  // A delayed effect is refused when it is queued, not when its delay runs out.
  EXPECT_FALSE(game->QueueSe(kTone, 10));
  game->SetSeEnable(true);
  EXPECT_NE(game->PlaySe(kTone), 0u);
}

TEST_F(GameSound, TheJinglesPlayTheirEffectsAndStopSeEndsEach) {
  game->SetMasterVolume(100);
  const struct {
    // Lambdas without captures convert to plain function pointers, so one loop can call three
    // different methods.
    uint32_t (*play)(CGameSoundCl&);
    int row;
  } jingles[] = {{[](CGameSoundCl& g) { return g.PlayJingleBad(); }, 148},
                 {[](CGameSoundCl& g) { return g.PlaySeKansei(); }, 191},
                 {[](CGameSoundCl& g) { return g.PlayJingleBattle(); }, 151}};
  for (const auto& jingle : jingles) {
    SCOPED_TRACE(jingle.row);
    WriteTone(jingle.row);
    const uint32_t handle = jingle.play(*game);
    ASSERT_NE(handle, 0u);
    SoundFrame();
    // The level identifies the row: 2960 for 148, 3820 for 191 and 3020 for 151.
    EXPECT_EQ(Mix().first, LevelOf(jingle.row));
    game->StopSe(0);  // no handle: the jingle plays on
    SoundFrame();
    EXPECT_TRUE(sound.m_pSeManager->IsPlaying(handle));
    game->StopSe(handle);
    SoundFrame();
    SoundFrame();
    EXPECT_FALSE(sound.m_pSeManager->IsPlaying(handle));
    EXPECT_EQ(Mix().first, 0);
  }
  game->SetSeEnable(false);
  EXPECT_EQ(game->PlayJingleBattle(), 0u);
}

// The own and party voice switches only keep the options' values (the
// voices read them); a new Init turns both on.
TEST_F(GameSound, TheOwnAndPartyVoiceSwitchesKeepTheOptionsAndInitTurnsThemOn) {
  qvk::CNGameProperty store;
  RegisterGameOptions(store);
  const struct {
    int me, party;
  } cases[] = {{0, 1}, {1, 0}, {0, 0}};
  for (const auto& c : cases) {
    store.SetInt(kOptEnableVoiceMe, c.me);
    store.SetInt(kOptEnableVoiceParty, c.party);
    ApplyGameOptions(context, store);
    EXPECT_EQ(game->IsVoiceMeSwitchOn(), c.me != 0);
    EXPECT_EQ(game->IsVoicePartySwitchOn(), c.party != 0);
    EXPECT_FALSE(sound.m_pSeManager->IsTableMuted(1)) << "the voice channels stay as they are";
  }
  // The last case left both switches off, so finding them on afterwards shows that Init set them.
  ASSERT_TRUE(game->Init(&sound, nullptr, true, true, true));
  EXPECT_TRUE(game->IsVoiceMeSwitchOn());
  EXPECT_TRUE(game->IsVoicePartySwitchOn());
}

TEST_F(GameSound, QueuedEffectsPlayOnceTheirDelayHasPassed) {
  WriteTone(kTone);
  game->SetMasterVolume(100);
  ASSERT_TRUE(game->QueueSe(kTone, 100));
  // No file is written for this row; the test looks only at the queue, not at the mix.
  ASSERT_TRUE(game->QueueSe(kTone + 2, 5));
  game->PlayBattleEndJingle();
  ASSERT_EQ(game->GetQueue().size(), 3u);
  EXPECT_EQ(game->GetQueue()[2].dwSoundId, 310u);
  EXPECT_EQ(game->GetQueue()[2].dwDelay, 450u);
  layer::AdvanceTestClock(16);
  game->Update();  // the 5 ms one goes; the others wait
  ASSERT_EQ(game->GetQueue().size(), 2u);
  // Each update takes the elapsed clock time off the waiting entries: 100 - 16 = 84. The next 90
  // ms use that up, while the jingle still has 450 - 106 = 344 ms to wait.
  EXPECT_EQ(game->GetQueue()[0].dwDelay, 84u);
  layer::AdvanceTestClock(90);
  game->Update();
  ASSERT_EQ(game->GetQueue().size(), 1u);
  EXPECT_EQ(game->GetQueue()[0].dwSoundId, 310u);
  EXPECT_EQ(game->GetFrameCount(), 2u);
}

TEST_F(GameSound, AnEffectAtAnActorIsHeardFromItsSideAndFadesWithDistance) {
  constexpr int kLoud = 300;  // level 6000
  WriteTone(kLoud);
  game->SetMasterVolume(100);
  CActorCl* own = MakeOwn(4, 20);
  ASSERT_NE(own, nullptr);
  const qvk::CNVec3 origin(0.0f, 0.0f, 0.0f);
  // The listener is set directly at height 0, without the 60 units that SetListenerPos adds, so
  // the distance is simply the actor's x: 6000 x 100 / 400 = 1500, and at 20,000 it is 6000 x 100
  // / 10,000 = 60.
  sound.m_pSeManager->SetListener(&origin, 0.0f);
  // Actor x -> {left, right}: full on its side within the minimum distance
  // (100), min / distance beyond it, held at min / max (10,000) past the maximum.
  const struct {
    float x;
    int left, right;
  } cases[] = {{400.0f, 0, 1500}, {-400.0f, 1500, 0}, {50.0f, 0, 6000}, {20000.0f, 0, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    own->m_fWorldX = c.x;
    own->m_fWorldY = 0.0f;
    const uint32_t handle = game->PlaySeAtActor(own, kLoud);
    ASSERT_NE(handle, 0u);
    SoundFrame();
    const auto [left, right] = Mix();
    EXPECT_NEAR(left, c.left, 2);
    EXPECT_NEAR(right, c.right, 2);
    sound.m_pSeManager->Stop(handle);
  }
  EXPECT_EQ(game->PlaySeAtActor(nullptr, kLoud), 0u);
}

// ".wma" is cut out wherever it stands, and a name left without an extension gets ".dat": "A.wmaB"
// becomes "AB", then "AB.dat". Another extension is kept, and an empty name stays empty.
TEST_F(GameSound, FieldMusicNamesAreNormalised) {
  const std::pair<const char*, const char*> cases[] = {{"MSC_TOWN.wma", "MSC_TOWN.dat"},
                                                       {"MSC_TOWN", "MSC_TOWN.dat"},
                                                       {"MSC_TOWN.ogg", "MSC_TOWN.ogg"},
                                                       {"A.wmaB", "AB.dat"},
                                                       {"", ""}};
  for (const auto& [name, normal] : cases) EXPECT_EQ(CGameSoundCl::NormaliseMusicName(name), normal) << name;
}

TEST_F(GameSound, AFloorUnderADisasterRequestsTheCrisisMusic) {
  context->m_pMyCharaData->m_pInfo = std::make_unique<CMyCharaInfoCl>();
  context->m_pMyCharaData->m_pInfo->m_FloorDesc.strMusic = "MSC_TOWN.wma";
  context->m_pMyCharaData->m_pInfo->m_FloorDesc.dwMusicVolume = 70;
  context->m_pPlaySession->m_dwFloorId = kFloor;
  game->PlayFieldBgm();
  EXPECT_EQ(game->GetPendingBgm().strName, "MSC_TOWN.dat");
  EXPECT_EQ(game->GetPendingBgm().dwVolume, 70u);
  EXPECT_EQ(game->GetPendingBgm().dwKind, CGameSoundCl::kBgmField);
  // Writing the field directly requests no music, unlike SetDisaster, so PlayFieldBgm has to be
  // called again. The crisis track then takes volume 100 instead of the floor's 70.
  floor->m_dwDisasterId = 3;
  game->PlayFieldBgm();
  EXPECT_EQ(game->GetPendingBgm().strName, "MSC_CRISIS.dat");
  EXPECT_EQ(game->GetPendingBgm().dwVolume, 100u);
}

TEST_F(GameSound, AnUnknownTrackLeavesBothSlotsEmpty) {
  // A request is accepted without checking that the track exists. The update takes it out of the
  // pending slot, and as it cannot be played, the current slot keeps an empty name and handle -1.
  ASSERT_TRUE(game->RequestBgm("MSC_NONE.dat", 100, CGameSoundCl::kBgmField));
  game->Update();
  EXPECT_EQ(game->GetPendingBgm().dwKind, 0u);
  EXPECT_TRUE(game->GetCurrentBgm().strName.empty());
  EXPECT_EQ(game->GetCurrentBgm().nHandle, -1);
  EXPECT_EQ(game->PlayBgmByName("MSC_NONE.dat"), -1);
  game->PlayBattleBgm();
  EXPECT_EQ(game->GetPendingBgm().strName, "MSC_ORVANDE_BATTLE.dat");
  EXPECT_EQ(game->GetPendingBgm().dwKind, CGameSoundCl::kBgmBattle);
  // The battle request above is still pending, as no update has run; switching music off drops it.
  game->SetBgmEnable(false);
  EXPECT_EQ(game->GetPendingBgm().dwKind, 0u);
  EXPECT_EQ(game->PlayBgmByName("MSC_MAIN_TITLE.dat"), -1);
}

// Volumes are still held to their range, so 120 is stored as 100. Calls that would play report
// failure in their own way: 0 for effects, false for the queue and -1 for music, where Update and
// Term must simply get through.
TEST(GameSoundUnbound, WithoutASoundObjectEverySetterOnlyStores) {
  CGameSoundCl game;
  EXPECT_FALSE(game.Init(nullptr, nullptr, true, true, true));
  EXPECT_FALSE(game.IsInitialised());
  game.SetMasterVolume(30);
  game.SetSeVolume(120);
  game.SetSeEnable(false);
  EXPECT_EQ(game.GetMasterVolume(), 30);
  EXPECT_EQ(game.GetSeVolume(), 100);
  EXPECT_EQ(game.GetSeManager(), nullptr);
  EXPECT_EQ(game.PlaySe(1), 0u);
  EXPECT_FALSE(game.QueueSe(1, 10));
  EXPECT_EQ(game.PlayBgmByName("MSC_MAIN_TITLE.dat"), -1);
  EXPECT_EQ(game.PlayNamedSound("nothing"), 0u);
  game.Update();
  game.Term();
}

}  // namespace
}  // namespace fieldsoundtest
