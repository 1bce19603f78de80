/*
 * Checks that a character finds its base animation by motion and direction, puts part layers on it
 * by slot and variant, and keeps or resets its play time. The fixture writes a small set of files,
 * registers the names they use, creates set 4 and binds the character to it. A new motion only
 * asks for its files, so Settle has to run before hit boxes or times are read. Two plain tests at
 * the end cover the eight directions and the overlap of circles and ellipses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "CCharaResManager.h"
#include "CCharaSprAnim.h"
#include "CSprAnim.h"
#include "CValueRange.h"
#include "CharaDirs.h"
#include "DataImageWriter.h"
#include "SprAnimFixture.h"

namespace {

using namespace zorvtest;

constexpr int kWait = 1, kRun = 3;
constexpr uint32_t kBody = 10, kHat = 11;

// A base animation of one cell: the parts of slots 5 (layer 4) and 1 (layer
// 0) placed by nested parts in the given order, and a hit box of kind 1
// from (0, -8), 10 x 16.
std::string Base(bool hatOnTop, int32_t length = 10) {
  const AnmdPart body = AnmdNestPart(0, 0, 4, 0, 0, 0, 0), hat = AnmdNestPart(0, 0, 0, 0, 0, 0, 0);
  // The single cell is shown for the whole length, so length is also the time of one pass: 4 for
  // the run, 10 for the others.
  return BuildAnmdImage(
      {{0, 0, {hatOnTop ? body : hat, hatOnTop ? hat : body, AnmdHitPart(1, 0, -8, 10, 16)}}},
      {{length, {{length, {{0, 0}}}}}});
}

// One cell with one 8x8 image of the bank.
std::string Layer(uint16_t image) {
  return BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 0, 0, 8, 8, image)}}}, {{10, {{10, {{0, 0}}}}}});
}

class CharaSprAnimTest : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    // The names are registered before CreateSet, as the files below give motions, directions and
    // parts as text.
    manager.Init(fileSys.get(), &pkdMap, nullptr);
    manager.RegisterMotionName(kWait, "F_WAIT");
    manager.RegisterMotionName(kRun, "F_RUN");
    for (auto [code, name] : {std::pair{0, "D"}, {2, "L"}, {4, "U"}}) manager.RegisterDirName(code, name);
    manager.RegisterPartIdName(kBody, "BODY_01");
    manager.RegisterPartIdName(kHat, "HAT_01");
    // The number after a motion's two strings is its stored loop count: 0 for the wait, 2 for the
    // run.
    folder.Write(
        "data/chr/hero/hero.atd",
        BuildAtdt({{"F_WAIT", "", 0, {{"D", "", "d.amd"}, {"U", "", "u.amd"}, {"L", "", "d.amd", 1}}},
                   {"F_RUN", "", 2, {{"D", "", "run.amd"}, {"U", "", ""}}}}));
    // The last two columns are the files for variants 0 and 1; the hat has none for variant 1.
    folder.Write("data/chr/hero/hero.cpd",
                 BuildCpdt({{"BODY", "BODY_01", "", "", "", "body.amd", "body1.amd"},
                            {"HAT", "HAT_01", "", "", "", "hat.amd", ""}}));
    folder.Write("data/chr/hero/d.amd", Base(true));
    folder.Write("data/chr/hero/u.amd", Base(false));
    folder.Write("data/chr/hero/run.amd", Base(true, 4));
    folder.Write("data/chr/hero/body.amd", Layer(0));
    folder.Write("data/chr/hero/hat.amd", Layer(2));
    folder.Write("data/chr/hero/body1.amd", "ANMD");
    ASSERT_TRUE(manager.CreateSet(4, "chr/hero/", "hero.atd", "hero.cpd", nullptr));
    ASSERT_TRUE(chara.Init(&manager, 4, 0));
  }
  // The holders of the set's animations are emptied before the manager that caches them.
  void ReleaseUsers() override {
    drawing.Reset();
    chara.Clear();
    chara.GetPlayer().Reset();
    manager.Clear();
  }
  // Loads what the motion asked for.
  void Settle() {
    fileSys->WaitAll(true);
    // A step of zero leaves the play time where it is.
    chara.Update(0.0f);
  }
  const t_RectF& HitBox() {
    chara.RebuildHits(100, 50);
    // Static because a reference is returned. A box that was found belongs to the character's
    // hits, so read it before they are rebuilt.
    static const t_RectF none{};
    const t_RectF* box = chara.GetHits().GetBounds(1);
    return box ? *box : none;
  }
  // The file of the set as its cache holds it (shared with the character).
  CSprAnimData* Cached(const char* name) {
    // Each call takes one more use of the entry and keeps it in heldData, which the use counts
    // expected below include.
    CSprAnimData* data = nullptr;
    manager.FindSet(4)->m_AnimMap.Get(&data, (std::string("chr/hero/") + name).c_str(), nullptr, true);
    if (data) heldData.push_back(data);
    return data;
  }

  // Declared first and so destroyed last, after the character and the drawing that use its
  // animations.
  CCharaResManager manager;
  CCharaSprAnim chara;
  CSprAnim drawing;
};

TEST_F(CharaSprAnimTest, BindingAndPartSlots) {
  CCharaSprAnim other;
  EXPECT_FALSE(other.Init(&manager, 0, 0));
  EXPECT_FALSE(other.Init(&manager, 9, 0)) << "no such set";
  other.SetPart(1, kHat, 0);
  EXPECT_EQ(other.GetPartId(1), 0u) << "unbound: nothing";
  EXPECT_EQ(chara.GetPartId(5), kBody) << "part 10 goes into slot 5";
  EXPECT_EQ(chara.GetPartId(6), 0u) << "part 1 is not in the set";
  // Set number 0 stands for the set the character is bound to, here 4. Part number 0, used at the
  // end, empties the slot.
  chara.SetPart(1, kHat, 0);
  EXPECT_EQ(chara.GetPartId(1), kHat);
  chara.SetPart(2, kHat, 9);
  EXPECT_EQ(chara.GetPartId(2), 0u) << "an unknown set";
  chara.SetPart(2, 12, 4);
  EXPECT_EQ(chara.GetPartId(2), 0u) << "a part the set does not have";
  chara.SetPart(1, 0, 0);
  EXPECT_EQ(chara.GetPartId(1), 0u);
}

TEST_F(CharaSprAnimTest, MotionsLoadTheirDirectionAndKeepWhatTheyAreAsked) {
  // 165 is the highest number accepted: 166 is refused before anything is stored, while 165 is
  // stored and then fails for want of a record.
  EXPECT_FALSE(chara.SetMotion(166, 0, true));
  EXPECT_EQ(chara.GetMotion(), 0) << "refused without a change";
  EXPECT_FALSE(chara.SetMotion(165, 0, true));
  EXPECT_EQ(chara.GetMotion(), 165) << "stored though the set has no such motion";
  EXPECT_FALSE(chara.SetMotion(kWait, 6, true)) << "no record for the direction";
  EXPECT_FALSE(chara.SetMotion(kRun, 4, true)) << "an empty animation name";
  EXPECT_EQ(chara.GetPlayer().CheckLoaded(), 1) << "the player was emptied";

  ASSERT_TRUE(chara.SetMotion(kWait, 0, true));
  Settle();
  ASSERT_TRUE(chara.GetPlayer().IsReady());
  EXPECT_EQ(chara.GetPlayer().GetTime().m_nLoopCount, 1) << "a stored loop count of 0 plays once";
  EXPECT_FLOAT_EQ(HitBox().left, 100);
  EXPECT_FLOAT_EQ(HitBox().top, 50 - 8);
  // Left uses the same file mirrored by its flip bit.
  ASSERT_TRUE(chara.Turn(kWait, 2, false));
  Settle();
  // Mirroring turns the box's span of 0 to 10 into -10 to 0, so its left edge is at 90 and its
  // width stays positive.
  EXPECT_FLOAT_EQ(HitBox().left, 100 - 10);
  EXPECT_FLOAT_EQ(HitBox().width, 10);

  // Times: whole steps only; the same motion keeps its time, another resets it.
  EXPECT_FALSE(chara.Update(0.9f));
  EXPECT_EQ(chara.GetPlayer().GetTime().m_nPlayTime, 0);
  // The fraction is dropped, not saved up: 0.9 + 2.7 would make 3, but the time is 2.
  chara.Update(2.7f);
  EXPECT_EQ(chara.GetPlayer().GetTime().m_nPlayTime, 2);
  EXPECT_TRUE(chara.Turn(kWait, 2, true)) << "already current: nothing done";
  EXPECT_EQ(chara.GetPlayer().GetTime().m_nPlayTime, 2);
  // The time of 2 outlives both this refused turn and the next, accepted one, because the motion
  // is still kWait.
  EXPECT_FALSE(chara.Turn(kWait, 8, false));
  ASSERT_TRUE(chara.Turn(kWait, 0, false));
  EXPECT_EQ(chara.GetPlayer().GetTime().m_nPlayTime, 2);
  ASSERT_TRUE(chara.Turn(kRun, 0, false));
  Settle();
  EXPECT_EQ(chara.GetPlayer().GetTime().m_nPlayTime, 0);
  EXPECT_EQ(chara.GetPlayer().GetTime().m_nLoopCount, 2);
  // A pass of the run is 4 long and two are due. 3 stays inside the first; 5 more makes 8, two
  // lengths, yet counts one pass; the last 4 ends the second, and Update returns true.
  EXPECT_FALSE(chara.Update(3.0f));
  EXPECT_FALSE(chara.Update(5.0f)) << "one update counts one pass";
  EXPECT_TRUE(chara.Update(4.0f)) << "the second pass ends";

  CSprAnim clock;
  clock.SetTime(7);
  // The time is taken over unwrapped: 7 stays 7 though a pass of the run is 4 long.
  chara.SyncAnimTime(&clock);
  EXPECT_EQ(chara.GetPlayer().GetTime().m_nPlayTime, 7);
  EXPECT_EQ(chara.GetPlayer().GetTime().m_nLoopTime, 7);
}

TEST_F(CharaSprAnimTest, PartLayersFollowTheSlotsAndVariant) {
  chara.SetPart(1, kHat, 0);
  ASSERT_TRUE(chara.SetMotion(kWait, 0, true));
  Settle();
  const std::string hat = manager.FindSet(4)->m_AnimMap.GetEntryKey(Cached("hat.amd"));
  EXPECT_EQ(Cached("hat.amd")->GetUseCount(), 3u) << "the character's layer, and two taken here";
  EXPECT_EQ(Cached("body.amd")->GetUseCount(), 2u);
  // Variant 1: the hat has no file (its layer is left out), the body's file is damaged.
  CCharaSprAnim second;
  ASSERT_TRUE(second.Init(&manager, 4, 1));
  second.SetPart(1, kHat, 0);
  ASSERT_TRUE(second.SetMotion(kWait, 0, true));
  fileSys->WaitAll(true);
  // The three uses from before plus the one this call takes; a layer in the second character would
  // make it 5.
  EXPECT_EQ(Cached("hat.amd")->GetUseCount(), 4u) << "not taken for variant 1";
  EXPECT_EQ(second.GetPlayer().CheckLoaded(), 1)
      << "ready at once with the base from the cache; the part failing later does not undo it";
  // ReleaseUsers does not reach this local character, so its player is emptied here while the
  // manager still holds the set.
  second.GetPlayer().Reset();
}

// The actor draws through a sprite animation bound to the same files: each
// direction's base animation sets the order of the part layers.
TEST_F(CharaSprAnimTest, EachDirectionDrawsItsPartsInItsOwnOrder) {
  chara.SetPart(1, kHat, 0);
  // The hat's image is blue and the body's red, both 8 x 8 on the same spot, so a full box of one
  // colour tells which part lies on top.
  for (auto [dir, file, top] : {std::tuple{0, "d.amd", kAnimBlue}, {4, "u.amd", kAnimRed}}) {
    ASSERT_TRUE(chara.Turn(kWait, dir, true));
    Settle();
    drawing.SetAnim(Cached(file), Bank(), nullptr);
    // Layers 0 and 4 are the ones the base's nested parts name for slots 1 and 5.
    drawing.SetLayerResource(0, Cached("hat.amd"), Bank(), nullptr, true);
    drawing.SetLayerResource(4, Cached("body.amd"), Bank(), nullptr, true);
    ASSERT_EQ(drawing.CheckLoaded(), 1);
    const float pos[3] = {200, 100, 1}, scale[2] = {1, 1};
    const std::vector<uint32_t> frame = Drawn([&] { drawing.Draw(device_, pos, scale, 0xFFFFFFFF, 0, 0); });
    EXPECT_EQ(Str(Box(frame, top)), Centred(200, 100, 8, 8)) << "direction " << dir;
  }
}

TEST(CharaDirs, AnglesAndVectorsGiveTheirEighth) {
  const float pi = 3.1415927f, nan = std::numeric_limits<float>::quiet_NaN();
  // Angle 0 gives 6 and each further pi / 4 adds one, wrapping after 7: 3 pi / 4 is 6 + 3 = 9, so
  // 1. The borders at plus and minus pi / 8 go to the higher neighbour, 7 and 6. NaN is treated
  // like angle 0.
  const std::pair<float, int32_t> angles[] = {
      {0, 6},          {pi / 2, 0},      {pi, 2},      {-pi, 2},        {-pi / 2, 4},
      {3 * pi / 2, 4}, {pi / 4, 7},      {-pi / 4, 5}, {3 * pi / 4, 1}, {-3 * pi / 4, 3},
      {0.3926991f, 7}, {-0.3926991f, 6}, {nan, 6},
  };
  for (auto [angle, dir] : angles) EXPECT_EQ(GetDir8FromAngle(angle), dir) << angle;
  // The zero vector is a case of its own: it gives 0, not the 6 of angle 0.
  EXPECT_EQ(GetDir8FromVector(0, 0), 0);
  EXPECT_EQ(GetDir8FromVector(1, 0), 6);
  EXPECT_EQ(GetDir8FromVector(0, 1), 0);
  EXPECT_EQ(GetDir8FromVector(-5, 0), 2);
  EXPECT_EQ(GetDir8FromVector(0, -3), 4);
  EXPECT_EQ(GetDir8FromVector(-2, -2), 3);
}

TEST(ValueRange, CirclesEllipsesAndTheirOverlap) {
  // A range that was never set contains nothing, not even its own centre with a wide margin.
  CValueRange none;
  EXPECT_FALSE(none.Contains(0, 0, 100));
  CValueRange circle, ellipse;
  circle.Set(2, 2);
  EXPECT_FALSE(circle.m_bElliptic);
  EXPECT_FLOAT_EQ(circle.m_fRadiusY, 2);
  ellipse.Set(3, 1);
  EXPECT_TRUE(ellipse.m_bElliptic);
  // The bound is the larger of the two radii.
  EXPECT_FLOAT_EQ(ellipse.m_fBound, 3);
  EXPECT_TRUE(ellipse.Contains(2.5f, 0, 0));
  EXPECT_FALSE(ellipse.Contains(0, 1.5f, 0));
  EXPECT_TRUE(ellipse.Contains(0, 1.5f, 0.6f)) << "the margin grows the area";
  EXPECT_TRUE(circle.Contains(0, 1.99f, 0));
  EXPECT_FALSE(CValueRange::Overlaps(circle, circle, 10)) << "never with itself";

  // Two ellipses 5 apart along y: the bounding circles (3 + 3) meet, the ellipses (1 + 1) do not.
  CValueRange a = ellipse, b = ellipse;
  b.m_fCentreY = 5;
  EXPECT_TRUE(CValueRange::Overlaps(a, b, 0));
  // A circle (2) and the ellipse along y: 1 + 2 < 3.5; along x: 3 + 2 >= 4.5.
  CValueRange c = circle;
  c.m_fCentreY = 3.5f;
  EXPECT_FALSE(CValueRange::Overlaps(a, c, 0));
  // The margin adds to the reach: 1 + 2 + 0.6 = 3.6, past the distance of 3.5.
  EXPECT_TRUE(CValueRange::Overlaps(a, c, 0.6f));
  c.m_fCentreY = 0;
  c.m_fCentreX = 4.5f;
  EXPECT_TRUE(CValueRange::Overlaps(a, c, 0));
  c.m_fCentreX = 0.5f;
  EXPECT_TRUE(CValueRange::Overlaps(a, c, 0)) << "centres closer than 1";
}

}  // namespace
