// The balloons on the software device: the nine-part frame and its tail on
// each side, a speech balloon placed above its speaker, wrapped and typed
// out, and a message balloon's box with its coloured lines. Expected pixels
// come from the frame image's part rectangles and the placement rules.
#include "CBalloonImageManager.h"

#include "AssertRecorder.h"
#include "CGameInterfaceCl.h"
#include "CMsgBalloonManager.h"
#include "CSpeechBalloonManager.h"
#include "FieldEffectFiles.h"
#include "FramePicture.h"
#include "SprAnimFixture.h"
#include "TrueTypeWriter.h"
#include "UIFonts.h"

#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNImageMap.h>
#include <ZivA_CNStdFont.h>

#include <memory>

namespace {

using namespace zorvtest;

constexpr uint32_t kBackground = 0xFF808080;

// Every glyph a 10 x 16 block of the texture.
class BlockFont : public qvk::CNFont {
 public:
  explicit BlockFont(qvk::CNDxStdTexture* pTexture) : m_pTexture(pTexture) {}
  bool GetGlyphW(uint16_t, qvk::t_GlyphInfo* info, bool) override {
    if (info != nullptr) *info = {m_pTexture, 10, 16, 0.0f, 0.0f, 1.0f, 1.0f};
    return true;
  }
  bool GetGlyphA(const char*, qvk::t_GlyphInfo*, bool) override { return false; }
  int GetWidth() const override { return 10; }
  int GetPixelHeight() const override { return 16; }
  int GetSize() const override { return 16; }
  void FlushGlyphCache() override {}

 private:
  qvk::CNDxStdTexture* m_pTexture;
};

uint32_t Part(CBalloonImageManager::EPart part) { return kBalloonPartColours[part]; }

class Balloons : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    WriteBalloonFrameFiles(folder, "data");
    folder.Write("data/white.bnd", BuildBnkd({BnkdSolid("white", 8, 8, 0xFFFFFFFF)}));
    pkdMap.Create(fileSys.get(), "brim tav");
    gi.m_pGraphics = &graphics_;
    gi.m_pFileSys = fileSys.get();
    gi.m_pPkdFileMap = &pkdMap;
    gi.m_pImageBankMap = &banks;
    gi.m_pImageMap = new qvk::CNImageMap;
    gi.m_pImageMap->Init(&graphics_, fileSys.get());
    gi.m_pFontMan = new qvk::CNFontManager(&graphics_);
    SetGameInterface(&gi);
    gi.m_pFontMan->AddFont(35, qvk::TNref_ptr<qvk::CNFont>(new BlockFont(Bank("white.bnd")->GetTexture(0, 0, true))));
    images = std::make_unique<CBalloonImageManager>();
    images->Init();
  }
  void ReleaseUsers() override {
    images.reset();
    speech.reset();
    SetGameInterface(nullptr);
    gi.m_pFontMan->ReleaseAll();
    delete gi.m_pFontMan;
    gi.m_pFontMan = nullptr;
    delete gi.m_pImageMap;
    gi.m_pImageMap = nullptr;
    gi.m_pGraphics = nullptr;
    gi.m_pFileSys = nullptr;
    gi.m_pPkdFileMap = nullptr;
    gi.m_pImageBankMap = nullptr;
  }
  // Draws on a grey frame, twice (the first draw starts the image's load).
  template <class DrawCall>
  std::vector<uint32_t> Shown(DrawCall draw) {
    for (int pass = 0; pass < 2; ++pass) {
      fileSys->WaitAll(true);
      device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
      device_->BeginScene();
      // The states of the play screen's 2D passes.
      qvk::NDxSetRenderState(device_, D3DRS_ZENABLE, FALSE);
      qvk::NDxSetRenderState(device_, D3DRS_ZWRITEENABLE, FALSE);
      qvk::NDxSetBlendMode(device_, 0);
      draw();
      device_->EndScene();
    }
    return Frame();
  }
  // The frame {l, t, r, b} as its parts paint it, tail at p (0 or less: none).
  static void PaintFrame(FramePicture& picture, LONG l, LONG t, LONG r, LONG b, LONG p) {
    using E = CBalloonImageManager;
    picture.Paint({l, t, l + 16, t + 16}, Part(E::kTopLeft));
    picture.Paint({l, t + 16, l + 16, b - 16}, Part(E::kLeft));
    picture.Paint({l, b - 16, l + 16, b}, Part(E::kBottomLeft));
    picture.Paint({l + 16, t, r - 16, t + 16}, Part(E::kTop));
    picture.Paint({r - 16, t, r, t + 16}, Part(E::kTopRight));
    picture.Paint({r - 16, t + 16, r, b - 16}, Part(E::kRight));
    picture.Paint({r - 16, b - 16, r, b}, Part(E::kBottomRight));
    picture.Paint({l + 16, t + 16, r - 16, b - 16}, Part(E::kCentre));
    if (p <= 0) {
      picture.Paint({l + 16, b - 16, r - 16, b}, Part(E::kBottom));
      return;
    }
    picture.Paint({l + 16 + p, b - 16, l + 32 + p, b + 16}, Part(E::kTail));
    picture.Paint({l + 16, b - 16, l + 16 + p, b}, Part(E::kBottom));
    picture.Paint({l + 32 + p, b - 16, r - 16, b}, Part(E::kBottom));
  }

  CGameInterfaceCl gi;
  std::unique_ptr<CBalloonImageManager> images;
  std::unique_ptr<CSpeechBalloonManager> speech;
};

TEST_F(Balloons, FramesAreCutFromTheImageWithTheTailCentredBelow) {
  ASSERT_TRUE(images->IsLoaded());
  const std::vector<uint32_t> frame = Shown([&] {
    images->DrawFrame(device_, 100, 100, 200, 164, -1);  // inner width 68: tail at 68 / 2 - 8 = 26
    images->DrawFrame(device_, 300, 100, 440, 164, 40);  // a tail position inside the edge is kept
    images->DrawFrame(device_, 500, 100, 540, 164, -1);  // inner width 8: no tail
    images->DrawFrame(device_, 600, 100, 700, 164, 60);  // beyond the edge: centred
  });
  FramePicture picture(kBackground);
  PaintFrame(picture, 100, 100, 200, 164, 26);
  PaintFrame(picture, 300, 100, 440, 164, 40);
  PaintFrame(picture, 500, 100, 540, 164, 0);
  PaintFrame(picture, 600, 100, 700, 164, 26);
  picture.Expect(frame);
}

TEST_F(Balloons, TailsOnEverySideAreClampedToTheirEdge) {
  // {side, offset} -> where the tail lands on the frame {200, 200, 300, 280}
  // (inner 68 x 48): offsets are raised to 16 and lowered to the inner length.
  const struct {
    int32_t side, offset;
    RECT tail;
  } cases[] = {{0, 5, {216, 184, 232, 216}},  {0, 100, {268, 184, 284, 216}}, {1, 20, {284, 220, 316, 236}},
               {4, 60, {284, 248, 316, 264}}, {3, 16, {184, 216, 216, 232}},  {2, 30, {230, 264, 246, 296}},
               {7, 30, {230, 264, 246, 296}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.offset));
    const std::vector<uint32_t> frame = Shown([&] { images->DrawFrameEx(device_, {200, 200, 300, 280}, c.offset, c.side); });
    EXPECT_EQ(Str(Box(frame, Part(CBalloonImageManager::kTail))), Str(c.tail));
    EXPECT_EQ(Str(Box(frame, Part(CBalloonImageManager::kCentre))), "216,216,284,264");
  }
  const std::vector<uint32_t> plain = Shown([&] { images->DrawFrameEx(device_, {200, 200, 300, 280}, 0, 0); });
  EXPECT_EQ(Str(Box(plain, Part(CBalloonImageManager::kTail))), "0,0,0,0");
  EXPECT_EQ(Str(Box(plain, Part(CBalloonImageManager::kBottom))), "216,264,284,280");
}

TEST_F(Balloons, WithoutItsImageNothingOfTheFrameIsDrawn) {
  std::filesystem::remove(folder.Path() / "data/UI/image/hukidashi.tga");
  // The file system's reports of the missing file.
  testsupport::ExpectAssert("bDataReadOK", testsupport::kOneOrMore);
  testsupport::ExpectAssert("\"ファイルオープンが10回失敗しました\" == 0", testsupport::kOneOrMore);
  testsupport::ExpectAssert("pHandle->GetStatus() == FS_STATUS_PROCESSWAIT", testsupport::kOneOrMore);
  CBalloonImageManager missing;
  missing.Init();
  const std::vector<uint32_t> frame = Shown([&] { missing.DrawFrame(device_, 100, 100, 200, 164, -1); });
  EXPECT_EQ(Str(Box(frame, kBackground)), "0,0,800,600");
}

TEST_F(Balloons, ASpeechBalloonSitsAboveItsSpeakerAndTypesItsLineOut) {
  speech = std::make_unique<CSpeechBalloonManager>();
  CSpeechBalloonChara* holder = speech->GetChara(7);
  speech->AddMessage(holder, 0, u"0123456789", true, false);
  // Measured 100 x 16 at wrap width 16 / 2 x 31 = 248: the text's origin is
  // (400 - 104 / 2 + 2, 300 - 20 + 2) = (350, 282), the frame 16 around it.
  for (int i = 0; i < 4; ++i) speech->Update();
  std::vector<uint32_t> frame = Shown([&] { holder->Draw(device_, 400.0f, 300.0f, nullptr); });
  FramePicture picture(kBackground);
  PaintFrame(picture, 334, 266, 466, 314, 100 / 2 - 8);
  picture.Paint({350, 282, 390, 298}, 0xFF000000);  // four characters so far
  picture.Expect(frame);

  // A 30-character line wraps after 24: 240 x 32, origin (280, 266).
  speech->GetChara(7)->ClearMessages();
  speech->AddMessage(holder, 0, u"012345678901234567890123456789", true, false);
  for (int i = 0; i < 30; ++i) speech->Update();
  frame = Shown([&] { holder->Draw(device_, 400.0f, 300.0f, nullptr); });
  EXPECT_EQ(Str(Box(frame, Part(CBalloonImageManager::kTopLeft))), "264,250,280,266");
  EXPECT_EQ(FramePicture::Count(frame, {280, 266, 520, 298}, 0xFF000000), 30 * 10 * 16);
  EXPECT_EQ(Str(Box(frame, 0xFF000000)), "280,266,520,298");
}

TEST_F(Balloons, AMessageBalloonShowsItsLinesOnATranslucentBox) {
  CMsgBalloonManager notes;
  CMsgBalloonChara* holder = notes.GetChara(9);
  const char16_t* texts[3] = {u"abc", u"", u"de"};
  const uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  notes.AddMessage(holder, 35, texts, colours, -1, true);
  // Widest 30, heights 16 + 0 + 16: the box {383, 264, 417, 300}; the lines
  // from (385, 266), one font height apart, the empty one too.
  const std::vector<uint32_t> frame = Shown([&] { holder->Draw(device_, 400.0f, 300.0f, nullptr); });
  EXPECT_EQ(Str(Box(frame, 0xFFFF0000)), "385,266,415,282");
  EXPECT_EQ(Str(Box(frame, 0xFF0000FF)), "385,298,405,314");
  EXPECT_EQ(Str(Box(frame, 0xFF00FF00)), "0,0,0,0");
  // Black at alpha 0xC0 over the grey: a quarter of it is left.
  const uint32_t box = frame[290 * 800 + 400];
  EXPECT_NEAR(static_cast<int>(box & 0xFF), 0x80 / 4, 1);
  EXPECT_EQ(frame[299 * 800 + 416], box);
  EXPECT_EQ(frame[300 * 800 + 416] & 0xFFFFFF, kBackground & 0xFFFFFF);
  EXPECT_EQ(frame[290 * 800 + 382] & 0xFFFFFF, kBackground & 0xFFFFFF);
}

// A line of talk is shown in font 37, whose face comes from the sample
// data's private font. Its letters are 500 of 1,000 units apart (6 pixels at
// 12): "abc" measures 18 wide, so the text's origin is x = 400 - 22 / 2 + 2 =
// 391 and y = 300 - (h + 4) + 2, and the font's boxes fall inside the text's
// rectangle. The font has no glyphs from 0x100 on: such a line shows its frame
// and no text.
TEST_F(Balloons, TheSampleFontShowsTheTalkBalloonsLatinLetters) {
  WriteSampleFontFiles(folder, "data");
  t_FontSettingMap settings;
  t_FontFileMap files;
  t_FontResourceList resources;
  ASSERT_TRUE(LoadFontSettings(settings));
  ASSERT_TRUE(AddFontFiles(settings, files, resources));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files.begin()->second.bLoaded) << "the sample font is a font the system can add";
  gi.m_pFontMan->ReleaseAll();
  ASSERT_TRUE(CreateSettingFonts(0, &graphics_, gi.m_pFontMan, settings, files));
  auto* talk = static_cast<qvk::CNStdFont*>(gi.m_pFontMan->GetFont(37));
  ASSERT_NE(talk, nullptr);
  LOGFONTA face{};
  GetObjectA(talk->GetFontHandle(), sizeof(face), &face);
  EXPECT_STREQ(face.lfFaceName, "Zorv_quorash") << "not the fallback face";

  const LONG h = talk->GetPixelHeight();
  const RECT text{391, 300 - (h + 4) + 2, 391 + 18, 300 - 2};
  speech = std::make_unique<CSpeechBalloonManager>();
  CSpeechBalloonChara* holder = speech->GetChara(7);
  const struct {
    std::u16string line;
    bool letters;
  } cases[] = {{u"abc", true}, {u"あいう", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letters ? "letters" : "kana");
    holder->ClearMessages();
    speech->AddMessage(holder, 37, c.line.c_str(), false, false);
    for (int i = 0; i < 3; ++i) speech->Update();
    const std::vector<uint32_t> frame = Shown([&] { holder->Draw(device_, 400.0f, 300.0f, nullptr); });
    const int black = FramePicture::Count(frame, {0, 0, 800, 600}, 0xFF000000);
    if (c.letters) {
      EXPECT_EQ(Str(Box(frame, Part(CBalloonImageManager::kTopLeft))),
                Str({text.left - 16, text.top - 16, text.left, text.top}));
      EXPECT_EQ(FramePicture::Count(frame, text, 0xFF000000), black);
      EXPECT_GE(black, 3 * 3 * 6) << "three boxes of about 4 x 7 pixels";
    } else {
      EXPECT_NE(Str(Box(frame, Part(CBalloonImageManager::kTopLeft))), "0,0,0,0");
      EXPECT_EQ(black, 0);
    }
  }
  gi.m_pFontMan->ReleaseAll();
}

TEST_F(Balloons, WithoutTheBalloonFontNothingIsDrawn) {
  gi.m_pFontMan->ReleaseAll();
  CMsgBalloonManager notes;
  const char16_t* texts[3] = {u"abc", u"", u""};
  const uint32_t colours[3] = {0xFFFF0000, 0, 0};
  notes.AddMessage(notes.GetChara(1), 35, texts, colours, 0, true);
  speech = std::make_unique<CSpeechBalloonManager>();
  speech->AddMessage(speech->GetChara(2), 0, u"abc", true, false);
  const std::vector<uint32_t> frame = Shown([&] {
    notes.GetChara(1)->Draw(device_, 400.0f, 300.0f, nullptr);
    speech->GetChara(2)->Draw(device_, 400.0f, 300.0f, nullptr);
  });
  EXPECT_EQ(Str(Box(frame, kBackground)), "0,0,800,600");
}

}  // namespace
