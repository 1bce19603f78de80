// The music manager and its players over the DirectShow layer, on the test
// clock, with tracks written at test time.
#include "DX9_CNDsBgmManager.h"
#include "Gam_CNGameSound2.h"

#include "AssertRecorder.h"
#include "Eventually.h"
#include "MediaWriter.h"
#include "ScratchFolder.h"
#include "SoundTestRig.h"

#include <layer/clock.h>

#include <gtest/gtest.h>

using qvk::CNDsBgmManager;

namespace {

// The tests drive the music manager by test clock: Play, FadeOut and the like leave requests,
// Update carries them out, and the outcome is read back from the player's state and from the
// volume its graph holds. Four table entries serve the tests: two looping tracks, one that ends
// and one that cannot be decoded.
class BgmTest : public ::testing::Test {
 protected:
  BgmTest() : m_rig(m_folder) {
    layer::UseTestClock(true);
    m_folder.Write("bgm/BROKEN.dat", std::string(2048, '\x33'));
    for (const char* name : {"MSC_001.dat", "MSC_002.dat", "ENV_001.dat"})
      EXPECT_TRUE(zorvtest::WriteTone((m_folder.Path() / "bgm" / name).string(), zorvtest::Tone{0.5}));
    // The table below holds bare names; this folder is where the files were written above.
    Bgm().SetMusicFolder("bgm");
    // A record's place in the table is the track number used by the tests. The third field makes a
    // track loop and the fourth is where the loop starts, in milliseconds: track 2 goes back to
    // 200, track 1 ends.
    const qvk::t_NBgmTableEntry table[] = {{"MSC_001.dat", 10.0f, 1, 0},
                                           {"MSC_002.dat", 10.0f, 0, 0},
                                           {"ENV_001.dat", 10.0f, 1, 200},
                                           {"BROKEN.dat", 10.0f, 1, 0}};
    EXPECT_EQ(Bgm().SetBgmTable(4, table), 4);
  }
  // The body runs before the members are destroyed, so the rig is taken down with the test clock
  // already off.
  ~BgmTest() override { layer::UseTestClock(false); }

  CNDsBgmManager& Bgm() { return m_rig.Bgm(); }
  // The attenuation last given to the track's graph.
  LONG Applied(int number) {
    const CNDsBgmManager::t_PlayerInfo* info = Bgm().GetPlayerInfo(number);
    // Attenuations are zero or negative, so 1 marks a missing player or graph audio and matches no
    // expected value.
    LONG volume = 1;
    if (info == nullptr || info->GetBasicAudio() == nullptr) return volume;
    info->GetBasicAudio()->get_Volume(&volume);
    return volume;
  }
  int State(int number) {
    const CNDsBgmManager::t_PlayerInfo* info = Bgm().GetPlayerInfo(number);
    return info ? info->nState : -2;
  }
  // The clock moves first, so that Update computes the fades for the new time.
  void Step(uint32_t milliseconds) {
    layer::AdvanceTestClock(milliseconds);
    Bgm().Update();
  }

  // Must stay above m_rig, which is built from it: members are constructed in this order and
  // destroyed in reverse.
  ScratchFolder m_folder;
  SoundTestRig m_rig;
};

TEST_F(BgmTest, PlayStartsAtTheNextUpdate) {
  ASSERT_TRUE(Bgm().Play(0, false, 10.0f));
  EXPECT_EQ(Bgm().GetBgmState(0), qvk::NBGM_PENDING);
  Bgm().Update();
  EXPECT_EQ(Bgm().GetBgmState(0), qvk::NBGM_PLAYING);
  EXPECT_EQ(Applied(0), 0);
  // Track 9 is not in the table, so Play refuses it; track 1 is registered but was not asked for,
  // which is a different state.
  EXPECT_FALSE(Bgm().Play(9, false, 10.0f));
  EXPECT_EQ(Bgm().GetBgmState(9), qvk::NBGM_NOT_REGISTERED);
  EXPECT_EQ(Bgm().GetBgmState(1), qvk::NBGM_NO_PLAYER);
}

TEST_F(BgmTest, FadesTakeEightHundredMillisecondsInTheVolumeSteps) {
  // level = (1 - x / 800) x 10; attenuation = 2000 log10(level / 10).
  ASSERT_TRUE(Bgm().Play(0, true, 10.0f));
  // This Update is the fade's zero point. Level 0 has no finite logarithm, so silence is given as
  // -10000.
  Bgm().Update();
  EXPECT_EQ(State(0), qvk::NBGM_FADING_IN);
  EXPECT_EQ(Applied(0), -10000);
  // The advances add up to 200, 400, 600 and 799 ms, hence levels 2.5, 5, 7.5 and 9.9875.
  // Fractions are cut, not rounded: level 7.5 gives -249.88 and is expected as -249.
  const struct {
    uint32_t advance;
    LONG in;
  } steps[] = {{200, -1204}, {200, -602}, {200, -249}, {199, -1}};
  for (const auto& s : steps) {
    Step(s.advance);
    EXPECT_EQ(Applied(0), s.in);
  }
  Step(1);  // exactly 800 ms
  EXPECT_EQ(State(0), qvk::NBGM_PLAYING);
  EXPECT_EQ(Applied(0), 0);
  ASSERT_TRUE(Bgm().FadeOut(0));
  // The fade-out counts from this Update, not from the FadeOut call, so 400 ms later it stands at
  // level 5.
  Bgm().Update();
  EXPECT_EQ(State(0), qvk::NBGM_FADING_OUT);
  Step(400);
  EXPECT_EQ(Applied(0), -602);
  Step(399);
  EXPECT_EQ(State(0), qvk::NBGM_FADING_OUT);
  // At 799 ms the track was still fading; the 800th removes its player.
  Step(1);
  EXPECT_EQ(Bgm().GetBgmState(0), qvk::NBGM_NO_PLAYER);
}

TEST_F(BgmTest, FadeTurnsRoundAtThePresentLevel) {
  Bgm().Play(0, false, 10.0f);
  Bgm().Update();
  Bgm().FadeOut(0);
  Bgm().Update();
  Step(200);
  EXPECT_EQ(Applied(0), -249);  // level 7.5
  // A fade-in stands at level 7.5 after 600 of its 800 ms, so the turned fade takes over there and
  // has 200 ms left.
  Bgm().Play(0, true, 10.0f);
  Bgm().Update();
  EXPECT_EQ(State(0), qvk::NBGM_FADING_IN);
  EXPECT_EQ(Applied(0), -249);  // no jump
  Step(200);
  EXPECT_EQ(Applied(0), 0 - 0);  // level 10 reached after the remaining 200 ms
  EXPECT_EQ(State(0), qvk::NBGM_PLAYING);
  // Play without a fade on a fading-out track jumps back to full at once.
  Bgm().FadeOut(0);
  Bgm().Update();
  // Level 5 is reached here. The Update after the next Play comes without a clock step, so the
  // return to 0 is a jump, not a fade.
  Step(400);
  Bgm().Play(0, false, 10.0f);
  Bgm().Update();
  EXPECT_EQ(State(0), qvk::NBGM_PLAYING);
  EXPECT_EQ(Applied(0), 0);
}

TEST_F(BgmTest, RequestsOfOneFrameSettleTogether) {
  Bgm().Play(1, false, 10.0f);
  Bgm().Play(1, true, 5.0f);  // the last call wins
  Bgm().Update();
  EXPECT_EQ(State(1), qvk::NBGM_FADING_IN);
  EXPECT_EQ(Bgm().GetPlayerInfo(1)->fPlayVolume, 5.0f);
  // A fade-out asked before the track ever started stops it without a sound.
  Bgm().Play(0, false, 10.0f);
  Bgm().FadeOut(0);
  Bgm().Update();
  EXPECT_EQ(Bgm().GetBgmState(0), qvk::NBGM_NO_PLAYER);
  // The player is already gone, so there is nothing left to fade.
  EXPECT_FALSE(Bgm().FadeOut(0));
}

TEST_F(BgmTest, TwoTracksCross) {
  Bgm().Play(0, false, 10.0f);
  Bgm().Update();
  Bgm().FadeOut(0);
  Bgm().Play(2, true, 10.0f);
  // One Update settles both requests, so the two fades share a starting time and meet at level 5
  // after 400 ms.
  Bgm().Update();
  Step(400);
  EXPECT_EQ(Applied(0), -602);
  EXPECT_EQ(Applied(2), -602);
  Step(400);
  EXPECT_EQ(Bgm().GetBgmState(0), qvk::NBGM_NO_PLAYER);
  EXPECT_EQ(State(2), qvk::NBGM_PLAYING);
  EXPECT_EQ(Applied(2), 0);
}

TEST_F(BgmTest, LoopingTracksSeekAndOthersEnd) {
  Bgm().Play(2, false, 10.0f);  // loops from 200 ms
  Bgm().Play(1, false, 10.0f);  // does not loop
  Bgm().Update();
  EXPECT_EQ(Bgm().GetBgmState(1), qvk::NBGM_PLAYING);
  // Beyond the 500 ms of both tracks. No Update runs yet, so neither the end nor the loop has been
  // handled.
  layer::AdvanceTestClock(600);
  IMediaSeeking* seeking = nullptr;
  Bgm().GetPlayerInfo(2)->GetGraph()->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking));
  LONGLONG position = 0;
  // The end may be reported a little after the clock has moved, so Update is repeated until track
  // 1 is gone and track 2 is below 600 ms (6000000 units of 100 ns).
  ASSERT_TRUE(Eventually([&] {
    Bgm().Update();
    seeking->GetCurrentPosition(&position);
    return Bgm().GetBgmState(1) == qvk::NBGM_NO_PLAYER && position < 6000000;
  }));
  ASSERT_EQ(State(2), qvk::NBGM_PLAYING);
  // Back at 200 ms and still running (the ended player's release sleeps 1 ms).
  EXPECT_GE(position, 2000000);
  EXPECT_LE(position, 2010000);
  // QueryInterface added a reference that belongs to the test; unreleased, it would keep the graph
  // alive beyond its player.
  seeking->Release();
  EXPECT_EQ(Bgm().GetBgmState(2), qvk::NBGM_PLAYING);
}

TEST_F(BgmTest, MasterVolumeSilencesWithoutStopping) {
  Bgm().Play(0, false, 10.0f);
  Bgm().Update();
  // Volume setters reach the graph at once, without an Update. A product of 0 becomes -10000 while
  // the track plays on.
  Bgm().SetMasterVolume(0.0f);
  EXPECT_EQ(Applied(0), -10000);
  EXPECT_EQ(Bgm().GetBgmState(0), qvk::NBGM_PLAYING);
  Bgm().SetMasterVolume(10.0f);
  EXPECT_EQ(Applied(0), 0);
  // A product above 10 is applied as 10: never a positive attenuation.
  Bgm().SetMasterVolume(40.0f);
  EXPECT_EQ(Applied(0), 0);
  ASSERT_TRUE(Bgm().SetBgmVolume(0, 5.0f));
  EXPECT_EQ(Applied(0), 0);  // 10 x 10 x 5 x 40 x 0.001 = 20
  // 10 x 10 x 5 x 10 x 0.001 = 5, half of full level, hence -602.
  Bgm().SetMasterVolume(10.0f);
  EXPECT_EQ(Applied(0), -602);
  EXPECT_FALSE(Bgm().SetBgmVolume(8, 5.0f));
}

TEST_F(BgmTest, FileTheDecodersCannotReadIsRemovedAtOnce) {
  testsupport::ExpectAssert("bOpen");
  // The request itself is accepted; that the file cannot be opened shows in the state after
  // Update.
  ASSERT_TRUE(Bgm().Play(3, false, 10.0f));
  Bgm().Update();
  EXPECT_EQ(Bgm().GetBgmState(3), qvk::NBGM_NO_PLAYER);
}

TEST_F(BgmTest, TableAndNames) {
  // Names are compared without regard to case.
  EXPECT_EQ(Bgm().FindBgmByName("msc_002.DAT"), 1);
  EXPECT_EQ(Bgm().FindBgmByName("MSC_003.dat"), -1);
  EXPECT_EQ(Bgm().PlayByName("MSC_003.dat", false, 10.0f), -1);
  // Gives track 2 a player, on which the refusals below depend.
  EXPECT_EQ(Bgm().PlayByName("env_001.dat", false, 10.0f), 2);
  // No replacing the table or a record while its track has a player.
  testsupport::ExpectAssert("m_Players.empty()");
  EXPECT_EQ(Bgm().SetBgmTable(0, nullptr), 0);
  // Three refusals are expected: a track in use, a negative number and a name of 260 characters.
  // One character less is accepted.
  testsupport::ExpectAssert("nBgmId >= 0 && m_Players.count(nBgmId) == 0 && bFits", 3);
  EXPECT_EQ(Bgm().AddBgm(2, "other.dat", 10.0f, false, 0), -1);
  EXPECT_EQ(Bgm().AddBgm(-1, "other.dat", 10.0f, false, 0), -1);
  EXPECT_EQ(Bgm().AddBgm(7, std::string(260, 'a').c_str(), 10.0f, false, 0), -1);
  // Numbers need not follow on from the table: 7 is taken although the table ends at 3.
  EXPECT_EQ(Bgm().AddBgm(7, std::string(259, 'a').c_str(), 10.0f, false, 0), 7);
  EXPECT_EQ(Bgm().AddBgm(0, "MSC_009.dat", 5.0f, false, 0), 0);  // replaced
  EXPECT_EQ(Bgm().FindBgmByName("MSC_001.dat"), -1);
  Bgm().StopAll();
  EXPECT_EQ(Bgm().GetBgmState(2), qvk::NBGM_NO_PLAYER);
}

TEST_F(BgmTest, RendererOfTheEffectsDevice) {
  Bgm().SetAudioDevice("Headless Output");
  EXPECT_EQ(Bgm().GetRendererName(), "DirectSound: Headless Output");
  Bgm().Play(0, false, 10.0f);
  Bgm().Update();
  EXPECT_EQ(Bgm().GetBgmState(0), qvk::NBGM_PLAYING);
  Bgm().StopAll();
  // No output has this name, so the renderer cannot be had and the open fails just as for an
  // unreadable file.
  Bgm().SetAudioDevice("Elsewhere");
  testsupport::ExpectAssert("bOpen");
  Bgm().Play(0, false, 10.0f);
  Bgm().Update();
  EXPECT_EQ(Bgm().GetBgmState(0), qvk::NBGM_NO_PLAYER);
  Bgm().SetAudioDevice(nullptr);
  EXPECT_EQ(Bgm().GetRendererName(), "");
}

TEST_F(BgmTest, FrontForwardsMusicRequests) {
  qvk::CNGameSound2& front = m_rig.Front();
  EXPECT_EQ(front.PlayBgm(12, false), -1);
  EXPECT_EQ(front.PlayBgmByName("none.dat", false), -1);
  EXPECT_EQ(front.PlayBgmByName("MSC_002.DAT", true), 1);
  front.UpdateFrame();
  EXPECT_EQ(State(1), qvk::NBGM_FADING_IN);
  // Brings the fade-in to level 5. The fade-out asked below starts there with no further clock
  // step, so -602 is expected.
  layer::AdvanceTestClock(400);
  front.UpdateFrame();
  EXPECT_TRUE(front.FadeOutAllBgm());
  front.UpdateFrame();
  EXPECT_EQ(State(1), qvk::NBGM_FADING_OUT);
  EXPECT_EQ(Applied(1), -602);
  EXPECT_TRUE(front.StopAllBgm());
  EXPECT_EQ(Bgm().GetBgmState(1), qvk::NBGM_NO_PLAYER);
}

TEST(GameSoundFront, DeviceChoiceAndLifetime) {
  ScratchFolder folder;
  layer::headless::SetAudioDevices({"Speakers", "Headphones"});
  qvk::CNGameSound2 front;
  front.UpdateFrame();  // before Create: nothing
  // The last argument counts devices from 1, so 2 picks the second, "Headphones"; 0, used further
  // down, names none and leaves the renderer name empty.
  ASSERT_TRUE(front.Create(nullptr, nullptr, 16, 2));
  EXPECT_EQ(front.m_strDeviceDescription, "Headphones");
  EXPECT_EQ(front.m_pBgmManager->GetRendererName(), "DirectSound: Headphones");
  front.Term();
  EXPECT_EQ(front.m_pBaseSound, nullptr);
  EXPECT_EQ(front.m_pSeManager, nullptr);
  EXPECT_EQ(front.m_pBgmManager, nullptr);
  EXPECT_EQ(front.m_strDeviceDescription, "Headphones");  // kept
  // A second Term and a frame after it must be harmless, as the three pointers are already null.
  front.Term();
  front.UpdateFrame();
  ASSERT_TRUE(front.Create(nullptr, nullptr, 16, 0));
  EXPECT_EQ(front.m_pBgmManager->GetRendererName(), "");
  // The device list belongs to the layer, not to this test, so it is put back for the tests that
  // follow.
  layer::headless::SetAudioDevices({"Headless Output"});
}

}  // namespace
