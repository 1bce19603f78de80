// Sound cues of an element through the game's sound: a cue fires once, in
// the update whose starting age reaches its frame; stop cues stop every
// sound of their id; positional sounds follow the element on the ground
// plane, or stay at the cue's own place; looping sounds stop with the element.
#include <gtest/gtest.h>

#include <climits>

#include "CGameInterfaceCl.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSystemCl.h"
#include "Effect/EffectElementTypes.h"
#include "SoundTestRig.h"
#include "WaveWriter.h"

#include <Dx8_CNSeInfo2.h>

#include <cstdio>
#include <memory>

namespace {

// Ids double as indexes into m_Records. SetUp turns these four records into the kinds the tests
// need; the ids left over, such as 7, stay plain like kPlain.
constexpr int kPlain = 3, kPositional = 4, kLooping = 5, kMoving = 6;

// Elements reach the sound through the global game interface, so the fixture has to build the rig,
// fill sound table 0 and register m_Game before any element runs.
class EffectSoundCue : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 8; ++i)
      m_Folder.Write(
          "se/s" + std::to_string(i) + ".wav",
          zorvtest::BuildWave({1, 44100, 16}, zorvtest::Pcm16Bytes(std::vector<int16_t>(40000, 1000))));
    m_Rig = std::make_unique<SoundTestRig>(m_Folder);
    m_Records.assign(8, qvk::NSeTblRec{});
    for (int i = 0; i < 8; ++i) {
      qvk::NSeTblRec& r = m_Records[size_t(i)];
      std::snprintf(r.m_szFileName, sizeof r.m_szFileName, "s%d.wav", i);
      r.m_fMinDistance = 1.0f, r.m_fMaxDistance = 1000.0f, r.m_fNearDistance = 0.5f, r.m_fVolume = 10.0f;
    }
    m_Records[kPositional].m_dwMode = qvk::NSE_MODE_3D;
    m_Records[kLooping].m_dwPlayFlags = 1;
    m_Records[kMoving].m_dwMode = qvk::NSE_MODE_3D;
    m_Records[kMoving].m_dwPlayFlags = 1;  // the manager moves looping 3D sounds only
    m_Rig->Se().LoadTable(0, 8, m_Records.data(), "se");
    m_Game.m_pSound2 = &m_Rig->Front();
    m_Game.m_pFileSys = &m_Rig->FileSys();
    SetGameInterface(&m_Game);
    // A fatal failure here ends SetUp; gtest then skips the test body but still calls TearDown.
    ASSERT_TRUE(m_System.Init(0, &m_Factory, nullptr, nullptr, nullptr, nullptr, nullptr));
    m_Factory.SetLinks(&m_System, &m_Sources);
  }
  void TearDown() override {
    // The order matters: the system goes down while the interface and the sound are still in
    // place, and m_Game drops its pointers into the rig before the rig is destroyed, so nothing is
    // left dangling.
    m_System.Term();
    SetGameInterface(nullptr);
    m_Game.m_pSound2 = nullptr;
    m_Game.m_pFileSys = nullptr;
    m_Rig.reset();
  }

  // The cues go into the element's own parameters before AddEffect, so they are in place for the
  // first update, frame 0 included. The source parameters are freed on return; tests work with the
  // returned element only. Velocity is per frame, from the start at (100, 0, 50).
  CEffectObjRef Run(std::vector<t_EffectKeySound> cues, qvk::CNVec3 vel = {}) {
    std::unique_ptr<CEffectSrcParam> src(NewEffectSrcParam(1));
    CEffectObjRef obj = m_Factory.CreateElement(src.get());
    obj->m_refPos = CEffectPosParamRef(new CEffectPosParamFixed({100.0f, 0.0f, 50.0f}, {}, 6));
    obj->m_refParam->m_trkSound = std::move(cues);
    obj->m_refParam->m_vVel = vel;
    m_System.AddEffect(obj);
    return obj;
  }
  // In these tests 0x100 starts a sound, 0x200 stops the sounds of its id, and 0x20 added to a
  // start pins it to the place given in the three sound arguments.
  static t_EffectKeySound Cue(int32_t frame, int32_t id, uint32_t flags, qvk::CNVec3 at = {}) {
    t_EffectKeySound k;
    k.m_nFrame = frame, k.m_nSoundId = id, k.m_dwSoundFlags = flags;
    k.m_anSoundArg[0] = at.x, k.m_anSoundArg[1] = at.y, k.m_anSoundArg[2] = at.z;
    return k;
  }

  ScratchFolder m_Folder;
  std::unique_ptr<SoundTestRig> m_Rig;
  CGameInterfaceCl m_Game;
  std::vector<qvk::NSeTblRec> m_Records;
  CEffectSrcManager m_Sources;
  CEffectSystemCl m_System;
  CEffectFactoryCl m_Factory;
};

TEST_F(EffectSoundCue, CuesFireOnceAtTheirFrame) {
  const CEffectObjRef obj =
      Run({Cue(0, kPlain, 0x100), Cue(2, kPlain, 0x100), Cue(10, kPlain, 0x200), Cue(10, 7, 0x200)});
  // A reference to the live list, so each size below is the one just after that update.
  const auto& sounds = obj->m_refParam->m_lstSounds;
  std::vector<size_t> counts;
  for (int update = 0; update < 12; ++update) {
    m_System.Update(1.0f);
    counts.push_back(sounds.size());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0}))
      << "the stop cue at frame 10 fires in the eleventh update and stops both";
  // The fired mark is set on stop cues as well, even on the one for id 7, which had no sound to
  // stop.
  for (const t_EffectKeySound& k : obj->m_refParam->m_trkSound) EXPECT_NE(k.m_dwSoundFlags & 0x80000000u, 0u);
}

TEST_F(EffectSoundCue, OneLongStepFiresEveryDueCueInOrder) {
  CEffectObjRef obj = Run({Cue(0, kPlain, 0x100), Cue(3, kLooping, 0x100), Cue(4, kPlain, 0x200)});
  m_System.Update(1.0f);
  // What counts is the age at the start of the step: this one runs from 1 to 6 and passes frames 3
  // and 4, yet fires neither cue.
  m_System.Update(5.0f);  // starting age 1: nothing due yet
  EXPECT_EQ(obj->m_refParam->m_lstSounds.size(), 1u);
  m_System.Update(1.0f);  // starting age 6: both due, the start first
  ASSERT_EQ(obj->m_refParam->m_lstSounds.size(), 1u);
  const t_EffectSoundCue& looping = obj->m_refParam->m_lstSounds.front();
  EXPECT_EQ(looping.m_nSoundId, kLooping);
  EXPECT_EQ(looping.m_dwCueFlags & 0x1001, 0x1001u);
  EXPECT_NE(looping.m_dwHandle, 0u);
  EXPECT_TRUE(m_Rig->Se().IsPlaying(looping.m_dwHandle));
  // The handle is copied because looping refers into the element's list, which goes away with the
  // element.
  const uint32_t handle = looping.m_dwHandle;
  obj->Finish();
  // The test gives up its own reference, otherwise the element would outlive its removal from the
  // system and the sound would have no reason to stop.
  obj.Release();
  m_System.Update(1.0f);  // the finished element leaves the list and is destroyed
  EXPECT_FALSE(m_Rig->Se().IsPlaying(handle)) << "a looping sound stops with its element";
}

TEST_F(EffectSoundCue, PositionalSoundsFollowOrStay) {
  const CEffectObjRef obj =
      Run({Cue(0, kPositional, 0x100), Cue(0, kPositional, 0x120, {7.0f, 8.0f, 9.0f}), Cue(0, kPlain, 0x100)},
          {2.0f, 0.0f, 0.0f});
  m_System.Update(1.0f);
  m_System.Update(1.0f);
  const auto& sounds = obj->m_refParam->m_lstSounds;
  ASSERT_EQ(sounds.size(), 3u);
  auto it = sounds.begin();
  EXPECT_EQ(it->m_dwCueFlags & 0x12, 0x12u) << "positional and following";
  // Two updates at 2 per frame take x from 100 to 104, so the sound was moved after the element's
  // second step, not before it.
  EXPECT_FLOAT_EQ(it->m_vPos.x, 104.0f) << "moved with the element";
  EXPECT_FLOAT_EQ(it->m_vPos.z, 50.0f);
  ++it;
  EXPECT_EQ(it->m_dwCueFlags & 0x12, 0x2u) << "at its own place: positional, not following";
  ++it;
  EXPECT_EQ(it->m_dwCueFlags & 0x12, 0u);
}

TEST_F(EffectSoundCue, MutedTableFiresWithoutPlaying) {
  m_Rig->Se().SetTableMute(0, true);
  // Id 99 lies past the eight records. Neither cue enters the list, but the muted one is still
  // marked as fired.
  const CEffectObjRef obj = Run({Cue(0, kPlain, 0x100), Cue(0, 99, 0x100)});
  m_System.Update(1.0f);
  EXPECT_TRUE(obj->m_refParam->m_lstSounds.empty());
  EXPECT_NE(obj->m_refParam->m_trkSound[0].m_dwSoundFlags & 0x80000000u, 0u);
}

TEST_F(EffectSoundCue, AFollowingSoundPlaysOnTheGroundPlaneWithDepthAsItsSecondAxis) {
  // The sound has to loop as well as be positional, or its slot would not be moved after the
  // start.
  const CEffectObjRef obj = Run({Cue(0, kMoving, 0x100)}, {0.0f, 0.0f, 4.0f});
  for (const float depth : {54.0f, 58.0f}) {
    m_System.Update(1.0f);
    SCOPED_TRACE(testing::Message() << "the element at depth " << depth);
    ASSERT_EQ(obj->m_refParam->m_lstSounds.size(), 1u);
    const qvk::CNSeInfo2* pSlot = m_Rig->Se().FindSlotOf(obj->m_refParam->m_lstSounds.front().m_dwHandle);
    ASSERT_NE(pSlot, nullptr);
    // The slot holds (x, -z, 0): depth 54 becomes a second axis of -54 and the third stays 0. The
    // depths come from 50 plus 4 per update.
    EXPECT_EQ((std::vector<float>{pSlot->m_vPos.x, pSlot->m_vPos.y, pSlot->m_vPos.z}),
              (std::vector<float>{100.0f, -depth, 0.0f}));
  }
}

TEST_F(EffectSoundCue, ADelayedElementsCueCountsItsFrameAfterTheDelay) {
  const CEffectObjRef obj = Run({Cue(2, kPlain, 0x100)});
  // Setting the delay after AddEffect is early enough, since no update has run. The first update
  // then starts at age -3 and the sixth at age 2.
  obj->m_refParam->m_nDelay = 3;
  std::vector<size_t> counts;
  for (int update = 0; update < 8; ++update) {
    m_System.Update(1.0f);
    counts.push_back(obj->m_refParam->m_lstSounds.size());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 0, 0, 0, 1, 1, 1})) << "frame 2 after a delay of 3: the sixth update";
}

// The delay is the file's word: at the lowest one the element is already
// old, so its cues are due at once and no step wraps.
TEST_F(EffectSoundCue, TheLowestDelayMakesTheCuesDueAtOnce) {
  // The second cue, at frame 536870912, is due only if the age really is huge; an age that wrapped
  // to a negative number would fire neither.
  const CEffectObjRef obj = Run({Cue(0, kPlain, 0x100), Cue(1 << 29, kPlain, 0x100)});
  obj->m_refParam->m_nDelay = INT32_MIN;
  m_System.Update(1.0f);
  m_System.Update(1.0f);
  EXPECT_EQ(obj->m_refParam->m_lstSounds.size(), 2u);
}

}  // namespace
