// The system menu: each button's part from "ui\systemmenu.bcv" placed on the
// client area; the hovered button drawn in full colour and the others dimmed;
// the background between buttons drags; a press and release toggles the
// button's window (found by id) and a release over no button does nothing.
#include "../ui/UiSceneFixture.h"
#include "CGWLayoutFrame.h"
#include "CGWSystemMenu.h"
#include "SkinFileWriter.h"
#include "UiTextureSet.h"

#include <CGWImageSrcManager.h>

#include <string>
#include <vector>

namespace {

using zorvtest::UiImageColour;

// Part name, image id; each drawn from test piece id - 100, 16 x 16, the
// k-th of the table 20 pixels below the one before, 4 from the left.
constexpr struct {
  const char* name;
  int id;
} kParts[] = {
    {"GW_IMG_SYSMENU_STATUS", 147}, {"GW_IMG_SYSMENU_OPTION", 155},    {"GW_IMG_SYSMENU_EMOTE", 156},
    {"GW_IMG_SYSMENU_HELP", 157},   {"GW_IMG_SYSMENU_SKIL", 152},      {"GW_IMG_SYSMENU_ITEM", 149},
    {"GW_IMG_SYSMENU_FRIEND", 153}, {"GW_IMG_SYSMENU_PARTY", 154},     {"GW_IMG_SYSMENU_COOK", 158},
    {"GW_IMG_SYSMENU_LOGOUT", 159}, {"GW_IMG_SYSMENU_CHATFILTER", 162}};
constexpr int kWidth = 44;

class PlainFrame : public CGWLayoutFrame {};

class SystemMenu : public uitest::UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    std::vector<zorvtest::SkinPartRow> rows;
    for (size_t k = 0; k < std::size(kParts); ++k) {
      const int piece = kParts[k].id - 100, top = 20 * static_cast<int>(k);
      zorvtest::SkinPartRow row{kParts[k].name,
                                "UI\\image\\test_pieces.tga",
                                {(piece % 16) * 24 + 4, (piece / 16) * 24 + 4, 16, 16}};
      // Placed at (4, top)-(20, top + 16) of the client: the left and top edges move by the
      // first two values, the right and bottom by the first two plus the last two.
      const int place[4] = {4, top, 16 - kWidth, 16 - 364};
      for (int i = 0; i < 4; ++i) row.offset[i] = row.hit[i] = place[i];
      rows.push_back(row);
    }
    m_Folder.Write("data/ui/systemmenu.bcv", zorvtest::BuildSkinFile(rows));
    ASSERT_TRUE(menu.Create(&Ui(), nullptr, 0, 0, kWidth, 364, 0x8000022, 0, nullptr, nullptr, 14, 0, 0));
    menu.GetImageSrc()->LoadAll();
    FinishLoads();
    ASSERT_TRUE(status.Create(&Ui(), u"status", 300, 100, 100, 100, 0x104002, 0, nullptr, nullptr, 20, 0, 0));
  }
  void TearDown() override {
    status.DestroyWindow();
    menu.DestroyWindow();
    menu.GetImageSrc()->ClearTextures();
    UiSceneFixture::TearDown();
  }
  POINT ButtonPoint(size_t k) const {
    const RECT& c = menu.ClientRectScreen();
    return {c.left + 10, c.top + 20 * static_cast<int>(k) + 8};
  }
  void Press(POINT down, POINT up) {
    menu.HitTest(down);
    menu.OnButtonDown(1, 0, down.x, down.y);
    menu.HitTest(up);
    menu.OnButtonUp(1, 0, up.x, up.y);
    Ui().PumpMessages();
  }
  bool StatusShown() const { return (status.GetStyle() & GWS_VISIBLE) != 0; }

  CGWSystemMenu menu;
  PlainFrame status;
};

TEST_F(SystemMenu, TheHoveredButtonIsFoundAndDrawnInFullColourTheOthersDimmed) {
  EXPECT_EQ(menu.HitTest(ButtonPoint(5)), GW_HT_CLIENT);
  EXPECT_EQ(menu.m_nHoverIndex, 149 - 146);
  EXPECT_EQ(menu.m_PartColor[3], CGWSystemMenu::kHoverColor);
  EXPECT_EQ(menu.m_PartColor[1], CGWSystemMenu::kNormalColor);
  const std::vector<uint32_t> frame = DrawWith([&] { menu.OnDraw(&graphics_, 0); });
  const RECT& c = menu.ClientRectScreen();
  FramePicture expected(kBackground);
  expected.Paint({c.left + 4, c.top + 100, c.left + 20, c.top + 116}, UiImageColour(149 - 100));
  expected.Expect([&] {
    std::vector<uint32_t> only = frame;  // the hovered button, every other place as the background
    for (size_t k = 0; k < std::size(kParts); ++k)
      if (k != 5)
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x)
            only[size_t(c.top + 20 * int(k) + y) * 800 + size_t(c.left + 4 + x)] = kBackground;
    return only;
  }());
  // Another button: its colour dimmed and blended (alpha 0xC8), neither full nor the background.
  const uint32_t dim = frame[size_t(c.top + 8) * 800 + size_t(c.left + 10)] & 0xFFFFFF;
  EXPECT_NE(dim, UiImageColour(147 - 100) & 0xFFFFFF);
  EXPECT_NE(dim, kBackground & 0xFFFFFF);
}

TEST_F(SystemMenu, TheBackgroundBetweenButtonsDragsAndOutsideIsNothing) {
  const RECT& c = menu.ClientRectScreen();
  menu.HitTest(ButtonPoint(0));
  EXPECT_EQ(menu.HitTest({c.left + 30, c.top + 8}), GW_HT_CAPTION);
  EXPECT_EQ(menu.m_nHoverIndex, -1);
  EXPECT_EQ(menu.m_PartColor[1], CGWSystemMenu::kNormalColor);
  EXPECT_EQ(menu.HitTest({c.right + 5, c.top + 8}), GW_HT_NONE);
}

TEST_F(SystemMenu, APressAndReleaseTogglesTheButtonsWindow) {
  ASSERT_FALSE(StatusShown());
  Press(ButtonPoint(0), ButtonPoint(0));
  EXPECT_TRUE(StatusShown());
  EXPECT_EQ(Ui().GetCapture(), nullptr);
  Press(ButtonPoint(0), ButtonPoint(0));
  EXPECT_FALSE(StatusShown()) << "hidden as by its close box";
  // Released over the background: nothing.
  const RECT& c = menu.ClientRectScreen();
  Press(ButtonPoint(0), {c.left + 30, c.top + 8});
  EXPECT_FALSE(StatusShown());
  // A button whose window does not exist (the options, 27): nothing, and no failure.
  Press(ButtonPoint(1), ButtonPoint(1));
  EXPECT_FALSE(StatusShown());
}

TEST(SystemMenuButtons, IndexesAndTheirWindows) {
  const std::pair<int, uint32_t> rows[] = {{1, 20},  {3, 2},   {6, 9},   {7, 31},  {8, 12}, {9, 27},
                                           {10, 10}, {11, 29}, {12, 28}, {13, 50}, {16, 76}};
  for (const auto& [index, window] : rows) EXPECT_EQ(CGWSystemMenu::WindowOfIndex(index), window) << index;
  for (int index : {-1, 0, 2, 4, 5, 14, 15}) EXPECT_EQ(CGWSystemMenu::WindowOfIndex(index), 0u) << index;
}

}  // namespace
