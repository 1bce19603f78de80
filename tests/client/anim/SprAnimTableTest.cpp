/*
 * Covers three things drawn over the game: the animated cursor, the mark on a selected target and
 * text labels. Cursor and mark work alike: shapes are registered under an id with an animation
 * file and an image bank, one id is chosen, the file system delivers the files, and Update moves
 * the animation on before it is drawn. Their results are read from rendered frames by colour and
 * bounding box. Labels are first turned into entries with screen position and depth, then drawn
 * through fonts that only record the calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CAnimCursorManager.h"
#include "CSprAnimTable.h"
#include "CTextEntryList.h"
#include "SprAnimFixture.h"
#include "t_BtlScreenMap.h"
#include "t_FieldView.h"

#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

namespace {

using namespace zorvtest;

// The red 8x8 image at (6, 0) of the anchor: mirrored shapes land at -6.
std::string Shape(uint16_t image = 0) {
  return BuildAnmdImage({{0, 0, {AnmdImagePart(6, 0, 0, 0, 8, 8, image)}}}, {{10, {{10, {{0, 0}}}}}});
}

class SprAnimTableTest : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    // The two shapes differ only in their image number, so the colour found in a frame tells which
    // of them was drawn.
    folder.Write("data/arrow.amd", Shape());
    folder.Write("data/hand.amd", Shape(2));
  }
  void ReleaseUsers() override {
    cursor.Release();
    table.Release();
  }
  // Loads what was asked (one update takes the worker's results).
  void Settle() {
    fileSys->WaitAll(true);
    fileSys->WaitAll(true);
  }
  std::vector<uint32_t> CursorAt(int32_t x, int32_t y) {
    return Drawn([&] { cursor.Draw(device_, x, y); });
  }

  CAnimCursorManager cursor;
  CSprAnimTable table;
};

TEST_F(SprAnimTableTest, TheCursorSwitchesOnlyWhenItsIdChanges) {
  // The file system and the banks are required; the archive map in the middle may be null, as the
  // third call shows.
  EXPECT_FALSE(cursor.Init(nullptr, nullptr, &banks));
  EXPECT_FALSE(cursor.Init(fileSys.get(), nullptr, nullptr));
  ASSERT_TRUE(cursor.Init(fileSys.get(), nullptr, &banks));
  EXPECT_EQ(cursor.GetCursor(), 1u);
  ASSERT_TRUE(cursor.Register(1, nullptr, "arrow.amd", "solid.bnd", 0));
  EXPECT_FALSE(cursor.Register(1, nullptr, "hand.amd", "solid.bnd", 0)) << "the first entry stays";
  // Mirroring belongs to the registration, not to the file: ids 1 and 2 use the same animation and
  // land on opposite sides of the anchor, at 306 and 294.
  ASSERT_TRUE(cursor.Register(2, "", "arrow.amd", "solid.bnd", SPRANIM_MIRROR_H));
  // Registering does not look for the file, so a wrong name is accepted here and shows only when
  // the cursor is used.
  ASSERT_TRUE(cursor.Register(3, "", "missing.amd", "solid.bnd", 0));

  EXPECT_EQ(Str(Box(CursorAt(300, 200), kAnimBlack)), "0,0,800,600") << "no shape before the first update";
  // Id 1 is current since Init, yet its shape needs an update, then the delivery of its files,
  // then another update before the frame is checked.
  cursor.Update();
  Settle();
  cursor.Update();
  EXPECT_EQ(Str(Box(CursorAt(300, 200), kAnimRed)), Centred(306, 200, 8, 8));

  cursor.SetCursor(2);
  Settle();
  cursor.Update();
  EXPECT_EQ(Str(Box(CursorAt(300, 200), kAnimRed)), Centred(294, 200, 8, 8)) << "the same file, mirrored";
  cursor.SetCursor(3);
  Settle();
  cursor.Update();
  EXPECT_EQ(Str(Box(CursorAt(300, 200), kAnimBlack)), "0,0,800,600") << "a missing file shows no cursor";
  cursor.SetCursor(0);
  EXPECT_EQ(Str(Box(CursorAt(300, 200), kAnimBlack)), "0,0,800,600");
}

// Red from time 0, green from time 3, looping every 10.
TEST_F(SprAnimTableTest, TheSameCursorIdDoesNotRestartTheAnimation) {
  folder.Write("data/blink.amd", BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 0, 0, 8, 8, 0)}},
                                                 {0, 0, {AnmdImagePart(0, 0, 0, 0, 4, 4, 1)}}},
                                                {{10, {{10, {{0, 0}, {3, 1}}}}}}));
  ASSERT_TRUE(cursor.Init(fileSys.get(), nullptr, &banks));
  cursor.Register(1, nullptr, "blink.amd", "solid.bnd", 0);
  cursor.Register(2, nullptr, "hand.amd", "solid.bnd", 0);
  cursor.Update();
  Settle();
  // Brings the time to 4, past the green key at 3 and short of the loop at 10. The update made
  // before the files arrived does not count.
  for (int i = 0; i < 4; ++i) cursor.Update();
  EXPECT_NE(Box(CursorAt(100, 100), kAnimGreen).right, 0);
  cursor.SetCursor(1);
  EXPECT_NE(Box(CursorAt(100, 100), kAnimGreen).right, 0) << "the same id: still at time 4";
  // Passing through another id makes the return to 1 a real switch. One update later the time is
  // still below 3, so the image is red again.
  cursor.SetCursor(2);
  cursor.SetCursor(1);
  Settle();
  cursor.Update();
  EXPECT_NE(Box(CursorAt(100, 100), kAnimRed).right, 0) << "switching back starts the shape again";
}

TEST_F(SprAnimTableTest, MarksBySelectionAndTheirFieldPlaces) {
  EXPECT_FALSE(table.Init(fileSys.get(), nullptr, nullptr));
  ASSERT_TRUE(table.Init(fileSys.get(), nullptr, &banks));
  ASSERT_TRUE(table.Register(1, nullptr, "arrow.amd", "solid.bnd"));
  EXPECT_FALSE(table.Register(1, nullptr, "hand.amd", "solid.bnd"));
  // Accepted although the bank does not exist; the failure comes from Select.
  ASSERT_TRUE(table.Register(2, nullptr, "hand.amd", "nothing.bnd"));

  t_FieldView view;
  view.m_nCellWidth = 32;
  view.m_nCellHeight = 16;
  // Left and top are inclusive, right is exclusive. The column is x / 32 and the row y / 16: x 64
  // is column 2 and drawn, x 320 is column 10 and not, y 15 is row 0 and above the first visible
  // row.
  view.m_nVisibleLeft = 2;
  view.m_nVisibleTop = 1;
  view.m_nVisibleRight = 10;
  view.m_nVisibleBottom = 20;
  view.m_fScrollX = 64;
  view.m_fScrollY = 16;
  view.m_fZoom = 2.0f;
  view.m_nOriginX = 10;
  view.m_nOriginY = 20;
  view.m_fDepthSlope = 0.001f;
  view.m_fDepthBase = 0.5f;
  const float onLeft[2] = {64, 40}, onRight[2] = {320, 40};
  auto drawn = [&](const float* pos) { return Drawn([&] { table.DrawInField(device_, pos, view); }); };
  EXPECT_EQ(Str(Box(drawn(onLeft), kAnimBlack)), "0,0,800,600") << "nothing selected yet";

  // An unknown id still leaves an instance behind, one that reports itself loaded because it has
  // nothing to load. Neither the pointer nor CheckLoaded tells whether a selection worked; the
  // return value does.
  EXPECT_FALSE(table.Select(7));
  ASSERT_NE(table.GetInstance(), nullptr);
  EXPECT_EQ(table.GetInstance()->CheckLoaded(), 1) << "reset: nothing to load";
  ASSERT_TRUE(table.Select(1));
  Settle();
  table.Update();
  // Screen: (64 - 64) x 2 + 10, (40 - 16) x 2 + 20; the part's offset doubled by the zoom.
  EXPECT_EQ(Str(Box(drawn(onLeft), kAnimRed)), Centred(10 + 6 * 2, 68, 16, 16));
  EXPECT_EQ(Str(Box(drawn(onRight), kAnimBlack)), "0,0,800,600") << "column 10 is past the visible range";
  const float above[2] = {64, 15};
  EXPECT_EQ(Str(Box(drawn(above), kAnimBlack)), "0,0,800,600") << "row 0 is above it";

  // One unit per update: the one above and these four make 5.
  for (int i = 0; i < 4; ++i) table.Update();
  EXPECT_EQ(table.GetInstance()->GetTime().m_nPlayTime, 5);
  // Selecting the current id restarts it, unlike SetCursor, which ignores the id it already has.
  // No Settle is needed, since the files are kept.
  ASSERT_TRUE(table.Select(1));
  EXPECT_EQ(table.GetInstance()->GetTime().m_nPlayTime, 0) << "selected again: from the start";
  EXPECT_EQ(table.GetInstance()->CheckLoaded(), 1) << "the data and bank it kept are loaded";
  EXPECT_FALSE(table.Select(2)) << "a bank that does not open";
  EXPECT_EQ(Str(Box(drawn(onLeft), kAnimBlack)), "0,0,800,600");
}

// In battle the mark is turned into the ground plane (x, z) and doubled.
TEST_F(SprAnimTableTest, TheBattleMarkLiesFlatOnTheGround) {
  ASSERT_TRUE(table.Init(fileSys.get(), nullptr, &banks));
  ASSERT_TRUE(table.Register(1, nullptr, "arrow.amd", "solid.bnd"));
  // The height of 7 leaves no trace in the expected box, because the view looks straight down.
  const float pos[3] = {0, 7, 0};
  EXPECT_EQ(Str(Box(Drawn([&] { table.DrawInBattle(device_, pos); }), kAnimBlack)), "0,0,800,600")
      << "nothing before a selection";
  ASSERT_TRUE(table.Select(1));
  Settle();
  table.Update();
  // Puts x 4..20 at 416..480 and z -8..8 at 276..324. No field view is passed here, so the
  // doubling comes from the battle drawing itself.
  ViewGroundFromAbove();
  // The image spans x 2..10 and y -4..4 about the anchor; turned and doubled:
  // x 4..20 and z -8..8, which the view puts at 400 + 4 x x and 300 - 3 x z.
  EXPECT_EQ(Str(Box(Drawn([&] { table.DrawInBattle(device_, pos); }), kAnimRed)), Str({416, 276, 480, 324}));
}

// A font whose text is 10 pixels a character plus one, 16 high, and which
// records where it is asked to draw.
class RecordingFont : public qvk::CNFont {
 public:
  struct Call {
    float x, y, z;
    std::u16string text;
    uint32_t colour;
    int font;
  };
  RecordingFont(std::vector<Call>* calls, int id) : calls_(calls), id_(id) {}
  bool GetGlyphW(uint16_t, qvk::t_GlyphInfo*, bool) override { return false; }
  bool GetGlyphA(const char*, qvk::t_GlyphInfo*, bool) override { return false; }
  int GetWidth() const override { return 10; }
  int GetPixelHeight() const override { return 16; }
  int GetSize() const override { return 16; }
  void FlushGlyphCache() override {}
  // The extra pixel makes widths odd, which brings out the rounding when a label is centred: "Ann"
  // is 31 wide and its half counts as 15, not 15.5. Returning the whole length says that every
  // character fits.
  int GetTextExtentW(const char16_t*, int length, int, int* width, int* height) override {
    *width = length * 10 + 1;
    *height = 16;
    return length;
  }
  HRESULT DrawTextWEx(IDirect3DDevice9*, const float pos[3], const RECT*, const char16_t* text, int length,
                      uint32_t colour) override {
    // Copies the text by its length, so the record stays valid after the label list is cleared.
    // Nothing is rendered.
    calls_->push_back({pos[0], pos[1], pos[2], std::u16string(text, length), colour, id_});
    return 0;
  }

 private:
  // Not owned: the vector belongs to the test and has to outlive the fonts that write to it.
  std::vector<Call>* calls_;
  int id_;
};

// Fills in the pure virtual functions so that the test can own an interface whose only use is to
// carry the font manager.
class FontInterface : public qvk::CNGameInterfaceX {
 public:
  bool Create(qvk::CNBaseAppWnd*) override { return true; }
  void Release() override {}
};

TEST_F(SprAnimTableTest, TextLabelsInTheFieldAndOnTheBattleScreen) {
  t_FieldView view;
  view.m_nCellWidth = view.m_nCellHeight = 10;
  view.m_nVisibleRight = view.m_nVisibleBottom = 100;
  view.m_fScrollY = 50;
  view.m_fZoom = 2.0f;
  view.m_nOriginX = 5;
  view.m_nOriginY = 100;
  view.m_fDepthSlope = 0.01f;
  view.m_fDepthBase = 0.25f;
  view.m_fHeightDepth = -0.01f;
  CTextEntryList list;
  const float at[2] = {40, 60}, high[2] = {40, -1}, far[2] = {1000, 60};
  // Screen (40 x 2 + 5, (60 - 50) x 2 + 100) = (85, 120).
  ASSERT_TRUE(list.AddFieldLabel(view, at, -8, u"Ann", 0xFF112233, false, 5, true));
  // An empty text still becomes an entry; it is skipped only when drawing. Both flags differ from
  // the first label's: here the offset of -8 stays unscaled and the depth gets a further -1.28,
  // which is 128 x the height depth of -0.01.
  ASSERT_TRUE(list.AddFieldLabel(view, at, -8, u"", 0xFF112233, true, 5, false));
  EXPECT_FALSE(list.AddFieldLabel(view, high, 0, u"x", 0, false, 5, false))
      << "row -0.1 truncates to 0, but the screen y (-1 - 50) x 2 + 100 is above the screen";
  EXPECT_FALSE(list.AddFieldLabel(view, far, 0, u"x", 0, false, 5, false)) << "column 100 is not visible";
  ASSERT_EQ(list.GetEntries().size(), 2u);
  const t_TextEntry& ann = list.GetEntries()[0];
  EXPECT_FLOAT_EQ(ann.x, 85);
  EXPECT_FLOAT_EQ(ann.y, 120 - 8 * 2) << "the offset scaled by the zoom";
  EXPECT_FLOAT_EQ(ann.fDepth, (120 - 100) * 0.01f + 0.25f);
  EXPECT_FLOAT_EQ(ann.fScale, 2);
  const t_TextEntry& front = list.GetEntries()[1];
  EXPECT_FLOAT_EQ(front.y, 120 - 8);
  // The sum is -0.83 and is held just above 0.
  EXPECT_FLOAT_EQ(front.fDepth, 0.00001f) << "0.2 - 1.28 + 0.25 is below 0";

  t_BtlScreenMap map;
  map.m_fScale = 1.5f;
  map.m_nOriginX = 100;
  map.m_nOriginY = 50;
  map.m_fOffsetX = 0.25f;
  map.m_fOffsetY = -0.5f;
  map.m_fDepth = 0.75f;
  const float battle[2] = {10, 20};
  // Takes no font id; the entry gets font 2. The offset of 4 is scaled together with the position:
  // (20 + 4) x 1.5 + 49.5 = 85.5.
  list.AddScreenLabel(map, battle, 4, u"12", 0xFFFFFFFF);
  const t_TextEntry& number = list.GetEntries()[2];
  EXPECT_FLOAT_EQ(number.x, 10 * 1.5f + 100 + 0.25f);
  EXPECT_FLOAT_EQ(number.y, (20 + 4) * 1.5f + 50 - 0.5f);
  EXPECT_EQ(number.dwFontId, 2u);

  std::vector<RecordingFont::Call> calls;
  FontInterface services;
  qvk::CNFontManager fonts(&graphics_);
  fonts.AddFont(2, qvk::TNref_ptr<qvk::CNFont>(new RecordingFont(&calls, 2)));
  fonts.AddFont(5, qvk::TNref_ptr<qvk::CNFont>(new RecordingFont(&calls, 5)));
  services.m_pFontMan = &fonts;
  qvk::g_pNGameInterface = &services;
  // Draw uses the font of each label, DrawFixedFont uses font 2 throughout. Two labels with text
  // over two passes make the four calls, in that order.
  list.Draw(device_);
  list.DrawFixedFont(device_);
  // The interface and the font manager are locals, so the global pointer must be cleared before
  // they go out of scope.
  qvk::g_pNGameInterface = nullptr;
  services.m_pFontMan = nullptr;
  ASSERT_EQ(calls.size(), 4u) << "the empty label is skipped both times";
  // "Ann" is 31 wide: x - 31 / 2 (15), y - 16.
  EXPECT_FLOAT_EQ(calls[0].x, 85 - 15);
  EXPECT_FLOAT_EQ(calls[0].y, 104 - 16);
  EXPECT_EQ(calls[0].font, 5);
  EXPECT_EQ(calls[0].colour, 0xFF112233u);
  // "12" is 21 wide and its half counts as 10. The result is cut to whole pixels: 105.25 becomes
  // 105, and 69.5 below becomes 69.
  EXPECT_FLOAT_EQ(calls[1].x, std::trunc(115.25f - 10));
  EXPECT_FLOAT_EQ(calls[1].y, std::trunc(85.5f - 16));
  EXPECT_FLOAT_EQ(calls[1].z, 0.75f);
  EXPECT_EQ(calls[2].font, 2) << "the fixed font for every label";
  EXPECT_EQ(calls[2].text, u"Ann");
  list.Clear();
  EXPECT_TRUE(list.GetEntries().empty());
}

}  // namespace
