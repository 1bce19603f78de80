// The start-up registrations: the common image sources with their strips
// worked out by hand, the order kept when a registration is refused, and
// the cursor, target-mark and character-resource lists.
#include "StartupRegistration.h"

#include "BattleBg.h"
#include "CAnimCursorManager.h"
#include "CCharaResManager.h"
#include "CImageSrcRegistry.h"
#include "CSprAnimTable.h"

#include "PkdfWriter.h"
#include "SprAnimFixture.h"

#include <tuple>

namespace {

using namespace zorvtest;

// Each test gets an empty registry of its own; the file system, the package map, the image banks
// and the data folder come from the base fixture. ReleaseUsers is the base's hook, filled here to
// empty the registry.
class StartupRegistration : public SprAnimFixture {
 protected:
  void ReleaseUsers() override { registry.Clear(); }
  // A tuple lets one EXPECT_EQ compare all four edges, as RECT has no comparison of its own.
  static std::tuple<LONG, LONG, LONG, LONG> Rect(const CImageSrcObj* source) {
    const RECT& r = source->GetSrcRect();
    return {r.left, r.top, r.right, r.bottom};
  }
  // The id must be registered, since the result of Find is used unchecked. Load and the first
  // GetTexture each start work that WaitAll finishes, so only the second GetTexture is returned.
  qvk::CNDxStdTexture* TextureOf(int32_t id) {
    registry.Load(id);
    fileSys->WaitAll(true);
    registry.Find(id)->GetTexture();  // the first asks for the image
    fileSys->WaitAll(true);
    return registry.Find(id)->GetTexture();
  }
  CImageSrcRegistry registry;
};

TEST_F(StartupRegistration, HazeImagesAndSkillNameStripsLieWhereTheRuleSays) {
  ASSERT_TRUE(RegisterCommonImageSources(registry, &banks));
  using R = std::tuple<LONG, LONG, LONG, LONG>;
  // From id 10 on, with n = id - 10, a strip is 256 x 32 at left 256 * (n / 16 % 2) and top 32 *
  // (n % 16). For id 59, n is 49, which gives left 256 and top 32. Id 9 stands outside this run
  // and has the last place of its image.
  const struct {
    int32_t id;
    R rect;
  } cases[] = {
      {1, R{0, 0, 48, 48}},      {2, R{0, 0, 88, 48}},       {4, R{0, 0, 48, 88}},
      {7, R{0, 0, 88, 48}},      {9, R{256, 480, 512, 512}}, {10, R{0, 0, 256, 32}},
      {25, R{0, 480, 256, 512}}, {26, R{256, 0, 512, 32}},   {41, R{256, 480, 512, 512}},
      {42, R{0, 0, 256, 32}},    {57, R{0, 480, 256, 512}},  {58, R{256, 0, 512, 32}},
      {59, R{256, 32, 512, 64}},
  };
  for (const auto& c : cases) {
    ASSERT_NE(registry.Find(c.id), nullptr) << c.id;
    EXPECT_EQ(Rect(registry.Find(c.id)), c.rect) << c.id;
  }
  EXPECT_EQ(registry.Find(60), nullptr);

  // The two sheets are written after the registration has passed and before TextureOf first needs
  // them.
  folder.Write("data/resource/skillfont.bnd",
               BuildBnkd({BnkdSolid("skillfont_00.tga", 512, 512, kAnimRed),
                          BnkdSolid("skillfont_01.tga", 512, 512, kAnimGreen)}));
  qvk::CNDxStdTexture* first = TextureOf(10);
  ASSERT_NE(first, nullptr);
  // A 512 x 512 sheet holds 32 strips, so ids 10 to 41 fill the first one and 42 begins the
  // second, which id 9 shares.
  EXPECT_EQ(TextureOf(41), first);
  EXPECT_NE(TextureOf(42), first);
  EXPECT_EQ(TextureOf(42), TextureOf(9));
}

TEST_F(StartupRegistration, ARefusedIdEndsTheListAndKeepsThoseBeforeIt) {
  const RECT taken{0, 0, 4, 4};
  // The second argument is the id: this 4 x 4 source takes id 5 before the common list gets there.
  ASSERT_TRUE(registry.Register(7, 5, "", &banks, "resource/other.bnd", "x.tga", &taken, nullptr));
  EXPECT_FALSE(RegisterCommonImageSources(registry, &banks));
  // Nothing is rolled back: 1 to 4 stay, 5 keeps the earlier source, and 6 is not reached.
  for (int32_t id = 1; id <= 4; ++id) EXPECT_NE(registry.Find(id), nullptr) << id;
  EXPECT_EQ(Rect(registry.Find(5)), std::make_tuple(0, 0, 4, 4));
  EXPECT_EQ(registry.Find(6), nullptr);
}

TEST_F(StartupRegistration, CursorsAndTargetMarksRegisterOnce) {
  CAnimCursorManager cursors;
  ASSERT_TRUE(cursors.Init(fileSys.get(), &pkdMap, &banks));
  EXPECT_TRUE(RegisterCursorAnims(cursors));
  EXPECT_FALSE(RegisterCursorAnims(cursors));  // id 1 is taken now
  cursors.Release();

  // Only mark 6's animation exists: the others cannot be shown.
  folder.Write("data/resource/target_a.bnd", BuildBnkd({BnkdSolid("red", 8, 8, kAnimRed)}));
  folder.Write("data/resource/targetmark_amd.pkd", BuildPkdf({{"target11.amd", ImageZeroAnim(4)}}));
  CSprAnimTable marks;
  ASSERT_TRUE(marks.Init(fileSys.get(), &pkdMap, &banks));
  EXPECT_TRUE(RegisterTargetMarkAnims(marks));
  EXPECT_FALSE(RegisterTargetMarkAnims(marks));
  // Gives -2 when Select refuses the id, which keeps that case apart from the -1 of CheckLoaded.
  // The second wait covers loads that the first CheckLoaded may start.
  const auto loaded = [&](int32_t id) {
    if (!marks.Select(id)) return -2;
    fileSys->WaitAll(true);
    marks.GetInstance()->CheckLoaded();
    fileSys->WaitAll(true);
    return marks.GetInstance()->CheckLoaded();
  };
  EXPECT_EQ(loaded(6), 1);
  // Mark 5 is registered, so Select takes it, but its animation is missing; 7 is refused by Select
  // itself.
  EXPECT_EQ(loaded(5), -1);
  EXPECT_EQ(loaded(7), -2);
  marks.Release();
}

TEST_F(StartupRegistration, SpriteResourcesFailWithoutTheirTablesAndLeaveTheFolder) {
  // A known value is set first, so that a failed start which changed the folder would show.
  SetBattleBgFolder("before/");
  CCharaResManager manager;
  manager.Init(fileSys.get(), &pkdMap, nullptr);
  EXPECT_FALSE(InitSpriteResources(manager));
  EXPECT_STREQ(GetBattleBgFolder(), "before/");
  manager.Clear();
  // The folder is set through a free function and outlives the fixture, so the test clears what it
  // set.
  SetBattleBgFolder(nullptr);
}

}  // namespace
