// Emote balloons: the animations an emote number names through the balloon
// list, their one pass on the frame clock, replacement and removal, and
// drawing at the actor's point.
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlView.h"
#include "Battle/DrawBattleActorHud.h"
#include "CEmotionIcon.h"
#include "CEmotionIconManager.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CSprAnim.h"
#include "CVrpProcessCl.h"
#include "EmoteList.h"
#include "Gam_CNVrpSys.h"

#include "EmoteListWriter.h"
#include "PkdfWriter.h"
#include "SprAnimFixture.h"

namespace {

using namespace zorvtest;

class EmotionIcons : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    folder.Write("data/resource/emotion.bnd", BuildBnkd({BnkdSolid("red", 8, 8, kAnimRed)}));
    folder.Write("data/resource/emotionamd.pkd",
                 BuildPkdf({{"idx.amd", ImageZeroAnim(3)}, {"bikkuri.amd", ImageZeroAnim(4)}}));
    folder.Write("data/resource/grp.amd", ImageZeroAnim(5));
  }
  void ReleaseUsers() override { icons.Clear(); }
  void Init(const std::vector<std::pair<int32_t, std::string>>& entries) {
    folder.Write("data/resource/EmoteBalloonList.bin", BuildEmoteBalloonList(entries));
    ASSERT_TRUE(icons.Init(fileSys.get(), &pkdMap, &banks));
  }
  // Updates until the actor's balloon is gone; the update that removed it (0: never within the limit).
  int UpdatesUntilGone(uint64_t actor, int limit = 40) {
    for (int n = 1; n <= limit; ++n) {
      icons.Update();
      if (icons.Find(actor) == nullptr) return n;
    }
    return 0;
  }
  CEmotionIconManager icons;
};

// 10201000: set 10, group 20, index 1000; index key 101000, group key 1020.
constexpr int32_t kSurprise = 10201000;

TEST_F(EmotionIcons, ABalloonPlaysItsAnimationsOnceAndGoes) {
  Init({{101000, "idx.amd"}, {1020, "grp.amd"}, {105000, "idx.amd"}});
  const uint64_t actor = 0x100000002ull;
  CEmotionIcon* both = icons.Show(actor, kSurprise);
  ASSERT_NE(both, nullptr);
  EXPECT_NE(both->GetIndexAnim(), nullptr);
  EXPECT_NE(both->GetGroupAnim(), nullptr);
  fileSys->WaitAll(true);
  EXPECT_EQ(UpdatesUntilGone(actor), 5);  // the longer one (5 steps) decides

  CEmotionIcon* indexOnly = icons.Show(actor, 10205000);  // group key 1020 too: both
  ASSERT_NE(indexOnly, nullptr);
  CEmotionIcon* alone = icons.Show(7, 105000);  // set 0: index key 5000 is not listed, group key 10
  EXPECT_EQ(alone, nullptr);
  fileSys->WaitAll(true);
  EXPECT_EQ(UpdatesUntilGone(actor), 5);
}

TEST_F(EmotionIcons, AnUnknownNumberLeavesTheCurrentBalloonAndAKnownOneReplacesIt) {
  Init({{101000, "idx.amd"}, {201000, "idx.amd"}});
  CEmotionIcon* first = icons.Show(1, kSurprise);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetGroupAnim(), nullptr);
  EXPECT_EQ(icons.Show(1, 0), nullptr);
  EXPECT_EQ(icons.Show(1, -1), nullptr);
  EXPECT_EQ(icons.Find(1), first);
  CEmotionIcon* second = icons.Show(1, 20201000);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(icons.Find(1), second);
  EXPECT_EQ(icons.GetCount(), 1u);
  icons.Erase(1);
  EXPECT_EQ(icons.Find(1), nullptr);
}

TEST_F(EmotionIcons, WithoutAListFileTheBuiltInBalloonAndTheEmoteListExist) {
  ASSERT_TRUE(icons.Init(fileSys.get(), &pkdMap, &banks));
  EXPECT_STREQ(icons.GetBalloonList().Find(101001), "bikkuri.amd");
  EXPECT_EQ(GetEmoteListCount(), 54);
  CEmotionIcon* icon = icons.Show(9, 10201001);
  ASSERT_NE(icon, nullptr);
  fileSys->WaitAll(true);
  EXPECT_EQ(UpdatesUntilGone(9), 4);
}

TEST_F(EmotionIcons, ABalloonWhoseAnimationNeverLoadsStaysUntilErased) {
  Init({{101000, "absent.amd"}});
  ASSERT_NE(icons.Show(3, kSurprise), nullptr);
  fileSys->WaitAll(true);
  EXPECT_EQ(UpdatesUntilGone(3), 0);
  icons.Erase(3);
  EXPECT_EQ(icons.GetCount(), 0u);
}

TEST_F(EmotionIcons, WithoutItsBankNoBalloonIsMade) {
  std::filesystem::remove(folder.Path() / "data/resource/emotion.bnd");
  Init({{101000, "idx.amd"}});
  EXPECT_EQ(icons.Show(3, kSurprise), nullptr);
}

// The forwarders reach the balloons of the running process's game context,
// by the whole 64-bit actor id; without a game context they do nothing.
TEST_F(EmotionIcons, TheForwardersShowAndEraseOnTheGameContextsBalloons) {
  ShowEmotionIcon(3, kSurprise);
  EraseEmotionIcon(3);
  CGameInterfaceCl gi;
  gi.m_pVrpSys = new qvk::CNVrpSys;
  gi.m_pVrpSys->ResetProcessId();
  auto* process = new CVrpProcessCl;
  ASSERT_NE(gi.m_pVrpSys->CreateProcess("main", process), 0u);
  ASSERT_TRUE(process->Create());
  CGameContextCl* context = process->m_pGameContext;
  ASSERT_TRUE(context->Create());
  SetGameInterface(&gi);
  folder.Write("data/resource/EmoteBalloonList.bin", BuildEmoteBalloonList({{101000, "idx.amd"}}));
  CEmotionIconManager* balloons = context->m_pEmotionIcons;
  ASSERT_TRUE(balloons->Init(fileSys.get(), &pkdMap, &banks));
  const uint64_t actor = 0x0000000500000003ull;
  ShowEmotionIcon(actor, kSurprise);
  EXPECT_NE(balloons->Find(actor), nullptr);
  EXPECT_EQ(balloons->Find(3), nullptr);
  EraseEmotionIcon(3);
  EXPECT_NE(balloons->Find(actor), nullptr);
  EraseEmotionIcon(actor);
  EXPECT_EQ(balloons->GetCount(), 0u);
  SetGameInterface(nullptr);
  gi.Release();
}

TEST_F(EmotionIcons, ABalloonDrawsItsAnimationsAtThePointScaled) {
  Init({{101000, "idx.amd"}});
  CEmotionIcon* icon = icons.Show(1, kSurprise);
  ASSERT_NE(icon, nullptr);
  const float at[2] = {300.0f, 120.0f};
  const auto draw = [&] {
    icon->GetIndexAnim()->CheckLoaded();
    icon->Draw(device_, at, 2.0f);
  };
  Drawn(draw);  // the bank and the animation load, then the image
  const std::vector<uint32_t> frame = Drawn(draw);
  EXPECT_EQ(Str(Box(frame, kAnimRed)), Centred(300, 120, 16, 16));
}

// In battle a fighter's balloon stands at its head: its point moved by its
// plate offset and up by its head offset, scaled by the view; also in a
// screen shot, and only for the fighter that has one.
TEST_F(EmotionIcons, AFightersBalloonDrawsAtItsHeadInBattle) {
  Init({{101000, "idx.amd"}});
  CBtlActorManagerCl actors;
  t_BtlActorCreateInfo info;
  info.qwUid = 7;
  info.dwKind = 2;
  info.anPlateOffset[0] = 10;
  info.anPlateOffset[1] = -4;
  info.nHeadOffset = -60;
  CBtlActorCl* fighter = actors.Create(info);
  info.qwUid = 8;
  CBtlActorCl* other = actors.Create(info);
  ASSERT_NE(fighter, nullptr);
  ASSERT_NE(other, nullptr);
  fighter->SetPosition(150.0f, 0.0f);
  other->SetPosition(50.0f, 0.0f);
  CEmotionIcon* icon = icons.Show(7, kSurprise);
  ASSERT_NE(icon, nullptr);
  t_BtlViewParam view;
  view.fOriginX = 100.0f;
  view.fOriginY = 300.0f;
  view.fPixelsPerUnit = 2.0f;
  const std::vector<t_BtlDrawEntry> order{{other, 0}, {fighter, 0}};
  for (bool shot : {false, true}) {
    SCOPED_TRACE(shot ? "shot" : "no shot");
    const auto draw = [&] {
      icon->GetIndexAnim()->CheckLoaded();
      DrawBattleActorHud(device_, nullptr, nullptr, &icons, view, order, shot);
    };
    Drawn(draw);
    // (100 + (150 + 10) x 2, 300 + (0 - 4 - 60) x 2): an 8 x 8 image at twice its size.
    EXPECT_EQ(Str(Box(Drawn(draw), kAnimRed)), Centred(420, 172, 16, 16));
  }
}

}  // namespace
