// The result display over a small battle font texture loaded through the
// image map: its cell sheet as the table gives it, the count panel that
// counts up one step per 8 frames, restarts on a lower count and closes,
// with and without the effects, and nothing before the texture has loaded.
#include <gtest/gtest.h>

#include "Battle/CBtlResultHud.h"
#include "Battle/CSprite2DRoot.h"
#include "TgaWriter.h"
#include "UiImageFixture.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr float kIntroAlpha = 128.0f / 255.0f;

// Writes a font texture to disk, builds the display on it and drives it frame by frame. A derived
// fixture can leave the load pending through loadNow.
class ResultHud : public UiImageFixture {
 protected:
  void SetUp() override {
    UiImageFixture::SetUp();
    if (HasFatalFailure()) return;
    zorvtest::TgaImage image;
    // The sheet needs the full 512 pixels: the list 8 cell starts at x 320 and is 192 wide, so it
    // ends exactly at the right edge. The pixels themselves are one flat grey, since the tests
    // look at cells and nodes rather than at the picture.
    image.width = image.height = 512;
    image.pixels.assign(512u * 512u, 0xFF808080u);
    const std::filesystem::path folder = m_Folder.Path() / "data" / "resource";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "battlefont.tga", std::ios::binary) << zorvtest::WriteTga(image);
    hud = std::make_unique<CBtlResultHud>();
    // The file has to be on disk and the display made before the loads are finished here.
    if (loadNow) FinishLoads();
  }
  void TearDown() override {
    // The display goes first, while the image fixture it loaded through is still up.
    hud.reset();
    UiImageFixture::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) hud->Update();
  }
  // The digits the count panel shows now, from its cells.
  std::string Shown() const {
    std::string text;
    // The count nodes hold the caption as well as the digits. Digits are the nodes of cell list 0,
    // where the cell number is the digit itself; the caption is in list 6 and is skipped.
    for (const CSprite2D* node : hud->GetCountNodes())
      if (node->m_nList == 0) text += char('0' + node->m_nCell);
    return text;
  }

  std::unique_ptr<CBtlResultHud> hud;
  bool loadNow = true;
};

TEST_F(ResultHud, TheCellSheetFollowsTheFontTable) {
  ASSERT_TRUE(hud->MakeCellSheet());
  const CSprite2DList& sheet = *hud->GetCellSheet();
  struct Case {
    int list, cell, x, y, w, h;
  };
  // In the digit lists 0 and 9 the picture of 0 comes last in the row: digit n from 1 to 9 starts
  // at x = (n - 1) * 48, so 5 is at 192 and 9 at 384, while 0 is at 432.
  const Case cases[] = {
      {0, 0, 432, 80, 48, 40},  {0, 1, 0, 80, 48, 40},    {0, 9, 384, 80, 48, 40},
      {2, 3, 64, 12, 32, 22},   {6, 0, 326, 129, 96, 30}, {8, 0, 320, 174, 192, 24},
      {9, 0, 432, 264, 48, 40}, {9, 5, 192, 264, 48, 40}, {12, 0, 224, 320, 96, 48},
      {13, 0, 0, 376, 224, 48},
  };
  for (const Case& c : cases) {
    const CSprite2DList::t_Cell* cell = sheet.GetCell(c.list, c.cell);
    ASSERT_NE(cell, nullptr) << c.list << "/" << c.cell;
    EXPECT_EQ((std::vector<int>{cell->x, cell->y, cell->w, cell->h}), (std::vector<int>{c.x, c.y, c.w, c.h}))
        << c.list << "/" << c.cell;
  }
  EXPECT_EQ(sheet.GetCell(0, 10), nullptr);
}

TEST_F(ResultHud, ACountOpensAtOnceAndThenRisesOneStepPerEightFrames) {
  hud->SetTargetCount(1);
  Frames(1);
  EXPECT_EQ(hud->GetShownCount(), 1);
  EXPECT_EQ(Shown(), "1");
  ASSERT_NE(hud->GetPanel(), nullptr);
  hud->SetTargetCount(3);
  // The eight-frame wait lies between two rises, not before the first. The count goes to 2 in this
  // frame, holds for seven more and reaches 3 on the eighth.
  Frames(1);
  EXPECT_EQ(hud->GetShownCount(), 2) << "the first rise is at once";
  EXPECT_EQ(Shown(), "2");
  Frames(7);
  EXPECT_EQ(hud->GetShownCount(), 2);
  Frames(1);
  EXPECT_EQ(hud->GetShownCount(), 3);
  Frames(20);
  EXPECT_EQ(hud->GetShownCount(), 3);
  // Rising keeps the same panel and swaps its digits; a second tree appears when the count falls.
  EXPECT_EQ(hud->GetTrees().size(), 1u);
}

TEST_F(ResultHud, TheIntroZoomsTheCaptionAndSlidesTheBarIn) {
  // A count that opens the panel is shown directly, without stepping up from 1, so there is one
  // digit node. It stays the same through the frames below, which keeps the caption and digit
  // pointers usable.
  hud->SetTargetCount(5);
  Frames(1);
  const CSprite2D* caption = hud->GetCountNodes().front();
  EXPECT_EQ(caption->m_nList, 6);
  EXPECT_FLOAT_EQ(caption->m_fScaleX, 4.0f);
  EXPECT_FLOAT_EQ(caption->m_vLocal.x, -48.0f);
  EXPECT_FLOAT_EQ(caption->m_vLocal.y, 16.0f);
  EXPECT_FLOAT_EQ(caption->m_afColor[3], kIntroAlpha);
  const CSprite2D* digit = hud->GetCountNodes().back();
  EXPECT_FLOAT_EQ(digit->m_vLocal.x, -30.0f - 48.0f) << "one digit starts 30 left of the caption";
  EXPECT_FLOAT_EQ(digit->m_vLocal.y, -10.0f + 16.0f);
  const CSprite2D* bar = nullptr;
  for (const auto& child : hud->GetPanel()->m_Children)
    if (child->m_nList == 8) bar = child.get();
  ASSERT_NE(bar, nullptr);
  // The bar rests at -80 and starts 400 to the right of that, at 320 and fully transparent. The
  // caption and digit share the start offset of -48 and 16, so the digit begins at -30 - 48 = -78.
  EXPECT_FLOAT_EQ(bar->m_vLocal.x, -80.0f + 400.0f);
  EXPECT_FLOAT_EQ(bar->m_vLocal.y, 14.0f);
  EXPECT_FLOAT_EQ(bar->m_afColor[3], 0.0f);
  Frames(21);
  EXPECT_FLOAT_EQ(caption->m_fScaleX, 1.0f);
  EXPECT_FLOAT_EQ(caption->m_vLocal.x, 0.0f);
  EXPECT_FLOAT_EQ(bar->m_vLocal.x, -80.0f);
  EXPECT_FLOAT_EQ(bar->m_afColor[3], 1.0f);
  EXPECT_FLOAT_EQ(digit->m_vLocal.x, -30.0f);
}

TEST_F(ResultHud, ALowerCountSendsThePanelOffAndOpensAFreshOne) {
  hud->SetTargetCount(5);
  Frames(1);
  // The old panel may still be read after the restart because its tree lives on while it flies
  // off. Once the number of trees is back to 1, this pointer is dead.
  CSprite2D* oldPanel = hud->GetPanel();
  hud->SetTargetCount(2);
  Frames(1);
  EXPECT_EQ(hud->GetShownCount(), 2);
  EXPECT_EQ(Shown(), "2");
  EXPECT_NE(hud->GetPanel(), oldPanel);
  EXPECT_EQ(hud->GetTrees().size(), 2u);
  EXPECT_LT(oldPanel->m_vLocal.x, 0.0f) << "the old panel flies off to the left";
  Frames(60);
  EXPECT_EQ(hud->GetTrees().size(), 2u);
  Frames(2);
  EXPECT_EQ(hud->GetTrees().size(), 1u) << "its tree is gone once its move has ended";
  hud->SetTargetCount(0);
  Frames(1);
  // Closing clears the current panel at once, even though its tree still needs its time to fly
  // away.
  EXPECT_EQ(hud->GetPanel(), nullptr);
  EXPECT_EQ(hud->GetShownCount(), 0);
}

TEST_F(ResultHud, WithoutEffectsReplacedDigitsVanishAtOnce) {
  hud->m_byEffects = 0;
  hud->SetTargetCount(1);
  Frames(1);
  const CSprite2D* oldDigit = hud->GetCountNodes().back();
  EXPECT_FLOAT_EQ(oldDigit->m_fScaleX, 1.0f) << "no zoom";
  hud->SetTargetCount(2);
  Frames(1);
  EXPECT_EQ(Shown(), "2");
  size_t live = 0;
  // A replaced node stays in the child list with m_bDead set, so counting all the children would
  // give too many.
  for (const auto& child : hud->GetPanel()->m_Children) live += child->m_bDead ? 0 : 1;
  EXPECT_EQ(live, 3u) << "bar, caption and the one digit; no ghosts or scattering pieces";
  EXPECT_EQ(hud->GetTrees().front()->GetRoot()->m_Children.size(), 1u) << "only the anchor under the root";
  hud->SetTargetCount(0);
  // The closing frame counts too: this frame sends the panel off, and the 61 after it finish the
  // move and drop the tree.
  Frames(62);
  EXPECT_TRUE(hud->GetTrees().empty()) << "the closing panel still flies off over one second";
}

TEST_F(ResultHud, WithEffectsReplacedDigitsScatterInThreePieces) {
  hud->SetTargetCount(1);
  Frames(1);
  hud->SetTargetCount(2);
  Frames(1);
  const CSprite2D* root = hud->GetTrees().front()->GetRoot();
  size_t pieces = 0;
  // Scattered pieces hang under the root, not under the panel. The root's other child, the anchor,
  // has no texture, so the texture tells the pieces apart.
  for (const auto& child : root->m_Children) pieces += child->m_pTexture != nullptr ? 1 : 0;
  EXPECT_EQ(pieces, 2u * 3u) << "the old caption and digit, three pieces each";
  Frames(32);
  pieces = 0;
  for (const auto& child : root->m_Children) pieces += child->m_pTexture != nullptr ? 1 : 0;
  EXPECT_EQ(pieces, 0u);
}

TEST_F(ResultHud, ClearingDropsThePanelsButKeepsTheResult) {
  CBtlResultHud::t_Result result;
  result.nFirstTotal = 7;
  result.entries.push_back({3, 2});
  hud->Show(result);
  hud->SetTargetCount(4);
  Frames(1);
  // Clear also sets the target count back to 0, or the next Update would open the panel again. The
  // result is hidden but its data can still be read.
  hud->Clear();
  EXPECT_TRUE(hud->GetTrees().empty());
  EXPECT_EQ(hud->GetPanel(), nullptr);
  EXPECT_EQ(hud->GetTargetCount(), 0);
  EXPECT_FALSE(hud->IsResultShown());
  EXPECT_EQ(hud->GetResult().nFirstTotal, 7);
}

class ResultHudUnloaded : public ResultHud {
 protected:
  void SetUp() override {
    // This has to come before the base SetUp, which reads the flag as its last step.
    loadNow = false;
    ResultHud::SetUp();
  }
};

TEST_F(ResultHudUnloaded, NothingMovesBeforeTheFontHasLoaded) {
  hud->SetTargetCount(3);
  Frames(2);
  EXPECT_EQ(hud->GetShownCount(), 0);
  EXPECT_TRUE(hud->GetTrees().empty());
  EXPECT_EQ(hud->GetTargetCount(), 3) << "the count waits";
  // The target set before the load was kept, so the first Update with a texture opens the panel at
  // 3 directly.
  FinishLoads();
  Frames(1);
  EXPECT_EQ(hud->GetShownCount(), 3);
  EXPECT_EQ(Shown(), "3");
}

}  // namespace
