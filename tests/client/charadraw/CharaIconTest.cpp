// The icon form of the character drawing: an item lying on the field shows
// an icon of an icon set instead of a character, at three quarters of the
// draw's scale, its point half the icon's width in and three quarters of its
// height down; and an actor with a look category (an item) takes its
// category's icon as its look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CCharaDrawCl.h"
#include "CharaDrawView.h"
#include "CFieldMapData.h"
#include "CGameInterfaceCl.h"
#include "IcndWriter.h"
#include "LatticeMaps.h"
#include "SprAnimFixture.h"
#include "t_ActorCreateInfo.h"
#include "t_FieldView.h"

#include <ZivA_CNIconManager.h>
#include <ZivA_CNStdIcon.h>

namespace {

using namespace zorvtest;

constexpr int kItemSet = 1;
constexpr uint32_t kSide = 32;
// Icons 0-7 red but icon 5, green; opaque 5-bit channels at their top.
constexpr uint16_t kRed16 = 0xFC00, kGreen16 = 0x83E0;
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
constexpr int kGreenIcon = 5;
// Category 16 ("OTHER") starts at icon 3 of the set.
constexpr uint32_t kOtherCategory = 16, kOtherFirst = 3;

// The client's interface with the test's icon manager, for as long as it stands.
class IconInterface {
 public:
  explicit IconInterface(qvk::CNIconManager* pIcons) {
    m_gi.m_pIconMan = pIcons;
    SetGameInterface(&m_gi);
  }
  ~IconInterface() {
    m_gi.m_pIconMan = nullptr;
    SetGameInterface(nullptr);
  }
  IconInterface(const IconInterface&) = delete;
  IconInterface& operator=(const IconInterface&) = delete;

 private:
  CGameInterfaceCl m_gi;
};

class CharaIcon : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    std::vector<IcndIcon> iconList;
    for (int i = 0; i < 8; ++i)
      iconList.push_back({IcndStore::Plain, std::vector<uint16_t>(kSide * kSide, i == kGreenIcon ? kGreen16 : kRed16)});
    folder.Write("icons.icd", BuildIcnd(kSide, {{"WEAPON", 0, 1}, {"OTHER", kOtherFirst, 2}}, iconList));
    auto* set = new qvk::CNStdIcon(&graphics_);
    ASSERT_EQ(0, set->Load((folder.Path() / "icons.icd").string().c_str(), 128, 128, 1));
    icons.AddIconSet(kItemSet, qvk::TNref_ptr<qvk::CNIconSet>(set));
  }
  void ReleaseUsers() override {
    look.ClearParts();
    icons.ReleaseAll();
  }
  std::vector<uint32_t> Draw(CCharaDrawCl& drawn, qvk::CNVec2 pos, POINT offset = {0, 0}, float scale = 1.0f) {
    return Drawn([&] { drawn.DrawField(device_, view, pos, offset, 0.0f, 0xFFFFFFFF, 0, scale, false, 0); });
  }

  qvk::CNIconManager icons{&graphics_};
  CCharaDrawCl look;
  t_FieldView view = charadrawtest::TestFieldView();
};

TEST_F(CharaIcon, TheIconStandsOnThePointAtThreeQuartersOfTheScale) {
  ASSERT_TRUE(look.InitIcon(&icons, kItemSet, kGreenIcon));
  EXPECT_TRUE(look.IsIconForm());
  // World (400, 300) is screen (300, 260); a 32 x 32 icon at 0.75 is 24 x 24,
  // 12 to either side and 18 above the point, 6 below it.
  const struct {
    const char* what;
    float zoom;
    POINT origin, offset;
    float scale;
    const char* box;
  } cases[] = {
      {"plain", 1.0f, {0, 0}, {0, 0}, 1.0f, "288,242,312,266"},
      {"offset", 1.0f, {0, 0}, {8, -4}, 1.0f, "296,238,320,262"},
      {"scaled", 1.0f, {0, 0}, {0, 0}, 2.0f, "276,224,324,272"},
      // (300 x 2 + 10, 260 x 2 + 20) = (610, 540); 48 x 48.
      {"zoomed", 2.0f, {10, 20}, {0, 0}, 1.0f, "586,504,634,552"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    view.m_fZoom = c.zoom;
    view.m_nOriginX = c.origin.x;
    view.m_nOriginY = c.origin.y;
    const std::vector<uint32_t> frame = Draw(look, {400.0f, 300.0f}, c.offset, c.scale);
    EXPECT_EQ(c.box, Str(Box(frame, kGreen)));
    EXPECT_EQ("0,0,0,0", Str(Box(frame, kRed))) << "only the icon asked for";
  }
}

TEST_F(CharaIcon, NothingShowsOffScreenMirroredOrWithoutTheIcon) {
  ASSERT_TRUE(look.InitIcon(&icons, kItemSet, kGreenIcon));
  view.m_nVisibleRight = 6;  // x below 384
  EXPECT_EQ("0,0,0,0", Str(Box(Draw(look, {400.0f, 300.0f}), kGreen))) << "its cell is off screen";
  view.m_nVisibleRight = 40;
  std::vector<uint32_t> frame =
      Drawn([&] { look.DrawFieldMirrored(device_, view, {400.0f, 300.0f}, 0.5f, 0xFFFFFFFF, 0, 1.0f, false); });
  EXPECT_EQ("0,0,0,0", Str(Box(frame, kGreen))) << "no mirror image of an icon";
  CCharaDrawCl missing;
  ASSERT_TRUE(missing.InitIcon(&icons, 9, kGreenIcon));
  EXPECT_EQ("0,0,0,0", Str(Box(Draw(missing, {400.0f, 300.0f}), kGreen))) << "no such icon set";
  ASSERT_TRUE(missing.InitIcon(&icons, kItemSet, -1));
  EXPECT_EQ("0,0,0,0", Str(Box(Draw(missing, {400.0f, 300.0f}), kRed))) << "no such icon";
  EXPECT_FALSE(missing.InitIcon(nullptr, kItemSet, kGreenIcon));
  EXPECT_FALSE(missing.IsIconForm());
}

TEST_F(CharaIcon, IconLooksCompareByTheirIcon) {
  CCharaDrawCl a, b, character;
  ASSERT_TRUE(a.InitIcon(&icons, kItemSet, 4));
  ASSERT_TRUE(b.InitIcon(&icons, kItemSet, 4));
  EXPECT_TRUE(a.IsSameLook(b));
  ASSERT_TRUE(b.InitIcon(&icons, kItemSet, 5));
  EXPECT_FALSE(a.IsSameLook(b));
  ASSERT_TRUE(b.InitIcon(&icons, 2, 4));
  EXPECT_FALSE(a.IsSameLook(b));
  EXPECT_FALSE(a.IsSameLook(character)) << "an icon is never a character";
  EXPECT_FALSE(character.IsSameLook(a));
  b.CopyFrom(a);
  EXPECT_TRUE(b.IsSameLook(a)) << "a copy shows the same icon";
  EXPECT_EQ(Str(Box(Draw(a, {400.0f, 300.0f}), kRed)), Str(Box(Draw(b, {400.0f, 300.0f}), kRed)));
  a.ClearParts();
  EXPECT_FALSE(a.IsIconForm());
  EXPECT_EQ("0,0,0,0", Str(Box(Draw(a, {400.0f, 300.0f}), kRed)));
}

// Record 37 gives an item's look category and index: its look is the icon of
// the category's first icon plus the index, and it fades in without waiting
// for character images it never loads.
TEST_F(CharaIcon, AnItemActorShowsItsCategorysIcon) {
  const IconInterface scope(&icons);
  auto map = fieldtest::MakeLattice(std::vector<std::string>(60, std::string(40, '.')));
  CActorManagerCl actors;
  CActorListCl list;
  list.Init(7, map.get(), &actors);
  t_ActorCreateInfo info;
  info.m_qwUid = 0x77;
  info.m_dwKind = CActorCl::KIND_NPC;
  info.m_dwLookCategory = kOtherCategory;
  info.m_ushLookIndex = kGreenIcon - kOtherFirst;
  CActorCl* item = list.Create(info);
  ASSERT_NE(nullptr, item);
  item->SetWorldPosSnap({400.0f, 300.0f});
  item->CreateLook();
  ASSERT_NE(nullptr, item->GetLook());
  EXPECT_TRUE(item->GetLook()->IsIconForm());
  ASSERT_NE(nullptr, item->GetLookHolder());
  EXPECT_EQ(item->GetLook(), item->GetLookHolder()->GetObject()) << "effects see the icon look";
  item->SetFade(1.0f, 1.0f, 0.25f);
  const std::vector<uint32_t> frame = Drawn([&] { item->DrawLook(device_, view); });
  EXPECT_EQ("288,242,312,266", Str(Box(frame, kGreen)));
  item->SetFade(0.0f, 1.0f, 0.25f);
  item->StepFade();
  EXPECT_EQ(0.25f, item->m_fFade);
  actors.DeleteAll();
  list.Clear();
}

}  // namespace
