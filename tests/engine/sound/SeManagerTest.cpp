// The sound-effect manager with the game sound front on the headless host.
#include "Dx8_CNSeManager2.h"

#include "AssertRecorder.h"
#include "ScratchFolder.h"
#include "ScratchLog.h"
#include "SePackWriter.h"
#include "SoundTestRig.h"
#include "WaveWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using qvk::NSeTblRec;

namespace {

// A record of a loose file or a pack member.
NSeTblRec Record(const char* file, uint32_t priority = 3, uint32_t flags = 0, const char* pack = "",
                 uint32_t mode = 0) {
  // The record starts zeroed and strncpy gets one byte less than the array, so a name that is too
  // long is cut but still ends in NUL.
  NSeTblRec r{};
  std::strncpy(r.m_szFileName, file, sizeof(r.m_szFileName) - 1);
  std::strncpy(r.m_szPackName, pack, sizeof(r.m_szPackName) - 1);
  r.m_dwMode = mode;
  r.m_dwPlayFlags = flags;
  r.m_fMinDistance = 1.0f;
  r.m_fMaxDistance = 100.0f;
  r.m_fNearDistance = 0.5f;
  r.m_fVolume = 10.0f;
  r.m_dwPriority = priority;
  return r;
}

// Every frame holds the same value, so a pulled sample shows the gain and the number of sounding
// copies whatever the playing position.
std::string Level(int16_t value, int frames, uint32_t rate = 44100) {
  return zorvtest::BuildWave({1, rate, 16}, zorvtest::Pcm16Bytes(std::vector<int16_t>(frames, value)));
}

// The scale runs from 0 to 10: hundredths of a decibel are 2000 x log10(volume / 10). For 5 that
// is 2000 x -0.30103 = -602.06, stored as -602. Volumes of zero or less give the floor of -10000,
// and those above 10 give 0, never a gain.
TEST(SeVolume, AttenuationIsTwoThousandLogTen) {
  const struct {
    float volume;
    int32_t hundredths;
  } cases[] = {{5.0f, -602},    {0.5f, -2602}, {10.0f, 0},   {0.0f, -10000},
               {-1.0f, -10000}, {20.0f, 0},    {1.0f, -2000}};
  for (const auto& c : cases) EXPECT_EQ(qvk::NSeVolumeToAttenuation(c.volume), c.hundredths) << c.volume;
}

class SeManagerTest : public ::testing::Test {
 protected:
  SeManagerTest() : m_rig(m_folder) {}
  // LoadTable receives a bare pointer, so the records are first moved into the fixture, where
  // their address holds after this call returns. Loading the same table number again replaces
  // them.
  void Load(std::vector<NSeTblRec> records, uint32_t table = 0) {
    m_tables[table] = std::move(records);
    m_rig.Se().LoadTable(table, static_cast<int>(m_tables[table].size()), m_tables[table].data(), "se");
  }
  // Declared before m_rig, which is constructed from it.
  ScratchFolder m_folder;
  SoundTestRig m_rig;
  std::map<uint32_t, std::vector<NSeTblRec>> m_tables;
};

TEST_F(SeManagerTest, LooseFileLoadsThroughTheFileSystemAndSounds) {
  m_folder.Write("se/hit.wav", Level(12000, 20000));
  Load({Record("hit.wav")});
  const uint32_t handle = m_rig.Se().Play(0, 0, nullptr, 10.0f, 0);
  ASSERT_NE(handle, 0u);
  EXPECT_TRUE(m_rig.Se().IsPlaying(handle));  // waiting for its data counts as playing
  // Play only queues the load; the data arrives and the sound starts in the next Frame.
  EXPECT_EQ(m_rig.Left(10).back(), 0);
  m_rig.Frame();
  EXPECT_EQ(m_rig.Left(10).back(), 12000);
  EXPECT_TRUE(m_rig.Se().IsPlaying(handle));
  // Table volume 5: 5 x 10 x 10 x 0.01 = 5, -602 hundredths of a decibel.
  m_rig.Se().SetTableVolume(0, 5.0f);
  ASSERT_EQ(m_rig.Se().SetVolume(handle, 10.0f), qvk::NSE_OK);
  // 12000 x 0.500035 is 6000.42; the tolerance of 2 leaves room for rounding in the mixer.
  EXPECT_NEAR(m_rig.Left(10).back(), 12000 * 0.500035, 2);  // 10^(-602/2000)
}

TEST_F(SeManagerTest, FinishedCopyIsReusedWithoutALoad) {
  m_folder.Write("se/tick.wav", Level(5000, 100));
  Load({Record("tick.wav")});
  const uint32_t first = m_rig.Se().Play(0, 0, nullptr, 10.0f, 0);
  // The first copy is still waiting for its data, so it cannot be reused and the second play takes
  // another slot.
  const uint32_t second = m_rig.Se().Play(0, 0, nullptr, 10.0f, 0);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, first);
  EXPECT_NE(m_rig.Se().FindSlotOf(first), m_rig.Se().FindSlotOf(second));
  m_rig.Frame();
  EXPECT_EQ(m_rig.Left(1).back(), 10000);  // two copies summed
  // 44100 x 15 / 100 = 6615 frames. The 100 frames of sound end far sooner, but the copies count
  // as finished only when their buffers do.
  m_rig.Left(44100 * 15 / 100);            // the 150 ms buffers run out
  const qvk::CNSeInfo2* slot = m_rig.Se().FindSlotOf(first);
  // The index is copied because slot points at the live record, which the next play changes.
  const int buffer = slot->m_nBuffer;
  const uint32_t again = m_rig.Se().Play(0, 0, nullptr, 10.0f, 0);
  // The new handle leads to the same slot and buffer as the first play, which is why neither a
  // load nor a Frame is needed before it sounds.
  EXPECT_EQ(m_rig.Se().FindSlotOf(again), slot);
  EXPECT_EQ(slot->m_nBuffer, buffer);
  EXPECT_EQ(m_rig.FileSys().GetRequestNum(), 0u);  // no load queued
  EXPECT_EQ(m_rig.Left(1).back(), 5000);           // and it sounds at once
}

TEST_F(SeManagerTest, CachedImageServesANewSlotWithoutALoad) {
  m_folder.Write("se/long.wav", Level(3000, 50000));
  // Looping keeps the first copy busy, so the second play cannot simply restart it.
  Load({Record("long.wav", 3, DSBPLAY_LOOPING)});
  ASSERT_NE(m_rig.Se().Play(0, 0, nullptr, 10.0f, 0), 0u);
  m_rig.Frame();
  EXPECT_EQ(m_rig.Se().GetCache().GetCount(), 1);
  // The first copy still sounds: the second gets a slot of its own, built from the cache.
  const uint32_t second = m_rig.Se().Play(0, 0, nullptr, 10.0f, 0);
  EXPECT_EQ(m_rig.FileSys().GetRequestNum(), 0u);
  // The data flag is set already, from the cache, but the start is still pending: the copy becomes
  // audible in the next Frame.
  EXPECT_EQ(m_rig.Se().FindSlotOf(second)->m_dwState,
            qvk::NSE_STATE_START | qvk::NSE_STATE_WAIT | qvk::NSE_STATE_DATA);
  m_rig.Frame();
  // Both copies at 3000 are summed.
  EXPECT_EQ(m_rig.Left(1).back(), 6000);
}

TEST_F(SeManagerTest, StealingTakesTheOldestOfLowerOrEqualPriority) {
  m_folder.Write("se/loop.wav", Level(100, 8000));
  Load({Record("loop.wav", 5, DSBPLAY_LOOPING), Record("loop.wav", 4, DSBPLAY_LOOPING),
        Record("loop.wav", 9, DSBPLAY_LOOPING)});
  std::vector<uint32_t> handles;
  // Fills all 64 slots with looping sounds, so none frees itself and a further play has to steal.
  for (int i = 0; i < 64; ++i) {
    handles.push_back(m_rig.Se().Play(0, i == 10 ? 1 : 2, nullptr, 10.0f, 0));
    ASSERT_NE(handles.back(), 0u);
    m_rig.Frame();  // each frame ages the earlier ones
  }
  // All 64 sound at priority 9 but slot 10 (priority 4): a priority-5 play can only take that one.
  const uint32_t stolen = m_rig.Se().Play(0, 0, nullptr, 10.0f, 0);
  ASSERT_NE(stolen, 0u);
  // The robbed handle goes dead at once, so its owner cannot control the sound that took over the
  // slot.
  EXPECT_EQ(m_rig.Se().FindSlotOf(handles[10]), nullptr);
  EXPECT_FALSE(m_rig.Se().IsPlaying(handles[10]));
  // Now every slot has a higher priority than 5 (or is too young).
  EXPECT_EQ(m_rig.Se().Play(0, 0, nullptr, 10.0f, 0), 0u);
  // A priority offset lowers a play's priority: 9 - 5 = 4.
  EXPECT_EQ(m_rig.Se().Play(0, 2, nullptr, 10.0f, 5), 0u);
  // At equal priority the oldest goes: the first play.
  m_rig.Frame();
  // The preceding Frame matters: sounds that started since the last Frame are too young to be
  // taken.
  ASSERT_NE(m_rig.Se().Play(0, 2, nullptr, 10.0f, 0), 0u);
  EXPECT_EQ(m_rig.Se().FindSlotOf(handles[0]), nullptr);
  // The second play has the same priority but is one frame younger, so it keeps its slot.
  EXPECT_NE(m_rig.Se().FindSlotOf(handles[1]), nullptr);
}

TEST_F(SeManagerTest, PackMembersLoadAsRangesOfThePack) {
  // The members have different levels, so hearing -4000 proves that the range of b.wav was read
  // and not the start of the pack.
  m_folder.Write("se/voice.pkd",
                 zorvtest::BuildSePack({{"a.wav", Level(7000, 10000)}, {"b.wav", Level(-4000, 10000)}}));
  // The key has to be set before the table is loaded, because loading opens the packs that the
  // records name.
  m_rig.Se().SetPackKey("brim tav");
  Load({Record("b.wav", 3, 0, "voice.pkd"), Record("B.wav", 3, 0, "voice.pkd")});
  // The pack is open before any play. Its name is the table's folder, a backslash and the record's
  // pack name: "se" and "voice.pkd".
  ASSERT_NE(m_rig.Se().GetPacks().FindPack("se\\voice.pkd"), nullptr);
  ASSERT_NE(m_rig.Se().Play(0, 0, nullptr, 10.0f, 0), 0u);
  m_rig.Frame();
  EXPECT_EQ(m_rig.Left(1).back(), -4000);
  // A member name that differs in case is not found: nothing plays.
  testsupport::ExpectAssert("Dx8_CNSeManager2.cpp: 0");
  const uint32_t missing = m_rig.Se().Play(0, 1, nullptr, 10.0f, 0);
  // The value of the handle is left open; what counts is that nothing plays under it.
  EXPECT_FALSE(m_rig.Se().IsPlaying(missing));
}

TEST_F(SeManagerTest, DamagedOrMissingFilesFreeTheirSlots) {
  ScratchLog log(m_folder);
  std::string bad = Level(1000, 100);
  // In a RIFF/WAVE header the channel count is the 16-bit field at byte 22, so clearing its low
  // byte turns 1 into 0.
  bad[22] = 0;  // zero channels
  m_folder.Write("se/bad.wav", bad);
  Load({Record("bad.wav"), Record("missing.wav")});
  testsupport::ExpectAssert("Dx8_CNSeManager2.cpp: 0");
  const uint32_t damaged = m_rig.Se().Play(0, 0, nullptr, 10.0f, 0);
  const uint32_t missing = m_rig.Se().Play(0, 1, nullptr, 10.0f, 0);
  // Both plays return a handle although both files fail: the failure shows only when the load is
  // handled in Frame, so a nonzero handle is no proof that a sound will be heard.
  ASSERT_NE(damaged, 0u);
  ASSERT_NE(missing, 0u);
  m_rig.Frame();
  EXPECT_FALSE(m_rig.Se().IsPlaying(damaged));
  EXPECT_EQ(m_rig.Se().FindSlotOf(damaged), nullptr);
  EXPECT_EQ(m_rig.Se().FindSlotOf(missing), nullptr);
  EXPECT_NE(log.Text().find("refused"), std::string::npos);
  // Every DirectSound record is free again.
  EXPECT_EQ(m_rig.Base().FindFreeBuffer(), 0);
}

TEST_F(SeManagerTest, RequestStopSilencesForAFrameThenStops) {
  m_folder.Write("se/loop.wav", Level(8000, 8000));
  Load({Record("loop.wav", 3, DSBPLAY_LOOPING)});
  const uint32_t handle = m_rig.Se().Play(0, 0, nullptr, 10.0f, 0);
  m_rig.Frame();
  // A requested stop takes two frames: the first turns the sound silent and the second frees the
  // slot.
  ASSERT_EQ(m_rig.Se().RequestStop(handle), qvk::NSE_OK);
  EXPECT_EQ(m_rig.Se().RequestStop(handle), qvk::NSE_OK);  // queues nothing more
  // The handle refuses changes from the moment of the request, although the sound is still heard
  // at full level until the next Frame.
  EXPECT_EQ(m_rig.Se().SetVolume(handle, 5.0f), qvk::NSE_BAD_HANDLE);
  EXPECT_EQ(m_rig.Left(1).back(), 8000);
  m_rig.Frame();
  EXPECT_EQ(m_rig.Left(1).back(), 0);  // silent, still in its slot
  EXPECT_NE(m_rig.Se().FindSlotOf(handle), nullptr);
  m_rig.Frame();
  EXPECT_EQ(m_rig.Se().FindSlotOf(handle), nullptr);
  EXPECT_FALSE(m_rig.Se().IsPlaying(handle));
  EXPECT_EQ(m_rig.Se().Stop(handle), qvk::NSE_BAD_HANDLE);
}

TEST_F(SeManagerTest, StopAndPositionResults) {
  m_folder.Write("se/mono.wav", Level(8000, 8000));
  Load({Record("mono.wav", 3, 0, "", qvk::NSE_MODE_3D),
        Record("mono.wav", 3, DSBPLAY_LOOPING, "", qvk::NSE_MODE_3D)});
  // 5 units from the origin (3, 4, 5), well outside the near distance of 0.5 that Record sets, so
  // the sound is played as 3D.
  const qvk::CNVec3 at(3, 0, 4);
  const uint32_t once = m_rig.Se().Play(0, 0, &at, 10.0f, 0);
  const uint32_t looping = m_rig.Se().Play(0, 1, &at, 10.0f, 0);
  m_rig.Frame();
  // Only a looping 3D sound can be moved; one that plays once keeps the place it was started at.
  EXPECT_EQ(m_rig.Se().SetPosition(once, at), qvk::NSE_NOT_LOOPING_3D);
  EXPECT_EQ(m_rig.Se().SetPosition(looping, qvk::CNVec3(1, 0, 0)), qvk::NSE_OK);
  // Unlike RequestStop, Stop works at once: the handle is dead with no Frame in between.
  EXPECT_EQ(m_rig.Se().Stop(looping), qvk::NSE_OK);
  EXPECT_FALSE(m_rig.Se().IsPlaying(looping));
  EXPECT_EQ(m_rig.Se().Stop(looping), qvk::NSE_BAD_HANDLE);
  // Zero is what a failed Play returns, and it is refused like any dead handle.
  EXPECT_EQ(m_rig.Se().Stop(0), qvk::NSE_BAD_HANDLE);
}

TEST_F(SeManagerTest, PositionedSoundFollowsTheListener) {
  m_folder.Write("se/mono.wav", Level(10000, 8000));
  Load({Record("mono.wav", 3, DSBPLAY_LOOPING, "", qvk::NSE_MODE_3D)});
  const qvk::CNVec3 right(4, 0, 0);
  const uint32_t handle = m_rig.Se().Play(0, 0, &right, 10.0f, 0);
  m_rig.Frame();
  const std::vector<int16_t> out = layer::headless::PullAudio(1);
  EXPECT_EQ(out[0], 0);     // nothing on the left
  // At distance 4 with a minimum distance of 1 the gain is 1 / (1 + (4 - 1)) = 0.25, and 10000
  // becomes 2500.
  EXPECT_EQ(out[1], 2500);  // 1 / (1 + 3) on the right
  // Within the near distance the sound plays without 3D processing.
  const qvk::CNVec3 listener(3.8f, 0, 0);
  // The listener is now 4 - 3.8 = 0.2 away, less than the near distance of 0.5. The old sound is
  // stopped and played anew, so only a play started after the move is heard.
  m_rig.Se().SetListener(&listener, 0.0f);
  m_rig.Se().Stop(handle);
  m_rig.Se().Play(0, 0, &right, 10.0f, 0);
  m_rig.Frame();
  const std::vector<int16_t> near = layer::headless::PullAudio(1);
  // Full level on both sides: neither distance nor direction has any effect.
  EXPECT_EQ(near[0], 10000);
  EXPECT_EQ(near[1], 10000);
}

TEST_F(SeManagerTest, MutedTableStopsItsVoicesAndRefusesPlays) {
  m_folder.Write("se/voice.wav", Level(6000, 8000));
  Load({Record("voice.wav", 3, DSBPLAY_LOOPING)}, 1);
  const uint32_t handle = m_rig.Se().Play(1, 0, nullptr, 10.0f, 0);
  m_rig.Frame();
  EXPECT_TRUE(m_rig.Se().IsPlaying(handle));
  m_rig.Se().SetTableMute(1, true);
  EXPECT_TRUE(m_rig.Se().IsTableMuted(1));
  EXPECT_EQ(m_rig.Se().Play(1, 0, nullptr, 10.0f, 0), 0u);
  // Two frames, as after RequestStop: one for the silence and one to free the slot.
  m_rig.Frame();
  m_rig.Frame();
  EXPECT_FALSE(m_rig.Se().IsPlaying(handle));
  EXPECT_EQ(m_rig.Left(1).back(), 0);
  m_rig.Se().SetTableMute(1, false);
  EXPECT_NE(m_rig.Se().Play(1, 0, nullptr, 10.0f, 0), 0u);
  // A table that was never loaded or muted counts as not muted.
  EXPECT_FALSE(m_rig.Se().IsTableMuted(7));
}

TEST_F(SeManagerTest, TableVolumesAreClampedAndGrow) {
  m_rig.Se().SetTableVolume(3, 12.0f);
  EXPECT_EQ(m_rig.Se().GetTableVolume(3), 10.0f);
  // Setting table 3 extended the list up to it, and the tables in between got 0, which means
  // silent and not full volume.
  EXPECT_EQ(m_rig.Se().GetTableVolume(2), 0.0f);  // grown with 0
  m_rig.Se().SetSeVolume(-1.0f);
  EXPECT_EQ(m_rig.Se().GetTableVolume(0), 0.0f);
  EXPECT_EQ(m_rig.Se().GetTableVolume(40), 0.0f);  // beyond the list: table 0's
  m_rig.Se().SetTableVolume(32, 5.0f);             // ignored
  m_rig.Se().SetSeVolume(7.0f);
  // The 5 set for table 32 was dropped, so the lookup falls back to table 0, whose volume
  // SetSeVolume has just made 7.
  EXPECT_EQ(m_rig.Se().GetTableVolume(32), 7.0f);
}

TEST(SeManagerNoDevice, EveryPlayIsZeroAndEveryCallSaysNoDevice) {
  ScratchFolder folder;
  SoundTestRig rig(folder, 64, {});
  EXPECT_NE(rig.Front().m_pSeManager, nullptr);
  EXPECT_NE(rig.Front().m_pBgmManager, nullptr);
  std::vector<NSeTblRec> table{Record("x.wav")};
  // Loading a table needs no device; it is the play that returns 0.
  rig.Se().LoadTable(0, 1, table.data(), nullptr);
  EXPECT_EQ(rig.Se().Play(0, 0, nullptr, 10.0f, 0), 0u);
  rig.Frame();
}

}  // namespace
