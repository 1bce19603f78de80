// Face parts, palettes and portraits: the part and palette tables as written
// by hand, the keys, the instances with their anchors, palettes and loops on
// the frame clock, and portraits built, animated and drawn on the software
// device.
#include "CActorCl.h"
#include "CCharaFace.h"
#include "CFaceClutData.h"
#include "CFaceDataManager.h"
#include "FaceKeys.h"

#include "CsvbWriter.h"
#include "FaceDataWriter.h"
#include "LogCapture.h"
#include "PkdfWriter.h"
#include "SprAnimFixture.h"
#include "TimWriter.h"

#include <Sys_ExNameCRC.h>

#include <optional>

namespace {

using namespace zorvtest;

// A colour table of 256 entries whose first entry is the given 15-bit colour.
std::string Clut(uint16_t first) {
  // Every table shares 0x8000 in entries 1 to 255, so two palettes made here differ in entry 0
  // alone.
  std::vector<uint16_t> colours(256, 0x8000);
  colours[0] = first;
  return WriteTimClutFile(256, 1, colours);
}

// Each test writes its part and palette tables into the folder first and then has the manager or
// the palette table read them; portraits and single parts are created from the manager afterwards.
class Face : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    // All parts share this 8 x 8 red sprite, so the box of red pixels in a drawn frame shows which
    // anchors were used.
    folder.Write("data/resource/face.bnd", BuildBnkd({BnkdSolid("red", 8, 8, kAnimRed)}));
    // The two lengths, 10 and 4, differ so that a test can run a loop to its end in a few updates
    // with eye.amd.
    folder.Write("data/resource/faceamd.pkd",
                 BuildPkdf({{"face.amd", ImageZeroAnim(10)}, {"eye.amd", ImageZeroAnim(4)}}));
    folder.Write("data/resource/face_clt.pkd",
                 BuildPkdf({{"c0.tim", Clut(0x001F)}, {"c7.tim", Clut(0x03E0)}, {"def.tim", Clut(0x7C00)}}));
    // The palette table is still empty here. LoadCluts later fills this same object, which is how
    // parts created after it find their palettes.
    manager.SetClutData(&cluts);
  }
  // The order follows who uses whom: portraits hold parts counted by the manager, and parts point
  // at palettes of the table, so the palettes go last.
  void ReleaseUsers() override {
    faces.clear();
    manager.Clear();
    cluts.Release();
  }
  // The columns left alone keep the defaults of FacePartRow, which give sex 1, size 2 and
  // expression 0. That is why the lookups below start with MakePartKey(1, 2, 0, ...).
  static FacePartRow Part(const char16_t* parts, const char16_t* amd = u"face.amd") {
    FacePartRow row;
    row.parts = parts;
    row.amd = amd;
    row.bnd = u"face.bnd";
    return row;
  }
  void WriteParts(const std::vector<FacePartRow>& rows) {
    folder.Write("data/resource/facedata.bcv", BuildFaceDataTable(rows));
  }
  // A failed ASSERT leaves this helper but not the calling test, which then goes on with whatever
  // the manager holds.
  void Load(const std::vector<FacePartRow>& rows) {
    WriteParts(rows);
    ASSERT_TRUE(manager.Load(fileSys.get(), &pkdMap, &banks));
  }
  void LoadCluts(const std::vector<FaceClutRow>& rows) {
    folder.Write("data/resource/clutdata.bcv", BuildFaceClutTable(rows));
    ASSERT_TRUE(cluts.Load(fileSys.get(), &pkdMap));
  }
  // The vector owns pointers, not the portraits themselves, so a reference returned earlier stays
  // valid when a later call makes the vector grow.
  CCharaFace& NewFace() { return *faces.emplace_back(std::make_unique<CCharaFace>(&manager)); }

  CFaceClutData cluts;
  CFaceDataManager manager;
  std::vector<std::unique_ptr<CCharaFace>> faces;
};

// A part key is the CRC of nine numbers run together: sex, size, expression, part, eye style,
// choker style, one more style, gem position and hair style. MakePartKeyFor starts from an
// appearance instead: size 0 to 2 becomes 1 to 3, any other tested size becomes 2, and sex 0
// becomes 1.
TEST(FaceKeys, KeysHashTheirNumbersWrittenWithTwoDigitsAtLeast) {
  struct Case {
    uint32_t key;
    // Two digits are a minimum width with the sign counted in, so -1 stays "-1" and 103 keeps
    // three digits. For a hair part of sex 0, size 2 and style 7 the text is 01 03 00 05 00 00 00
    // 00 07.
    const char* text;
  } cases[] = {
      {MakePartKey(1, 2, 0, 1, 0, 0, 0, 0, 0), "010200010000000000"},
      {MakePartKey(2, 3, 61, 6, 12, 1, -1, 2, 7), "020361061201-10207"},
      {MakeClutKey(1, 2, 3, 3, 103), "01020303103"},
      {MakePartKeyFor(2, FACEPART_EYE, 0, 3, 2), "020103020200000000"},
      {MakePartKeyFor(1, FACEPART_EYE, 5, 0, 3), "010200020000000000"},  // style 3 is out of range
      {MakePartKeyFor(0, FACEPART_HAIR, 2, 0, 7), "010300050000000007"},
      {MakePartKeyFor(1, FACEPART_CHOKER, 1, 3, 2), "010203030002000000"},
      {MakePartKeyFor(1, FACEPART_VESKA, 1, 3, 0), "010203060000000000"},
      {MakePartKeyFor(1, FACEPART_MOUTH, 1, 3, 5), "010203040000000000"},  // no style slot
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, CalcCRCHashVal(c.text)) << c.text;
}

// Nine rows go in and four parts come out: the face, the gem, the mouth and the eye with style 2.
// Each of the other five rows has a single reason to be left out.
TEST_F(Face, ExportedRowsWithKnownValuesAreRegisteredFirstRowFirst) {
  FacePartRow lower = Part(u"EYE");
  // Cell values are matched with their case, unlike the column names, so this row is dropped.
  lower.sex = u"female";
  FacePartRow hidden = Part(u"HAIR");
  // An empty export cell keeps the row out even though the rest of it is valid.
  hidden.exported = u"";
  // This has the same key as the first row and another animation, so the animation name found
  // below tells which of the two was kept.
  FacePartRow duplicate = Part(u"FACE", u"eye.amd");
  FacePartRow badGem = Part(u"VESKA");
  // TOP is not a known gem position, and in a gem row that drops the whole row.
  badGem.veskapos = u"TOP";
  FacePartRow gem = Part(u"VESKA");
  gem.veskapos = u"SIDE";
  gem.loop = u"KEEP";
  FacePartRow still = Part(u"MOUTH");
  // An image source turns the part into a still image, although the row still names an animation
  // and a bank.
  still.imgsrc = u"mouth.tga";
  still.loop = u"3";
  FacePartRow nothing = Part(u"CHOKER");
  // Without a bank the row has nothing to draw from and is not registered.
  nothing.bnd = u"";
  FacePartRow eye = Part(u"EYE");
  eye.eye = u"2";
  eye.veskapos = u"ANY";  // ignored outside a gem row
  // A loop of 0 is stored as -1, the same value an untouched loop column gives.
  eye.loop = u"0";
  Load({Part(u"FACE"), lower, hidden, duplicate, badGem, gem, still, nothing, eye});

  EXPECT_EQ(manager.GetPartCount(), 4u);
  const t_FacePartData* face = manager.FindPart(MakePartKey(1, 2, 0, 1, 0, 0, 0, 0, 0));
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->strAnim, "face.amd");
  // Paths are stored without the leading "data/", and the package name comes from the manager, as
  // no column holds it.
  EXPECT_EQ(face->strPackage, "resource/faceamd.pkd");
  EXPECT_EQ(face->strBank, "resource/face.bnd");
  EXPECT_EQ(face->dwDrawKind, uint32_t{FACEDRAW_ANIM});
  EXPECT_EQ(face->nLoopCount, -1);
  // SIDE becomes 2 in the eighth place of the key, and the loop word KEEP becomes -2.
  const t_FacePartData* veska = manager.FindPart(MakePartKey(1, 2, 0, 6, 0, 0, 0, 2, 0));
  ASSERT_NE(veska, nullptr);
  EXPECT_EQ(veska->nLoopCount, -2);
  const t_FacePartData* mouth = manager.FindPart(MakePartKey(1, 2, 0, 4, 0, 0, 0, 0, 0));
  ASSERT_NE(mouth, nullptr);
  EXPECT_EQ(mouth->dwDrawKind, uint32_t{FACEDRAW_IMAGE});
  EXPECT_EQ(mouth->strImage, "resource/mouth.tga");
  EXPECT_EQ(mouth->nLoopCount, 3);
  // The eye column fills the fifth number of the key, so this part is found under style 2 and not
  // under 0.
  const t_FacePartData* eyes = manager.FindPart(MakePartKey(1, 2, 0, 2, 2, 0, 0, 0, 0));
  ASSERT_NE(eyes, nullptr);
  EXPECT_EQ(eyes->nLoopCount, -1);
}

TEST_F(Face, ColumnsAreFoundByNameInAnyOrderAndCaseAndAMissingOneReadsNoRow) {
  const std::vector<std::u16string> names{u"loop",   u"Mouth", u"HAIR",       u"veskapos", u"VESKA",
                                          u"CHOKER", u"eye",   u"imgsrc",     u"bnd",      u"amd",
                                          u"parts",  u"face",  u"expression", u"sex",      u"export"};
  const std::vector<std::u16string> row{u"OFF", u"0", u"0",     u"NONE",     u"0",
                                        u"0",   u"0", u"",      u"face.bnd", u"face.amd",
                                        u"ALL", u"L", u"HAPPY", u"FEMALE",   u"*"};
  // The column names stand in the second row, after a blank one, and the data starts in the third.
  folder.Write("data/resource/facedata.bcv", BuildCsvb({std::vector<std::u16string>(15), names, row}));
  ASSERT_TRUE(manager.Load(fileSys.get(), &pkdMap, &banks));
  // FEMALE is 2, L is 3, HAPPY is 3 and ALL is part 7; the loop word OFF means one run.
  const t_FacePartData* all = manager.FindPart(MakePartKey(2, 3, 3, 7, 0, 0, 0, 0, 0));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->nLoopCount, 1);

  CFaceDataManager other;
  // The export column is last in both lists, so cutting one element from each removes it. No row
  // then counts as exported, yet the load itself succeeds with an empty table.
  std::vector<std::u16string> fewer(names.begin(), names.end() - 1);
  std::vector<std::u16string> shorter(row.begin(), row.end() - 1);
  folder.Write("data/resource/facedata.bcv", BuildCsvb({std::vector<std::u16string>(14), fewer, shorter}));
  ASSERT_TRUE(other.Load(fileSys.get(), &pkdMap, &banks));
  EXPECT_EQ(other.GetPartCount(), 0u);
}

TEST_F(Face, DamagedTablesAreRefusedWithALogLine) {
  std::string parts = BuildFaceDataTable({Part(u"FACE")});
  parts.resize(parts.size() - 3);
  folder.Write("data/resource/facedata.bcv", parts);
  std::string palettes = BuildFaceClutTable({{u"*", u"c0.tim"}});
  palettes.resize(40);
  folder.Write("data/resource/clutdata.bcv", palettes);
  // The capture has to exist before the loads, since the log lines are written while they run.
  LogCapture log(folder.Path());
  EXPECT_TRUE(manager.Load(fileSys.get(), &pkdMap, &banks));  // no part exists
  EXPECT_EQ(manager.GetPartCount(), 0u);
  // The two loaders differ here: a damaged part table still lets Load return true with no parts,
  // while a damaged palette table makes it return false.
  EXPECT_FALSE(cluts.Load(fileSys.get(), &pkdMap));
  EXPECT_EQ(cluts.GetCount(), 0u);
  const std::string text = log.Text();
  EXPECT_NE(text.find("facedata.bcv"), std::string::npos) << text;
  EXPECT_NE(text.find("clutdata.bcv"), std::string::npos) << text;
  EXPECT_FALSE(manager.Load(nullptr, &pkdMap, &banks));
  EXPECT_FALSE(manager.Load(fileSys.get(), &pkdMap, nullptr));
  EXPECT_FALSE(cluts.Load(nullptr, &pkdMap));
}

TEST_F(Face, InstancesTakeTheirAnchorPlayStepAndTheNearestPalette) {
  LoadCluts({{u"*", u"c0.tim", u"MALE", u"M", u"GLAD", u"EYE", u"0"},
             {u"*", u"c7.tim", u"MALE", u"M", u"GLAD", u"MOUTH", u"7"},
             {u"*", u"def.tim", u"MALE", u"M", u"ANGRY", u"FACE", u"0"},
             {u"*", u"missing.tim", u"MALE", u"M", u"GLAD", u"HAIR", u"0"},
             {u"*", u"c7.tim", u"MALE", u"M", u"GLAD", u"ALL", u"0"}});
  // Two of the five rows are dropped: missing.tim is not in the package, and a palette for the
  // part ALL is not registered.
  EXPECT_EQ(cluts.GetCount(), 3u);
  Load({Part(u"FACE"), Part(u"EYE"), Part(u"MOUTH"), Part(u"ALL")});
  // The face palette is looked up under expression 1, because its row says ANGRY while the other
  // two say GLAD, which is 0. The result is dereferenced unchecked, so each palette asked for here
  // must be registered.
  const auto palette = [&](uint32_t part, uint32_t colour) {
    return cluts.FindPalette(MakeClutKey(1, 2, part == FACEPART_FACE ? 1 : 0, part, colour))->palette;
  };
  struct Case {
    uint32_t part;
    uint32_t colour;
    // Anchors are measured from the portrait's corner with the centre at 48: the eye sits 7
    // higher, 48 - 7 = 41, and the mouth 16 lower, 48 + 16 = 64.
    float anchorY;
    int32_t playStep;
    // An empty value means that the part must have no palette at all.
    std::optional<CSprAnim::t_Palette> expected;
  } cases[] = {
      {FACEPART_EYE, 7, 41.0f, 0, palette(FACEPART_EYE, 0)},      // colour 7 missing: colour 0
      {FACEPART_MOUTH, 7, 64.0f, 0, palette(FACEPART_MOUTH, 7)},  // exact
      {FACEPART_FACE, 3, 48.0f, 0, palette(FACEPART_FACE, 0)},    // neither: the default face palette
      {FACEPART_ALL, 0, 48.0f, 1, std::nullopt},                  // a whole face keeps its colours
  };
  for (const Case& c : cases) {
    t_FacePartData* part = manager.CreatePart(MakePartKey(1, 2, 0, c.part, 0, 0, 0, 0, 0), c.colour);
    ASSERT_NE(part, nullptr) << c.part;
    EXPECT_EQ(part->fAnchorX, 48.0f);
    EXPECT_EQ(part->fAnchorY, c.anchorY) << c.part;
    EXPECT_EQ(part->nPlayStep, c.playStep) << c.part;
    EXPECT_EQ(part->dwColour, c.colour);
    // The null check is an ASSERT because the comparison after it dereferences the pointer.
    ASSERT_EQ(part->pPalette != nullptr, c.expected.has_value()) << c.part;
    if (c.expected) {
      EXPECT_EQ(*part->pPalette, *c.expected) << c.part;
    }
    EXPECT_EQ(part->pSprAnim->m_dwPaletteFormat, 32u);
  }
  EXPECT_EQ(manager.GetLiveCount(), 4u);
  EXPECT_EQ(manager.CreatePart(MakePartKey(1, 2, 0, FACEPART_HAIR, 0, 0, 0, 0, 0), 0), nullptr);
  // A key without a registered part gives null and leaves no instance behind in the count.
  EXPECT_EQ(manager.GetLiveCount(), 4u);
}

TEST_F(Face, APartThatPlaysOnceRestsOnTimeZeroAndAWholeFacePlaysAtOnce) {
  FacePartRow once = Part(u"ALL", u"eye.amd");
  once.loop = u"OFF";
  FacePartRow eye = Part(u"EYE", u"eye.amd");
  Load({once, eye});
  t_FacePartData* all = manager.CreatePart(MakePartKey(1, 2, 0, FACEPART_ALL, 0, 0, 0, 0, 0), 0);
  t_FacePartData* eyes = manager.CreatePart(MakePartKey(1, 2, 0, FACEPART_EYE, 0, 0, 0, 0, 0), 0);
  ASSERT_TRUE(all && eyes);
  // Time starts to run at the first update that finds the animation ready, so the loads must
  // finish first or the list below would begin with zeros.
  fileSys->WaitAll(true);
  // The length-4 animation advances one step an update from the first ready update.
  std::vector<int32_t> times;
  for (int frame = 0; frame < 8; ++frame) {
    manager.Update();
    times.push_back(all->pSprAnim->GetTime().m_nPlayTime);
  }
  // The fifth update passes the end at 4 and returns to 0. The single run is then used up, the
  // play step drops to 0 and later updates no longer move the time.
  EXPECT_EQ(times, (std::vector<int32_t>{1, 2, 3, 4, 0, 0, 0, 0}));
  EXPECT_EQ(all->nPlayStep, 0);
  EXPECT_EQ(eyes->pSprAnim->GetTime().m_nPlayTime, 0);  // stands until its loop is set
}

TEST_F(Face, APortraitTakesTheWholeFaceWhenThereIsOne) {
  FacePartRow whole = Part(u"ALL");
  whole.sex = u"FEMALE";
  whole.face = u"L";
  Load({whole, Part(u"FACE"), Part(u"HAIR"), Part(u"EYE")});
  t_CharaAppearance look;
  look.dwSex = 2;
  // Face size 2 is L, size 3 in the key, so this appearance matches the whole-face row, which
  // exists for female L alone.
  look.nFaceSize = 2;
  CCharaFace& withWhole = NewFace();
  ASSERT_TRUE(withWhole.Build(&look, 0));
  EXPECT_NE(withWhole.GetPart(CCharaFace::SLOT_FACE), nullptr);
  EXPECT_EQ(withWhole.GetPart(CCharaFace::SLOT_FACE)->dwPart, uint32_t{FACEPART_ALL});
  for (size_t slot = 1; slot < CCharaFace::SLOT_COUNT; ++slot) EXPECT_EQ(withWhole.GetPart(slot), nullptr);

  // There is no whole face for male M, so this portrait is put together from the separate parts.
  look.dwSex = 1;
  look.nFaceSize = 5;  // taken as M
  CCharaFace& parts = NewFace();
  ASSERT_TRUE(parts.Build(&look, 0));
  EXPECT_EQ(parts.GetPart(CCharaFace::SLOT_FACE)->dwPart, uint32_t{FACEPART_FACE});
  EXPECT_EQ(parts.GetPart(CCharaFace::SLOT_FACE)->dwSize, 2u);
  EXPECT_NE(parts.GetPart(CCharaFace::SLOT_HAIR), nullptr);
  EXPECT_NE(parts.GetPart(CCharaFace::SLOT_EYE), nullptr);
  EXPECT_EQ(parts.GetPart(CCharaFace::SLOT_MOUTH), nullptr);
  parts.SetMouthLoop(3);  // no mouth: nothing
  EXPECT_FALSE(NewFace().Build(nullptr, 0));
  // One whole face and three parts are alive; the build from null added nothing.
  EXPECT_EQ(manager.GetLiveCount(), 4u);
  parts.Release();
  // Releasing a portrait gives back its own three parts, and the other portrait keeps its whole
  // face.
  EXPECT_EQ(manager.GetLiveCount(), 1u);
  EXPECT_FALSE(parts.IsBuilt());
}

TEST_F(Face, AGameMasterPortraitDrawsItsOwnFaceOnlyAndChokersTakeTheirStyledColour) {
  FacePartRow gmFace = Part(u"FACE");
  gmFace.expression = u"GM";
  std::vector<FacePartRow> rows{gmFace};
  for (const char16_t* name : {u"HAIR", u"EYE", u"MOUTH", u"CHOKER"}) {
    FacePartRow row = Part(name);
    // The remaining parts exist with the happy expression alone, so the game-master portrait can
    // fill those slots only by falling back to it.
    row.expression = u"HAPPY";
    if (std::u16string(name) == u"CHOKER") row.choker = u"2";
    rows.push_back(row);
  }
  Load(rows);
  t_CharaAppearance look;
  look.dwSex = 2;  // the game-master face is always male size M
  look.nChokerStyle = 2;
  look.nChokerColour = 3;
  CCharaFace& gm = NewFace();
  ASSERT_TRUE(gm.Build(&look, 4));
  EXPECT_TRUE(gm.IsFaceOnly());
  for (size_t slot = 0; slot < CCharaFace::SLOT_COUNT; ++slot) EXPECT_NE(gm.GetPart(slot), nullptr) << slot;
  EXPECT_EQ(gm.GetPart(CCharaFace::SLOT_FACE)->dwExpression, 4u);
  // With choker style 2, colour 3 is looked up as 103, so the style is part of the colour number.
  EXPECT_EQ(gm.GetPart(CCharaFace::SLOT_CHOKER)->dwColour, 103u);

  const std::vector<uint32_t> frame = Drawn([&] { gm.Draw(device_, 100, 200, 0xFFFFFFFF); });
  // The centre is 100 + 48 and 200 + 48. A drawn eye at y 241 or mouth at y 264 would stretch this
  // box.
  EXPECT_EQ(Str(Box(frame, kAnimRed)), Centred(148, 248, 8, 8));  // one part only
  int reds = 0;
  for (uint32_t p : frame) reds += p == kAnimRed;
  EXPECT_EQ(reds, 64);
}

// An actor's portrait: its character-kind record gives the appearance (skin
// kind and sex in words 0 and 1, the style and colour bytes from byte 12),
// the happy face, or the game master's face for a status with bit 24.
TEST_F(Face, AnActorsPortraitComesFromItsCharacterKindRecordAndItsStatus) {
  std::vector<FacePartRow> rows;
  for (const char16_t* expression : {u"HAPPY", u"GM"}) {
    for (const char16_t* name : {u"FACE", u"HAIR", u"EYE", u"MOUTH", u"CHOKER"}) {
      FacePartRow row = Part(name);
      row.expression = expression;
      // The actor below has size S, so finding the game master's face also shows that its size is
      // not taken from the record.
      row.face = std::u16string(expression) == u"GM" ? u"M" : u"S";  // the game master's face is size M
      if (std::u16string(name) == u"CHOKER") row.choker = u"2";
      rows.push_back(row);
    }
  }
  Load(rows);
  CActorCl actor;
  // Skin kind 2, male; hair 0 in colour 4, size S, eyes 0 in colour 5,
  // choker 2 in colour 3 (bytes 12 to 18).
  const uint32_t kind[6] = {2, 1, 0, 0x00000400, 0x00030205, 0};
  // In little-endian order 0x00000400 puts 0 in byte 12 and 4 in byte 13, and 0x00030205 puts 5, 2
  // and 3 in bytes 16, 17 and 18.
  std::copy(std::begin(kind), std::end(kind), actor.m_adwCharaKind);
  EXPECT_FALSE(NewFace().BuildFromActor(nullptr));
  CCharaFace& face = NewFace();
  ASSERT_TRUE(face.BuildFromActor(&actor));
  EXPECT_FALSE(face.IsFaceOnly());
  for (size_t slot = 0; slot < CCharaFace::SLOT_COUNT; ++slot) ASSERT_NE(face.GetPart(slot), nullptr) << slot;
  EXPECT_EQ(face.GetPart(CCharaFace::SLOT_FACE)->dwExpression, 3u);
  // Skin kinds count from 1 and colours from 0, so kind 2 gives colour 1.
  EXPECT_EQ(face.GetPart(CCharaFace::SLOT_FACE)->dwColour, 1u) << "skin kind 2";
  EXPECT_EQ(face.GetPart(CCharaFace::SLOT_CHOKER)->dwColour, 103u);

  // The character-kind record stays as it was; the status bit alone switches the portrait.
  actor.GetStatus().m_dwFlags = 1u << 24;
  CCharaFace& gm = NewFace();
  ASSERT_TRUE(gm.BuildFromActor(&actor));
  EXPECT_TRUE(gm.IsFaceOnly());
  ASSERT_NE(gm.GetPart(CCharaFace::SLOT_FACE), nullptr);
  EXPECT_EQ(gm.GetPart(CCharaFace::SLOT_FACE)->dwExpression, 4u);
}

// The colour numbers of the appearance choose the palettes the parts are
// drawn with: the same hair part in two colours draws in two colours.
TEST_F(Face, PalettesChangeTheDrawnColours) {
  std::vector<uint32_t> own(256, 0);
  // The sprite's pixels use entry 1, which is red in the bank's own table and is the entry the
  // palettes below replace.
  own[1] = kAnimRed;
  folder.Write("data/resource/hair.bnd", BuildBnkd({BnkdIndexed("i", 8, 8, 1, own)}));
  const auto clut = [](uint16_t colour) { return WriteTimClutFile(2, 1, {0, colour}); };
  // This replaces the package from SetUp and must be written before LoadCluts reads the palettes
  // out of it.
  folder.Write("data/resource/face_clt.pkd",
               BuildPkdf({{"green.tim", clut(0x03E0)}, {"blue.tim", clut(0x7C00)}}));
  LoadCluts({{u"*", u"green.tim", u"MALE", u"M", u"GLAD", u"HAIR", u"1"},
             {u"*", u"blue.tim", u"MALE", u"M", u"GLAD", u"HAIR", u"2"}});
  FacePartRow hair = Part(u"HAIR");
  hair.bnd = u"hair.bnd";
  // Hair is the only part registered, and Build still succeeds with the other slots empty.
  Load({hair});
  const struct {
    int8_t colour;
    uint32_t drawn;
  } cases[] = {{1, kAnimGreen}, {2, kAnimBlue}};
  for (const auto& c : cases) {
    // The cast makes the trace print a number; an int8_t would be printed as a character.
    SCOPED_TRACE(int(c.colour));
    t_CharaAppearance look;
    look.nHairColour = c.colour;
    CCharaFace& face = NewFace();
    ASSERT_TRUE(face.Build(&look, 0));
    ASSERT_NE(face.GetPart(CCharaFace::SLOT_HAIR), nullptr);
    const std::vector<uint32_t> frame = Drawn([&] { face.Draw(device_, 100, 200, 0xFFFFFFFF); });
    EXPECT_EQ(Str(Box(frame, c.drawn)), Centred(148, 248, 8, 8));
    EXPECT_EQ(Str(Box(frame, kAnimRed)), Str({})) << "the bank's own colours are not drawn";
  }
}

TEST_F(Face, EyesBlinkWhenToldAndScaledPartsKeepTheirPlaces) {
  FacePartRow eye = Part(u"EYE", u"eye.amd");
  Load({Part(u"FACE"), eye, Part(u"MOUTH")});
  t_CharaAppearance look;
  CCharaFace& face = NewFace();
  ASSERT_TRUE(face.Build(&look, 0));
  ASSERT_TRUE(face.IsReady());
  t_FacePartData* eyes = const_cast<t_FacePartData*>(face.GetPart(CCharaFace::SLOT_EYE));
  manager.Update();
  // The eye has no loop yet, so an update leaves it on time 0.
  EXPECT_EQ(eyes->pSprAnim->GetTime().m_nPlayTime, 0);
  // The loop is set on the part the portrait already holds, so the pointer taken above sees the
  // change.
  face.SetEyeLoop(1);
  EXPECT_EQ(eyes->nPlayStep, 1);
  std::vector<int32_t> times;
  for (int frame = 0; frame < 6; ++frame) {
    manager.Update();
    times.push_back(eyes->pSprAnim->GetTime().m_nPlayTime);
  }
  EXPECT_EQ(times, (std::vector<int32_t>{1, 2, 3, 4, 0, 0}));  // one blink, then open again

  face.SetScale(2.0f, 2.0f);
  const std::vector<uint32_t> frame = Drawn([&] { face.Draw(device_, 10, 20, 0xFFFFFFFF); });
  // Face at the centre; the eye 7 scaled pixels up, the mouth 16 down.
  EXPECT_EQ(Str(Box(frame, kAnimRed)), Str({10 + 48 - 8, 20 + 48 - 14 - 8, 10 + 48 + 8, 20 + 48 + 32 + 8}));
}

}  // namespace
