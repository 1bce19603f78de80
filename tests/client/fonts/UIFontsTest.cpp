// The interface fonts: the built-in settings and their overrides, private
// font files, the glyph-texture budget, the fonts registered by id, the
// image fonts on their textures and the failures the start-up relies on.
#include "UIFonts.h"

#include "AssertRecorder.h"
#include "ClientResources.h"
#include "FileSysInterface.h"
#include "GraphicsFixture.h"
#include "ScratchFolder.h"
#include "TgaWriter.h"
#include "UiTextureSet.h"

#include <DX9_CNDxStdTexture.h>
#include <Sys_CNFontResource.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNStdFont.h>
#include <layer/resources.h>

#include <filesystem>
#include <tuple>

namespace {

using testsupport::ExpectAssert;

// The test that copies this file fails at the copy if the font is not installed at this path; the
// others never touch it.
constexpr const char* kSystemFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
// "MS P ゴシック" in the 8-bit code page.
const std::string kPGothic =
    "MS P \x83S\x83V\x83"
    "b\x83N";

// Each test gets its own scratch folder, a file system opened on that folder and an empty font
// manager, so a test decides which settings, font files and textures exist by what it writes
// before it loads. The three containers carry the result of one start-up step to the next:
// settings first, then the files they name, then the fonts made from both.
class UIFonts : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    m_fileSys = std::make_unique<FileSysInterface>(m_scratch.Path().string().c_str());
    m_fonts = std::make_unique<qvk::CNFontManager>(&graphics_);
  }
  // The fonts go first, then the private font resources, then the file system, and the base comes
  // last because the fonts were made on its graphics device.
  void TearDown() override {
    m_fonts.reset();
    m_resources.clear();
    m_fileSys.reset();
    GraphicsFixture::TearDown();
  }
  // The cast is unchecked but keeps null, so tests may compare the result with nullptr. FaceOf
  // dereferences it and therefore needs an id that is registered.
  qvk::CNStdFont* Font(int id) const { return static_cast<qvk::CNStdFont*>(m_fonts->GetFont(id)); }
  // The name is read back from the finished font's handle, not from the setting, which is how a
  // fallback face shows up. The structure starts zeroed, so a failed GetObjectA gives an empty
  // name.
  std::string FaceOf(int id) const {
    LOGFONTA logFont{};
    GetObjectA(Font(id)->GetFontHandle(), sizeof(logFont), &logFont);
    return logFont.lfFaceName;
  }
  // Writes an uncompressed 8-bit greyscale TGA with every pixel 0xFF. The picture is blank on
  // purpose: tests that use it check only which fonts exist and where their glyphs lie, and that
  // depends on the size and not on the content.
  void WriteTexture(const std::string& relative, uint16_t width, uint16_t height) {
    zorvtest::TgaImage image;
    image.imageType = 3;
    image.depth = 8;
    image.width = width;
    image.height = height;
    // Widening before the multiplication matters because two uint16_t values promote to int, and
    // 65535 * 65535 does not fit there.
    image.pixels.assign(size_t(width) * height, 0xFF);
    m_scratch.Write(relative, zorvtest::WriteTga(image));
  }
  // The settings must be loaded before AddFontFiles, which takes the file names from them. A
  // failed ASSERT leaves only this helper, so the calling test carries on with whatever was filled
  // in.
  void LoadAndAdd() {
    ASSERT_TRUE(LoadFontSettings(m_settings));
    ASSERT_TRUE(AddFontFiles(m_settings, m_files, m_resources));
  }

  ScratchFolder m_scratch;
  std::unique_ptr<FileSysInterface> m_fileSys;
  std::unique_ptr<qvk::CNFontManager> m_fonts;
  t_FontSettingMap m_settings;
  t_FontFileMap m_files;
  // Owns the private fonts; emptying it also removes the .fot files written for them.
  t_FontResourceList m_resources;
};

TEST_F(UIFonts, WithoutTheSettingsFileTheNineteenBuiltInFontsStand) {
  // A missing settings file is not an error: the built-in table alone counts as success.
  ASSERT_TRUE(LoadFontSettings(m_settings));
  std::vector<int32_t> ids;
  for (const auto& entry : m_settings) ids.push_back(entry.first);
  // The order is compared too, so the map has to iterate by ascending id. The gaps are partly
  // filled by other steps: 4 is the bitmap font, and 11 to 13, 17, 19 and 25 to 33 are image
  // fonts.
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 5, 6, 7, 8, 9, 10, 14, 15, 16, 20, 21, 23, 24, 34, 35, 36, 37}));
  using Row = std::tuple<std::string, std::string, std::string, int32_t, int32_t, uint32_t, uint32_t,
                         uint32_t, uint32_t>;
  auto row = [&](int id) {
    const t_FontSetting& s = m_settings.at(id);
    return Row{s.strSection, s.strFaceName, s.strFontFile, s.nCharSet,   s.nSize,
               s.dwFlags,    s.dwTextColor, s.dwBackColor, s.dwEdgeColor};
  };
  EXPECT_EQ(row(1), (Row{"chat", "MS UI Gothic", "", 128, 12, 0x1, 0xFFFFFF, 0, 0x202020}));
  EXPECT_EQ(row(5), (Row{"copyright", kPGothic, "", 128, 16, 0x111, 0xFFFFFF, 0, 0x202020}));
  EXPECT_EQ(row(20), (Row{"ui_btl_skill", kPGothic, "", 128, 30, 0x10001, 0xFFFFFF, 0x400060, 0x202020}));
  EXPECT_EQ(row(34), (Row{"returnhometime", kPGothic, "", 128, 24, 0x10103, 0xFFFFFF, 0, 0x202020}));
  EXPECT_EQ(row(37),
            (Row{"blntxt_quorash", "Zorv_quorash", "dataf10.dat", 0, 12, 0x20403, 0xFFFFFF, 0, 0x202020}));
}

TEST_F(UIFonts, TheSettingsFileReplacesOnlyTheValuesItNamesAndNeverTheColours) {
  // Sections are matched to fonts by the section name of the setting: [chat] is font 1, [debug]
  // font 6 and [ui] font 7.
  m_scratch.Write("resource/fonts.ini",
                  "[ui]\r\nfontsize=20\r\n"
                  "[chat]\r\nfontname=Other\r\nfontfile=extra.ttf\r\ncharset=0\r\nflags=5\r\n"
                  "[debug]\r\ntextcolor=0\r\n");
  ASSERT_TRUE(LoadFontSettings(m_settings));
  const t_FontSetting& ui = m_settings.at(7);
  EXPECT_EQ(ui.nSize, 20);
  // Only the size was named for this font, so the face, file, charset and flags must still be the
  // built-in ones.
  EXPECT_EQ(ui.strFaceName, kPGothic);
  EXPECT_EQ(ui.strFontFile, "");
  EXPECT_EQ(ui.nCharSet, 128);
  EXPECT_EQ(ui.dwFlags, 0x1u);
  const t_FontSetting& chat = m_settings.at(1);
  EXPECT_EQ(chat.strFaceName, "Other");
  EXPECT_EQ(chat.strFontFile, "extra.ttf");
  EXPECT_EQ(chat.nCharSet, 0);
  EXPECT_EQ(chat.dwFlags, 5u);
  EXPECT_EQ(chat.nSize, 12);
  // The file asked for textcolor=0, yet the colour stays white because colours are not read from
  // it.
  EXPECT_EQ(m_settings.at(6).dwTextColor, 0xFFFFFFu);
}

TEST_F(UIFonts, OneFontFileNamedInTwoCasesBecomesOnePrivateFontWithTheLowestIdsFace) {
  std::filesystem::create_directories(m_scratch.Path() / "resource");
  // A real font is stored under the built-in file name, since the load has to succeed for this
  // test.
  std::filesystem::copy_file(kSystemFont, m_scratch.Path() / "resource" / "dataf10.dat");
  // Font 2 now asks for the same file as fonts 36 and 37 but in capitals, while the file on disk
  // has a lower-case name. Both the lookup on disk and the merging of entries must therefore
  // ignore case.
  m_scratch.Write("resource/fonts.ini", "[name]\r\nfontfile=DATAF10.DAT\r\ncharset=0\r\n");
  LoadAndAdd();
  ASSERT_EQ(m_files.size(), 1u);
  const t_FontFile& file = m_files.begin()->second;
  EXPECT_EQ(file.strFile, "DATAF10.DAT");  // font 2 comes first
  // The ini gave font 2 no face name, so its built-in one is used; font 37's own "Zorv_quorash"
  // loses because its id is higher.
  EXPECT_EQ(file.strFaceName, kPGothic);
  EXPECT_EQ(file.nCharSet, 0);
  EXPECT_TRUE(file.bLoaded);
  ASSERT_EQ(m_resources.size(), 1u);
  // The .fot name is the font file's name with the ending replaced. It keeps the capitals of the
  // first setting and lands in the root of the scratch folder, not in resource.
  EXPECT_EQ(m_resources[0]->GetResFile(), "DATAF10.fot");
  EXPECT_EQ(m_resources[0]->GetAddType(), 2u);  // private
  EXPECT_TRUE(m_scratch.Exists("DATAF10.fot"));

  ASSERT_TRUE(CreateSettingFonts(0, &graphics_, m_fonts.get(), m_settings, m_files));
  EXPECT_EQ(FaceOf(36), kPGothic);  // the file's face, the setting's charset
  m_resources.clear();
  EXPECT_FALSE(m_scratch.Exists("DATAF10.fot"));
}

TEST_F(UIFonts, AMissingFontFileLeavesItsFontsOnTheFallbackFace) {
  LoadAndAdd();
  // The file still gets its entry, marked as not loaded, and AddFontFiles still succeeds. Font
  // creation reads that mark to choose the fallback.
  ASSERT_EQ(m_files.size(), 1u);
  EXPECT_FALSE(m_files.begin()->second.bLoaded);
  ASSERT_TRUE(CreateSettingFonts(0, &graphics_, m_fonts.get(), m_settings, m_files));
  EXPECT_EQ(FaceOf(36), "Times New Roman");
  EXPECT_EQ(FaceOf(37), "Times New Roman");
  // Font 7 names no file, so the missing one does not affect its face.
  EXPECT_EQ(FaceOf(7), kPGothic);
}

TEST_F(UIFonts, TheTextureBudgetFollowsTheOptionOrTheTextureMemory) {
  // Option 0 goes by texture memory: 64 MB and up gives the large pages, 32 to 63 MB the middle
  // ones, less than 32 MB the small ones. Options 1 to 3 fix the class whatever the memory, and -1
  // gives the same class as 3. The pairs 64/63 and 32/31 pin the two limits.
  struct Case {
    int32_t option;
    uint32_t megabytes;
    int32_t width, height, count;
  } cases[] = {
      {0, 256, 512, 512, 8},  {0, 64, 512, 512, 8},  {0, 63, 512, 256, 16}, {0, 40, 512, 256, 16},
      {0, 32, 512, 256, 16},  {0, 31, 256, 256, 32}, {0, 20, 256, 256, 32}, {1, 20, 512, 256, 16},
      {2, 256, 256, 256, 32}, {3, 20, 512, 512, 8},  {-1, 20, 512, 512, 8},
  };
  for (const Case& c : cases) {
    const t_FontTextureClass got = SelectFontTextureClass(c.option, c.megabytes << 20);
    EXPECT_EQ(std::tie(got.nWidth, got.nHeight, got.nCount), std::tie(c.width, c.height, c.count))
        << "option " << c.option << ", " << c.megabytes << " MB";
    // All classes hold the same number of texels, since each halving of the page doubles the
    // count: 512 * 512 * 8 = 512 * 256 * 16 = 256 * 256 * 32.
    EXPECT_EQ(int64_t(got.nWidth) * got.nHeight * got.nCount, 2097152);
  }
}

TEST_F(UIFonts, EverySettingFontIsRegisteredWithThePagesOfItsClass) {
  LoadAndAdd();
  ASSERT_TRUE(CreateSettingFonts(1, &graphics_, m_fonts.get(), m_settings, m_files));
  for (const auto& entry : m_settings) {
    qvk::CNStdFont* font = Font(entry.first);
    ASSERT_NE(font, nullptr) << entry.first;
    EXPECT_TRUE(font->IsCreated()) << entry.first;
    EXPECT_EQ(font->GetPageWidth(), 512);
    EXPECT_EQ(font->GetPageHeight(), 256);
    EXPECT_EQ(font->GetPageLimit(), 16);
  }
  // The device reports 256 MB: option 0 keeps the large pages.
  qvk::CNFontManager other(&graphics_);
  // A second manager is needed because the first already holds these ids and would refuse them.
  ASSERT_TRUE(CreateSettingFonts(0, &graphics_, &other, m_settings, m_files));
  EXPECT_EQ(static_cast<qvk::CNStdFont*>(other.GetFont(7))->GetPageLimit(), 8);
  // Without the program's resource table there is no bitmap font.
  EXPECT_EQ(m_fonts->GetFont(4), nullptr);
}

// Font 4 comes from bitmap resource 507: 16 x 16 cells from 0x20 in rows of
// 16, ink white and the black ground keyed out.
TEST_F(UIFonts, TheProgramsBitmapFontIsFontFourCutFromItsCells) {
  layer::RegisterResources(nullptr, &ClientResources());
  LoadAndAdd();
  ASSERT_TRUE(CreateSettingFonts(1, &graphics_, m_fonts.get(), m_settings, m_files));
  // The checks below need the font to work without the table, and the previous test counts on no
  // table being registered.
  layer::RegisterResources(nullptr, nullptr);
  qvk::CNStdFont* font = Font(4);
  ASSERT_NE(font, nullptr);
  qvk::t_GlyphInfo glyph{};
  ASSERT_TRUE(font->GetGlyphW(u'A', &glyph, true));
  IDirect3DTexture9* texture = glyph.m_pTexture->GetD3DTexture();
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 256u);
  EXPECT_EQ(desc.Height, 128u);
  EXPECT_EQ(desc.Format, D3DFMT_A1R5G5B5);
  // 'A' is character 0x41: cell 33, the second of the third row.
  EXPECT_EQ(int(glyph.m_fTu0 * 256 + 0.5f), 16);
  // Cell 33 is in row 33 / 16 = 2, so its top is 2 * 16 = 32, a coordinate of 0.25 in 128 texels.
  // Adding 0.5 rounds to the nearest texel before the cast truncates.
  EXPECT_EQ(int(glyph.m_fTv0 * 128 + 0.5f), 32);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Pitch is in bytes and a texel of this format takes two, hence the halving. The row length must
  // come from Pitch, which may be more than the width.
  const auto texel = [&](int x, int y) { return static_cast<const uint16_t*>(locked.pBits)[y * (locked.Pitch / 2) + x]; };
  int ink = 0, clear = 0;
  for (int y = 32; y < 48; ++y)
    for (int x = 16; x < 32; ++x) {
      ink += texel(x, y) == 0xFFFF;
      clear += texel(x, y) == 0x0000;
    }
  // The cell has 16 * 16 = 256 texels, so a single one of any other value, such as a blended edge,
  // makes the sum fall short.
  EXPECT_EQ(ink + clear, 256) << "every texel ink or keyed out";
  EXPECT_GT(ink, 40);
  EXPECT_EQ(texel(16, 32), 0x0000) << "the cell's corner is ground";
  texture->UnlockRect(0);
}

TEST_F(UIFonts, ARefusedIdStopsTheStepAndKeepsWhatWasRegistered) {
  LoadAndAdd();
  qvk::TNref_ptr<qvk::CNStdFont> taken(new qvk::CNStdFont(&graphics_));
  // Occupies an id in the middle of the sequence, so that fonts exist on both sides of the
  // refusal.
  ASSERT_EQ(m_fonts->AddFont(7, taken), 7);
  ExpectAssert("m_Map.count(nId) == 0", 1);
  EXPECT_FALSE(CreateUIFonts(&graphics_, m_fonts.get(), m_settings, m_files, 0));
  // Fonts are added by ascending id: 1, 2, 5 and 6 come before the refusal and are not rolled
  // back.
  for (int id : {1, 2, 5, 6}) EXPECT_NE(m_fonts->GetFont(id), nullptr) << id;
  EXPECT_EQ(m_fonts->GetFont(7), taken.Get());
  // Nothing after the refusal is made, neither the remaining setting fonts 8 and 37 nor image font
  // 11 of the later step.
  for (int id : {8, 37, 11}) EXPECT_EQ(m_fonts->GetFont(id), nullptr) << id;
}

TEST_F(UIFonts, ImageFontsExistForTheTexturesThatCouldBeMade) {
  WriteTexture("UI/image/font.tga", 256, 64);
  WriteTexture("resource/number.tga", 256, 256);
  WriteTexture("UI/image/statusbar2.tga", 256, 32);  // named in lower case by the table
  // Textures that cannot be made only cost their own fonts; the step as a whole still succeeds.
  ASSERT_TRUE(CreateImageFonts(&graphics_, m_fonts.get()));
  for (int id : {11, 12, 13, 17, 19, 30}) EXPECT_NE(m_fonts->GetFont(id), nullptr) << id;
  for (int id : {25, 26, 27, 28, 29, 31, 32, 33}) EXPECT_EQ(m_fonts->GetFont(id), nullptr) << id;
}

TEST_F(UIFonts, StatusBarDigitsLieWhereThePatternPutsThem) {
  WriteTexture("UI/image/statusbar.tga", 512, 512);
  ASSERT_TRUE(CreateImageFonts(&graphics_, m_fonts.get()));
  // The digits run from 1 to 9 with 0 last, 24 pixels apart. In font 25, '1' is at 8, '9' at 8 + 8
  // * 24 = 200 and '0' at 8 + 9 * 24 = 224. Fonts 31 to 33 start at 260 instead, so their '0' is
  // at 260 + 216 = 476. The glyph width of 16 or 20 is less than the step.
  struct Case {
    int id;
    char16_t code;
    int left, top, width;
  } cases[] = {
      {25, u'1', 8, 112, 16},   {25, u'9', 200, 112, 16}, {25, u'0', 224, 112, 16},
      {28, u'5', 104, 184, 16}, {29, u'%', 8, 232, 16},   {31, u'1', 260, 48, 20},
      {31, u'0', 476, 48, 20},  {32, u'3', 308, 168, 20}, {33, u'9', 452, 128, 20},
  };
  for (const Case& c : cases) {
    qvk::t_GlyphInfo glyph{};
    ASSERT_TRUE(Font(c.id)->GetGlyphW(c.code, &glyph, true)) << c.id;
    EXPECT_FLOAT_EQ(glyph.m_fTu0, c.left / 512.0f) << c.id << " " << char(c.code);
    EXPECT_FLOAT_EQ(glyph.m_fTv0, c.top / 512.0f) << c.id << " " << char(c.code);
    EXPECT_EQ(glyph.m_nWidth, c.width) << c.id;
  }
  qvk::t_GlyphInfo glyph{};
  // The percent sign belongs to font 29; a character outside a font's pattern is reported as a
  // failure.
  EXPECT_FALSE(Font(28)->GetGlyphW(u'%', &glyph, true));
}

// The test texture set letters each glyph in white with a dark shadow one pixel down and right, so a glyph's box
// holds white and its one-pixel margin above and left stays clear.
TEST_F(UIFonts, TheTestTextureSetLettersEveryImageFontsGlyphs) {
  zorvtest::WriteUiTextureSet(m_scratch, ".");
  ASSERT_TRUE(CreateImageFonts(&graphics_, m_fonts.get()));
  const struct {
    int id;
    char16_t code;
  } cases[] = {{11, u'7'}, {12, u'L'}, {13, u'8'}, {17, u'M'}, {19, u'4'}, {25, u'1'}, {29, u'%'}, {30, u'0'}, {33, u'8'}};
  for (const auto& c : cases) {
    qvk::t_GlyphInfo glyph{};
    ASSERT_TRUE(Font(c.id)->GetGlyphW(c.code, &glyph, true)) << c.id;
    IDirect3DTexture9* texture = glyph.m_pTexture->GetD3DTexture();
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto texel = [&](int x, int y) {
      return static_cast<const uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x];
    };
    const int left = int(glyph.m_fTu0 * desc.Width + 0.5f), top = int(glyph.m_fTv0 * desc.Height + 0.5f);
    int white = 0;
    for (int y = top; y < top + glyph.m_nHeight; ++y)
      for (int x = left; x < left + glyph.m_nWidth; ++x) {
        white += texel(x, y) == 0xFFFFFFFF;
        // The first column and the first row of the box are the margin. Any alpha there means that
        // a glyph is drawn off its place or that a neighbour's shadow reaches into the box.
        if (x == left || y == top) {
          EXPECT_EQ(texel(x, y) >> 24, 0u) << c.id << " at " << x << "," << y;
        }
      }
    EXPECT_GT(white, 4) << c.id << " " << char(c.code);
    texture->UnlockRect(0);
  }
}

// The status box draws its values 6 pixels and the battle panels 9 pixels
// above their client area's top: the test set's status digits leave the top
// 9 rows of their 24-pixel cells clear.
TEST_F(UIFonts, TheTestTextureSetsStatusDigitsStayInsideTheirWindows) {
  zorvtest::WriteUiTextureSet(m_scratch, ".");
  ASSERT_TRUE(CreateImageFonts(&graphics_, m_fonts.get()));
  // The larger of the two lifts, 9 against 6, so one limit covers both windows.
  constexpr int kClearRows = 9;
  for (int id = 25; id <= 30; ++id)
    for (char16_t code : {u'0', u'1', u'8'}) {
      qvk::t_GlyphInfo glyph{};
      ASSERT_TRUE(Font(id)->GetGlyphW(code, &glyph, true)) << id;
      IDirect3DTexture9* texture = glyph.m_pTexture->GetD3DTexture();
      D3DSURFACE_DESC desc{};
      ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
      D3DLOCKED_RECT locked{};
      ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
      const int left = int(glyph.m_fTu0 * desc.Width + 0.5f), top = int(glyph.m_fTv0 * desc.Height + 0.5f);
      int inkAbove = 0, inkBelow = 0;
      for (int y = top; y < top + glyph.m_nHeight; ++y)
        for (int x = left; x < left + glyph.m_nWidth; ++x) {
          // Any texel that is not fully transparent counts, so the dark shadow has to stay out of
          // the clear rows as well as the white.
          const bool ink = (static_cast<const uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x] >> 24) != 0;
          (y < top + kClearRows ? inkAbove : inkBelow) += ink;
        }
      texture->UnlockRect(0);
      EXPECT_EQ(inkAbove, 0) << id << " " << char(code);
      // Without this lower bound an empty cell would pass the check above.
      EXPECT_GT(inkBelow, 20) << id << " " << char(code);
    }
}

}  // namespace
