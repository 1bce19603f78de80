/*
 * Builds a small character set in a temporary data folder and checks what CCharaDrawCl draws from
 * it, pixel by pixel. Each direction has a colour of its own, so the box around a colour in the
 * drawn frame tells which body was drawn and where. The fixture registers the names, writes the
 * files and creates the set. A test then makes a look, sets its motion or parts, readies it so
 * that its images are loaded, and draws it into a frame. The last test puts three looks on actors
 * and checks the order in which they cover one another.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CCharaDrawCl.h"
#include "CharaDrawView.h"
#include "CCharaResManager.h"
#include "CFieldMapData.h"
#include "DataImageWriter.h"
#include "LatticeMaps.h"
#include "SprAnimFixture.h"
#include "t_ActorCreateInfo.h"
#include "t_FieldView.h"

namespace {

using namespace zorvtest;

// Motion ids as the fixture registers them. The tests also use 5, in range but absent from the
// set, and 166 and -1, which are refused outright.
constexpr int kWait = 1, kWalk = 2;
constexpr uint32_t kSet = 4;
// The body of direction d: one colour per direction; standing 8 x 16, walking 16 x 8.
// Palette textures keep 5 bits a channel: the colours are ones that survive it.
constexpr std::array<uint32_t, 8> kDirColour = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                                0xFFFF00FF, 0xFF00FFFF, 0xFF840000, 0xFF008400};
// Heads sit at palette indices 8 and 9, just past the eight directions, so a head can't be
// mistaken for a body.
constexpr uint32_t kHeadWhite = 0xFFFFFFFF, kHeadYellow = 0xFFFF8400;
// The body's x offset from the anchor: direction L is drawn 3 to the right,
// R takes L's file mirrored.
constexpr int kLeftOffset = 3;

// A body cell: image (standing) or image + 8 (walking) at (x, 0) and the
// head layer (slot 5, sprite layer 4) 12 above the anchor.
std::string Body(int dir, bool walking) {
  // Images 0-7 stand and 8-15 walk, the order in which SetUp puts them into body.bnd: walking in
  // direction 3 is image 11. Changing one side without the other draws the wrong colour or size.
  const auto image = static_cast<uint16_t>(dir + (walking ? 8 : 0));
  const uint16_t w = walking ? 16 : 8, h = walking ? 8 : 16;
  const int16_t x = dir == 2 ? kLeftOffset : 0;
  return BuildAnmdImage(
      {{0, 0, {AnmdImagePart(x, 0, 0, 0, w, h, image), AnmdNestPart(0, -12, 4, 0, 0, 0, 0)}}},
      {{20, {{20, {{0, 0}}}}}});
}

// The head's own cell is centred on its origin. Its place on the character comes wholly from the
// nest part in Body, which is why the head stays at x 0 when direction 2 shifts the body.
std::string Head(uint16_t image) {
  return BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 0, 0, 4, 4, image)}}}, {{20, {{20, {{0, 0}}}}}});
}

// The character's colours by palette index: the eight directions, then the two heads.
std::vector<uint32_t> CharaPalette() {
  // Entries from 10 up stay opaque black, which no test looks for.
  std::vector<uint32_t> colours(256, 0xFF000000);
  std::copy(kDirColour.begin(), kDirColour.end(), colours.begin());
  colours[8] = kHeadWhite;
  colours[9] = kHeadYellow;
  return colours;
}

// Palettes by file name: "pbody" the character's colours; "p<n>" 256
// colours, each its index with n in the top byte.
bool LoadPalette(const qvk::CNFileSys*, qvk::CNPkdFileMap*, const char*, const char* pszFile,
                 std::vector<uint32_t>* pOut, qvk::CNPkdFileHandle**) {
  const std::string file(pszFile);
  // Only the name after the last separator counts. Without a separator find_last_of gives npos,
  // and npos + 1 wraps to 0, which keeps the whole name.
  const std::string name = file.substr(file.find_last_of("/\\") + 1);
  if (name == "pbody") {
    *pOut = CharaPalette();
    return true;
  }
  // "p41" gives entry 5 the value 0x29000005: the top byte names the palette and the low byte the
  // entry, so one value shows both where it came from and whether it was moved.
  const uint32_t top = static_cast<uint32_t>(std::stoul(name.substr(1))) << 24;
  pOut->resize(256);
  for (uint32_t i = 0; i < 256; ++i) (*pOut)[i] = top | i;
  return true;
}

// Fixture with one set, "hero": a body and two heads that have images, a headgear that only
// affects the choice of head, and three parts that bring nothing but a palette. It has its own
// resource manager and palette loader, so no static game data is needed.
class CharaDraw : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    // The manager comes first because every registration below goes into it; the names and files
    // are all in place before CreateSet is called at the end.
    manager.Init(fileSys.get(), &pkdMap, LoadPalette);
    manager.RegisterMotionName(kWait, "F_WAIT");
    manager.RegisterMotionName(kWalk, "F_WALK");
    for (int d = 0; d < 8; ++d) manager.RegisterDirName(d, kAtdDirNames[d]);
    // Part kinds: the group (sub-kind) in the high half, the kind in the low half.
    for (auto [code, name] : {std::pair{6 << 16 | 1, "BASE"},
                              {5 << 16 | 7, "HEAD"},
                              {7 << 16 | 6, "HAT_SH"},
                              {1 << 16 | 11, "CLOTHES"},
                              {1 << 16 | 3, "BODY"},
                              {1 << 16 | 8, "SKIN"}})
      manager.RegisterPartKindName(code, name);
    // Heads 10 and 18 are the same head without and with headgear of sub-kind 7, as the headgear
    // test shows. Part 77 is left unregistered for the test of a part the set lacks.
    for (auto [id, name] : {std::pair{1, "BODY"},
                            {10, "HEAD"},
                            {18, "HEAD18"},
                            {40, "HAT2"},
                            {41, "CLOTHES"},
                            {42, "SHIRT"},
                            {43, "SKIN"}})
      manager.RegisterPartIdName(id, name);
    std::vector<AtdDirection> wait, walk;
    for (int d = 0; d < 8; ++d) {
      // Direction 6 (R) names the file of direction 2 (L) with the flip flag 1, so it shows L's
      // colour with the offset turned from +3 to -3.
      const std::string file = std::to_string(d == 6 ? 2 : d) + ".amd";
      wait.push_back({kAtdDirNames[d], "", "w" + file, d == 6 ? 1u : 0u});
      walk.push_back({kAtdDirNames[d], "", "k" + file, d == 6 ? 1u : 0u});
      folder.Write("data/chr/hero/w" + std::to_string(d) + ".amd", Body(d, false));
      folder.Write("data/chr/hero/k" + std::to_string(d) + ".amd", Body(d, true));
    }
    folder.Write("data/chr/hero/hero.atd", BuildAtdt({{"F_WAIT", "", 0, wait}, {"F_WALK", "", 0, walk}}));
    CpdPart body{"BASE", "BODY", "", "", "pbody", "", ""};
    body.bank0 = "body.bnd";
    CpdPart head{"HEAD", "HEAD", "", "", "pbody", "head.amd", ""};
    head.bank0 = "head.bnd";
    CpdPart head18{"HEAD", "HEAD18", "", "", "pbody", "head18.amd", ""};
    head18.bank0 = "head.bnd";
    // The hat has neither palette nor images. What changes on screen when it is worn is therefore
    // the head it selects.
    CpdPart hat{"HAT_SH", "HAT2", "", "", "", "", ""};
    CpdPart clothes{"CLOTHES", "CLOTHES", "", "", "p41", "", ""};
    CpdPart shirt{"BODY", "SHIRT", "", "", "p42", "", ""};
    CpdPart skin{"SKIN", "SKIN", "", "", "p43", "", ""};
    folder.Write("data/chr/hero/hero.cpd", BuildCpdt({body, head, head18, hat, clothes, shirt, skin}));
    std::vector<BnkdImage> bodies;
    // Palette images: the colours come from the parts' palettes.
    const std::vector<uint32_t> grey(256, 0xFF808080);
    // Every pixel of image d holds index d, and the bank's own palette is plain grey. If a part's
    // palette were not applied, the direction's colour would be missing from the frame and its box
    // would be empty.
    for (int d = 0; d < 8; ++d)
      bodies.push_back(BnkdIndexed("s" + std::to_string(d), 8, 16, static_cast<uint8_t>(d), grey));
    for (int d = 0; d < 8; ++d)
      bodies.push_back(BnkdIndexed("k" + std::to_string(d), 16, 8, static_cast<uint8_t>(d), grey));
    folder.Write("data/chr/hero/body.bnd", BuildBnkd(bodies));
    folder.Write("data/chr/hero/head.bnd",
                 BuildBnkd({BnkdIndexed("white", 4, 4, 8, grey), BnkdIndexed("yellow", 4, 4, 9, grey)}));
    folder.Write("data/chr/hero/head.amd", Head(0));
    folder.Write("data/chr/hero/head18.amd", Head(1));
    ASSERT_TRUE(manager.CreateSet(static_cast<int>(kSet), "chr/hero/", "hero.atd", "hero.cpd", nullptr));
  }
  void ReleaseUsers() override {
    // The looks were set up with a pointer to the manager, so they go before it is cleared.
    looks.clear();
    chara.reset();
    manager.Clear();
  }
  // Makes a look of the set with kWait as its fallback motion. The vector holds pointers, so a
  // returned reference stays valid when later calls make it grow. The check is EXPECT_TRUE because
  // ASSERT macros can't be used in a function that returns a value.
  CCharaDrawCl& Make() {
    looks.push_back(std::make_unique<CCharaDrawCl>());
    EXPECT_TRUE(looks.back()->Setup(&manager, &banks, kSet, 0, -1, -1, -1, 0, kWait));
    return *looks.back();
  }
  // The motion's images loaded and ready.
  static void Ready(CCharaDrawCl& look, DataFolder& data) {
    data.fileSys->WaitAll(true);
    // Stepping with false leaves the play time alone, so a look can be readied in the middle of a
    // test that counts time.
    look.StepMotion(false);
  }
  std::vector<uint32_t> DrawOne(CCharaDrawCl& look, qvk::CNVec2 pos) {
    return Drawn([&] {
      look.DrawField(device_, view, pos, POINT{0, 0}, 0.0f, 0xFFFFFFFF, 0, 1.0f, false, 0);
    });
  }
  // What a ready look shows: where each known colour lands, and the colour
  // each sprite layer's palette gives the heads' index ('-' for no layer).
  std::string Shown(CCharaDrawCl& look) {
    // Readies the look itself, so callers may pass one whose part or motion has just changed. The
    // layer column catches palette changes that move no coloured box: a layer whose entry 8 comes
    // from p43 prints 721420296, that is 0x2B000008.
    Ready(look, *this);
    const std::vector<uint32_t> frame = DrawOne(look, {400.0f, 300.0f});
    std::string shown;
    for (uint32_t colour : kDirColour) shown += Str(Box(frame, colour)) + " ";
    shown += "head " + Str(Box(frame, kHeadWhite)) + " " + Str(Box(frame, kHeadYellow)) + " layers";
    for (int32_t layer = 0; layer < 5; ++layer) {
      const CSprAnim::t_Resource* res = look.GetAnim().GetLayer(layer);
      shown += " " + (res == nullptr  ? std::string("-")
                      : res->pPalette ? std::to_string((*res->pPalette)[8])
                                      : "0");
    }
    return shown;
  }

  CCharaResManager manager;
  std::unique_ptr<CCharaDrawCl> chara;
  std::vector<std::unique_ptr<CCharaDrawCl>> looks;
  // Tests change this freely, since googletest builds a new fixture for each test.
  t_FieldView view = charadrawtest::TestFieldView();
};

// For direction 2 standing, the body is centred on 303, 260 and fills 299-307 by 252-268, while
// the head keeps to 298-302 by 246-250. The two never overlap, so each colour's box is whole.
TEST_F(CharaDraw, EachDirectionAndMotionDrawsItsBodyAndHeadWhereTheFilesPlaceThem) {
  CCharaDrawCl& look = Make();
  const qvk::CNVec2 pos{400.0f, 300.0f};
  const float sx = 300.0f, sy = 260.0f;  // (x - scroll x) x zoom + origin
  for (int motion : {kWait, kWalk}) {
    for (int dir = 0; dir < 8; ++dir) {
      SCOPED_TRACE(testing::Message() << "motion " << motion << ", direction " << kAtdDirNames[dir]);
      ASSERT_TRUE(look.SetMotionDir(motion, dir, true));
      Ready(look, *this);
      const std::vector<uint32_t> frame = DrawOne(look, pos);
      const int x = dir == 2 ? kLeftOffset : dir == 6 ? -kLeftOffset : 0;
      const int w = motion == kWalk ? 16 : 8, h = motion == kWalk ? 8 : 16;
      // R draws L's file mirrored, with L's image.
      EXPECT_EQ(Centred(sx + x, sy, w, h), Str(Box(frame, kDirColour[dir == 6 ? 2 : dir])));
      // The head sits on top of the body, drawn in the same cell.
      EXPECT_EQ(Centred(sx, sy - 12, 4, 4), Str(Box(frame, kHeadWhite)));
    }
  }
}

// Zoom applies to the scroll-relative point and to the size: (400 - 100) x 1.5 + 10 = 460, and the
// 8 x 16 body becomes 12 x 24. The screen origin is added after the zoom.
TEST_F(CharaDraw, TheFieldViewPlacesScalesAndCullsByCell) {
  CCharaDrawCl& look = Make();
  ASSERT_TRUE(look.SetMotionDir(kWait, 0, true));
  Ready(look, *this);
  view.m_fZoom = 1.5f;
  view.m_nOriginX = 10;
  view.m_nOriginY = 20;
  std::vector<uint32_t> frame = DrawOne(look, {400.0f, 300.0f});
  EXPECT_EQ(Centred((400 - 100) * 1.5f + 10, (300 - 40) * 1.5f + 20, 12, 24), Str(Box(frame, kDirColour[0])));
  // The offset (8, -4) is zoomed to (12, -6), but the draw's scale of 2 leaves it alone and only
  // doubles the body, from 12 x 24 to 24 x 48.
  frame = Drawn([&] {
    look.DrawField(device_, view, {400.0f, 300.0f}, POINT{8, -4}, 0.0f, 0xFFFFFFFF, 0, 2.0f, false, 0);
  });
  EXPECT_EQ(Centred(460 + 12, 410 - 6, 24, 48), Str(Box(frame, kDirColour[0])))
      << "offset and scale by the zoom";
  view.m_nVisibleRight = 6;  // cells 0-5: x below 384
  frame = DrawOne(look, {400.0f, 300.0f});
  EXPECT_EQ("0,0,0,0", Str(Box(frame, kDirColour[0]))) << "its cell is off screen";
  // World x 383 is the last whole unit of cell 5, where 400 lies in cell 6. The position's cell
  // decides, not the extent of the picture.
  frame = DrawOne(look, {383.0f, 300.0f});
  EXPECT_NE("0,0,0,0", Str(Box(frame, kDirColour[0])));
  // Back to the plain view, because the mirrored draw below is worked out without zoom or origin.
  view.m_nVisibleRight = 40;
  view.m_fZoom = 1.0f;
  view.m_nOriginX = view.m_nOriginY = 0;
  frame = Drawn([&] {
    look.DrawFieldMirrored(device_, view, {400.0f, 300.0f}, 0.5f, 0xFFFFFFFF, 0, 1.0f, false);
  });
  EXPECT_EQ(Centred(300, 260 + 12, 4, 4), Str(Box(frame, kHeadWhite)))
      << "upside down: the head below the feet";
}

// Two kinds of refusal differ in what they leave behind. An id or direction out of range changes
// nothing, while a valid motion the set lacks is stored as the current one even when there is no
// fallback and the call returns false.
TEST_F(CharaDraw, MotionsDirectionsAndTheFallback) {
  CCharaDrawCl& look = Make();
  ASSERT_TRUE(look.SetMotionDir(kWait, 0, true));
  EXPECT_TRUE(look.SetMotionDir(kWait, 0, true)) << "current: nothing to do";
  EXPECT_FALSE(look.SetMotionDir(kWait, 8, true));
  EXPECT_EQ(0, look.GetDir());
  EXPECT_FALSE(look.SetMotion(166, true));
  EXPECT_FALSE(look.SetMotion(-1, true));
  EXPECT_EQ(kWait, look.GetMotion()) << "refused before anything is stored";
  ASSERT_TRUE(look.SetMotionDir(5, 2, true)) << "a motion the set lacks plays the fallback";

  EXPECT_EQ(5, look.GetMotion());
  Ready(look, *this);
  // GetMotion reports the 5 that was asked for, but the picture is the standing 8 x 16 body of
  // direction 2, which comes from the fallback kWait.
  EXPECT_EQ(Centred(300 + kLeftOffset, 260, 8, 16), Str(Box(DrawOne(look, {400.0f, 300.0f}), kDirColour[2])));

  CCharaDrawCl plain;
  ASSERT_TRUE(plain.Setup(&manager, &banks, kSet, 0, -1, -1, -1, 0, 0));
  EXPECT_FALSE(plain.SetMotion(5, true)) << "no fallback";
  EXPECT_EQ(5, plain.GetMotion()) << "the request is kept";
  EXPECT_FALSE(plain.Setup(&manager, &banks, 9, 0, -1, -1, -1, 0, 0)) << "no such set";
  EXPECT_FALSE(plain.Setup(&manager, nullptr, kSet, 0, -1, -1, -1, 0, 0)) << "no bank map";
  EXPECT_FALSE(plain.Setup(&manager, &banks, 0, 0, -1, -1, -1, 0, 0));

  // Stepping: the time moves only when asked.
  ASSERT_TRUE(look.SetMotionDir(kWait, 0, true));
  Ready(look, *this);
  look.StepMotion(false);
  EXPECT_EQ(0, look.GetAnim().GetTime().m_nPlayTime);
  look.StepMotion(true);
  EXPECT_EQ(1, look.GetAnim().GetTime().m_nPlayTime);
}

// Setting the motion that already plays is not a plain no-op: it puts the flip and loop count back
// to what the motion files say. Only the play time depends on the last argument.
TEST_F(CharaDraw, SettingTheCurrentMotionAgainKeepsThePictureAndTheTime) {
  CCharaDrawCl& look = Make();
  ASSERT_TRUE(look.SetMotionDir(kWalk, 6, true));
  const std::string before = Shown(look);
  const int32_t loops = look.GetAnim().GetTime().m_nLoopCount;
  for (int i = 0; i < 3; ++i) look.StepMotion(true);
  // Both values are spoiled on purpose, so the checks below fail if SetMotion returns early for a
  // current motion. The animation has a single cell, so the picture is the same at time 3 as at
  // time 0.
  look.GetAnim().m_dwFlip = 0;
  look.GetAnim().SetLoop(loops + 5);
  ASSERT_TRUE(look.SetMotion(kWalk, false));
  EXPECT_EQ(3, look.GetAnim().GetTime().m_nPlayTime) << "the time runs on";
  EXPECT_EQ(1u, look.GetAnim().m_dwFlip) << "direction 6 takes its file mirrored";
  EXPECT_EQ(loops, look.GetAnim().GetTime().m_nLoopCount);
  EXPECT_EQ(before, Shown(look));
  ASSERT_TRUE(look.SetMotion(kWalk, true));
  EXPECT_EQ(0, look.GetAnim().GetTime().m_nPlayTime) << "reset when asked";
  EXPECT_EQ(before, Shown(look));
}

// Each change is made twice, once on a look that has already been loaded and drawn and once on a
// new one. Both then set their motion again and must show the same, so nothing from before the
// change may linger in the used look.
TEST_F(CharaDraw, AMotionSetAfterAChangeShowsWhatAFreshLoadShows) {
  const struct {
    const char* name;
    std::function<void(CCharaDrawCl&)> change;
  } kCases[] = {
      {"motion", [](CCharaDrawCl& l) { l.SetMotion(kWalk, false); }},
      {"direction", [](CCharaDrawCl& l) { l.SetDirection(2); }},
      {"headgear on", [](CCharaDrawCl& l) { l.SetPart(4, 40, 0, 1); }},
      {"head off", [](CCharaDrawCl& l) { l.SetPart(CCharaDrawCl::kHeadSlot, 0, 0, 1); }},
      {"palette",
       [](CCharaDrawCl& l) {
         l.SetPalettePart(43, 0);
         l.RefreshPalettes();
       }},
      {"variant", [this](CCharaDrawCl& l) { l.Setup(&manager, &banks, kSet, 0, -1, -1, -1, 1, kWait); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CCharaDrawCl& loaded = Make();
    ASSERT_TRUE(loaded.SetMotion(kWait, true));
    const std::string before = Shown(loaded);
    c.change(loaded);
    loaded.SetMotion(loaded.GetMotion(), false);
    CCharaDrawCl& fresh = Make();
    c.change(fresh);
    fresh.SetMotion(fresh.GetMotion(), false);
    const std::string expected = Shown(fresh);
    // Guards the comparison: if a change had no visible effect, the two looks would agree without
    // proving anything.
    EXPECT_NE(before, expected) << "the change shows";
    EXPECT_EQ(expected, Shown(loaded));
  }
}

TEST_F(CharaDraw, HeadgearChangesTheHeadAndTakingItOffRestoresIt) {
  CCharaDrawCl& look = Make();
  EXPECT_EQ(1u, look.GetPartId(CCharaDrawCl::kBodySlot));
  EXPECT_EQ(10u, look.GetPartId(CCharaDrawCl::kHeadSlot));
  // The arguments are the slot, the part, the set to borrow from (0 for the look's own) and the
  // layer flag. Part 0 empties a slot.
  look.SetPart(4, 40, 0, 1);
  EXPECT_EQ(1, look.GetHeadVariant()) << "a sub-kind 7 headgear";
  EXPECT_EQ(18u, look.GetPartId(CCharaDrawCl::kHeadSlot));
  ASSERT_TRUE(look.SetMotionDir(kWait, 0, true));
  Ready(look, *this);
  std::vector<uint32_t> frame = DrawOne(look, {400.0f, 300.0f});
  EXPECT_EQ(Centred(300, 248, 4, 4), Str(Box(frame, kHeadYellow)));
  EXPECT_EQ("0,0,0,0", Str(Box(frame, kHeadWhite)));
  look.SetPart(4, 0, 0, 1);
  EXPECT_EQ(0, look.GetHeadVariant());
  EXPECT_EQ(10u, look.GetPartId(CCharaDrawCl::kHeadSlot));
  EXPECT_EQ(0u, look.GetPartId(4));
  // No motion is set after this change, so the images of the restored head are asked for directly.
  look.LoadImages();
  Ready(look, *this);
  frame = DrawOne(look, {400.0f, 300.0f});
  EXPECT_EQ(Centred(300, 248, 4, 4), Str(Box(frame, kHeadWhite)));
  look.SetPart(3, 77, 0, 1);
  EXPECT_EQ(0u, look.GetPartId(3)) << "a part the set lacks empties the slot";
  look.SetPart(3, 10, 99, 1);
  EXPECT_EQ(0u, look.GetPartId(3)) << "an unknown set to borrow from";
}

// A part first fills a palette slot chosen by its kind, and the slots are then composed into the
// palettes the layers draw with. SetPart composes at once; SetPalettePart changes only the source,
// and RefreshPalettes must follow before the composed palette shows it.
TEST_F(CharaDraw, PartsComposeTheLayerPalettesByKind) {
  CCharaDrawCl& look = Make();
  look.SetPart(1, 41, 0, 1);  // clothes, kind 11: palette slot 8
  const t_CharaPalSrc* source = look.GetPaletteSource(8);
  ASSERT_NE(nullptr, source);
  ASSERT_NE(nullptr, source->m_pTable);
  const uint32_t clothes = source->m_pTable[5];
  EXPECT_EQ(5u, clothes & 0xFF);
  const t_CharaPartSlot* slot1 = look.GetPartSlot(1);
  ASSERT_NE(nullptr, slot1->m_pPalette);
  EXPECT_EQ(clothes, slot1->m_pPalette[5]) << "slot 1 takes palette slot 8 whole";
  look.SetPalettePart(42, 0);  // kind 3: the same palette slot; the later one wins
  const uint32_t shirt = look.GetPaletteSource(8)->m_pTable[5];
  EXPECT_NE(clothes, shirt);
  EXPECT_EQ(clothes, look.GetPartSlot(1)->m_pPalette[5]) << "not composed again yet";
  look.SetPalettePart(43, 0);  // skin, kind 8: palette slot 2, entries 0-15 of slot 1
  look.RefreshPalettes();
  // Taken after the refresh so that it points at the newly composed palette. Entry 5 lies in the
  // skin's range and comes from p43; entry 16 is the first one beyond it and still comes from the
  // shirt, p42.
  const uint32_t* p1 = look.GetPartSlot(1)->m_pPalette.get();
  const uint32_t skin = look.GetPaletteSource(2)->m_pTable[5];
  EXPECT_EQ(skin, p1[5]);
  EXPECT_EQ(shirt & 0xFF000000u, p1[16] & 0xFF000000u);
  EXPECT_EQ(16u, p1[16] & 0xFF);
}

// The comparison follows the part changes made, not the whole state. The look and the other one
// differ in motion, direction, owner word and the layer flag of slot 1, and still count as the
// same.
TEST_F(CharaDraw, CopiesShareTheLookAndCompareByTheirChangeCounters) {
  CCharaDrawCl& look = Make();
  look.SetPart(1, 41, 0, 0);
  look.SetPart(2, 42, 0, 1);
  look.m_iOwnerWord0 = 7;
  ASSERT_TRUE(look.SetMotionDir(kWalk, 3, true));
  std::unique_ptr<CCharaDrawCl> copy = CCharaDrawCl::Clone(look);
  EXPECT_EQ(41u, copy->GetPartId(1));
  EXPECT_EQ(1, copy->GetPartSlot(1)->m_byLayerFlag) << "copies always take layer flag 1";
  EXPECT_EQ(42u, copy->GetPartId(2));
  EXPECT_EQ(kWalk, copy->GetMotion());
  EXPECT_EQ(3, copy->GetDir());
  EXPECT_EQ(7, copy->m_iOwnerWord0);
  EXPECT_TRUE(copy->IsSameLook(look));
  CCharaDrawCl& other = Make();
  other.SetPart(1, 41, 0, 1);
  other.SetPart(2, 42, 0, 1);
  EXPECT_TRUE(other.IsSameLook(look)) << "the same calls";
  // Slot 2 already holds part 42, yet the call counts as a change, so equal parts alone don't make
  // two looks the same.
  other.SetPart(2, 42, 0, 1);
  EXPECT_FALSE(other.IsSameLook(look)) << "one change more";
  // Hides the fixture's bank map of the same name for the rest of this test.
  const size_t banks = look.GetHeldBankCount();
  look.SetMotionDir(kWait, 3, true);
  look.SetMotionDir(kWalk, 3, true);
  EXPECT_EQ(banks, look.GetHeldBankCount()) << "banks are held once";
  // One bank for the body and one for the head; parts 41 and 42 have none.
  EXPECT_EQ(2u, banks);
}

// Actors are created in the order own, behind, front but must be drawn behind, own, front, so
// drawing in order of creation would fail. On screen the bodies start at rows 252, 246 and 258,
// each 16 high.
TEST_F(CharaDraw, ActorsOfAFloorAreDrawnFromBackToFront) {
  auto map = fieldtest::MakeLattice(std::vector<std::string>(60, std::string(40, '.')));
  CActorManagerCl actors;
  CActorListCl list;
  list.Init(7, map.get(), &actors);
  ASSERT_TRUE(list.BuildQuadTree());
  // Three characters, each a different direction's colour, overlapping on
  // screen: the own one in the middle, one 6 units behind, one 6 in front.
  struct Placed {
    uint64_t uid;
    float dy;
    int dir;
  } placed[] = {{1, 0.0f, 0}, {2, -6.0f, 1}, {3, 6.0f, 2}};
  // Ordered by actor address, which says nothing of depth; the drawing below goes by the collected
  // list.
  std::map<CActorCl*, CCharaDrawCl*> lookOf;
  for (const Placed& p : placed) {
    t_ActorCreateInfo info;
    info.m_qwUid = p.uid;
    info.m_dwKind = 1;
    info.m_byOwn = p.uid == 1;
    CActorCl* actor = list.Create(info);
    ASSERT_NE(nullptr, actor);
    actor->SetWorldPosSnap({400.0f, 300.0f + p.dy});
    CCharaDrawCl& look = Make();
    ASSERT_TRUE(look.SetMotionDir(kWait, p.dir == 2 ? 0 : p.dir, true));
    lookOf[actor] = &look;
  }
  // Turns the front actor to direction 2, whose offset moves its body to columns 299-307. That
  // leaves columns 296-298 of the own actor uncovered down to row 268.
  lookOf[actors.Find(3)]->SetMotionDir(kWait, 2, true);
  for (auto& [actor, look] : lookOf) Ready(*look, *this);
  std::vector<CActorCl*> order;
  list.CollectDrawList(order, {400, 300}, {0, 0}, {800, 600});
  ASSERT_EQ(3u, order.size());
  const std::vector<uint32_t> frame = Drawn([&] {
    for (CActorCl* actor : order)
      lookOf[actor]->DrawField(device_, view, actor->GetWorldPos(), POINT{0, 0}, 0.0f, 0xFFFFFFFF, 0, 1.0f,
                               false, 0);
  });
  // Bodies 8 x 16 centred on their screen points; later draws cover earlier ones.
  EXPECT_EQ("296,246,304,252", Str(Box(frame, kDirColour[1])))
      << "behind: only the rows above the own actor show";
  EXPECT_EQ("296,252,304,268", Str(Box(frame, kDirColour[0])))
      << "the own actor between, its left edge to the bottom";
  // Pixels are at row x 800 + column. Column 297 is left of the front body and column 301 is
  // inside it.
  EXPECT_EQ(kDirColour[0], frame[262 * 800 + 297]);
  EXPECT_EQ(kDirColour[2], frame[262 * 800 + 301]) << "where the front one covers the own one";
  EXPECT_EQ(kDirColour[0], frame[255 * 800 + 297]) << "where the own one covers the one behind";
  // The front head covers rows 252-256, above its own body but within the own actor's.
  EXPECT_EQ(kHeadWhite, frame[255 * 800 + 301]) << "the front one's head over the own body";
  EXPECT_EQ(Centred(300 + kLeftOffset, 266, 8, 16), Str(Box(frame, kDirColour[2]))) << "in front: whole";
  // The actors and the list are emptied while the map they were set up on still stands.
  actors.DeleteAll();
  list.Clear();
}

}  // namespace
