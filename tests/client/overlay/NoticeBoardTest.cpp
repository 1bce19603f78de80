// The notice banners: a notice's course (sliding in, resting, sliding out,
// removed), notices taking turns, a notice without text, and the glow text
// of the banner drawn glyph by glyph.
#include "CMyCharaManagerSetCl.h"
#include "CNoticeBoard.h"
#include "DrawGlowText.h"

#include "AssertRecorder.h"
#include "OverlayFixture.h"
#include "PlayOverlayFiles.h"

#include <filesystem>

namespace {

using namespace overlaytest;

constexpr uint32_t kGlyphColor = 0xFFFFFFFF;

// A font whose glyphs are all one block of a bank image: 10 x 16 pixels for
// the notices' course (16 pixels high, so drawn at their own size), or the
// given size; 'x' has no glyph. Without an image the glyphs measure but draw
// nothing.
class BlockFont : public qvk::CNFont {
 public:
  BlockFont(qvk::CNDxStdTexture* pTexture, int w, int h) : m_pTexture(pTexture), m_nW(w), m_nH(h) {}
  bool GetGlyphW(uint16_t code, qvk::t_GlyphInfo* info, bool) override {
    *info = {};
    if (code == u'x') return false;
    *info = {m_pTexture, m_nW, m_nH, 0.0f, 0.0f, 1.0f, 1.0f};
    return true;
  }
  bool GetGlyphA(const char*, qvk::t_GlyphInfo*, bool) override { return false; }
  int GetWidth() const override { return m_nW; }
  int GetPixelHeight() const override { return m_nH; }
  int GetSize() const override { return m_nH; }
  void FlushGlyphCache() override {}

 private:
  qvk::CNDxStdTexture* m_pTexture;
  int m_nW, m_nH;
};

class NoticeBoard : public OverlayFixture {
 protected:
  void SetUp() override {
    OverlayFixture::SetUp();
    WriteNoticeBannerFiles(folder, "data");
    gi.m_pFontMan->AddFont(CNoticeBoard::kNoticeFont,
                           qvk::TNref_ptr<qvk::CNFont>(new BlockFont(nullptr, 10, 16)));
    board = std::make_unique<CNoticeBoard>();
    board->Init(fileSys.get(), &pkdMap, &banks);
    // The banner's animation and bank load; its images are made at once.
    fileSys->WaitAll(true);
    CImageBankHandle* help = Bank(fileSys->GetFullPathString("resource/help.bnd").c_str());
    for (int image = 0; image < 3; ++image) ASSERT_NE(help->GetTexture(image, 0, true), nullptr);
  }
  void ReleaseUsers() override {
    board.reset();
    set.reset();
  }
  // One frame of the board; the frame when asked for.
  std::vector<uint32_t> Step(bool look) {
    if (look) return DrawnOnce([&] { board->Draw(device_, 0.0f, 0.0f); });
    device_->BeginScene();
    board->Draw(device_, 0.0f, 0.0f);
    device_->EndScene();
    return {};
  }
  // The pieces drawn for a notice at x (a half-pixel position): left cap
  // [x - 50, x - 10), middle [x - 10, x + 70), right cap [x + 70, x + 110)
  // for a 100-pixel text; 40 high from 174.5.
  static std::string Piece(float left, float right) {
    const RECT r{std::max<LONG>(0, LONG(left - 0.5f)), 174, std::min<LONG>(800, LONG(right - 0.5f)), 214};
    return r.left < r.right ? Str(r) : "0,0,0,0";
  }

  std::unique_ptr<CNoticeBoard> board;
  std::unique_ptr<CMyCharaManagerSetCl> set;
};

TEST_F(NoticeBoard, ANoticeSlidesInRestsSlidesOutAndGoes) {
  board->AddNotice(u"0123456789", kGlyphColor, 1.0f, 120, true, 4);  // 100 pixels wide
  // x by frame counter: in at 32 a frame from 160.5 - 300 (counters 0-9),
  // at rest on 160.5 (10-129), then out from 20 past the rest (130 on).
  std::map<uint32_t, float> xAt = {{4, -11.5f},   {9, 148.5f},   {10, 160.5f}, {129, 160.5f},
                                   {130, 180.5f}, {131, 212.5f}, {149, 788.5f}};
  for (uint32_t counter = 0; counter < 150; ++counter) {
    const auto found = xAt.find(counter);
    const std::vector<uint32_t> frame = Step(found != xAt.end());
    if (found == xAt.end()) continue;
    SCOPED_TRACE(counter);
    const float x = found->second;
    EXPECT_EQ(Str(Box(frame, kBannerLeftColor)), Piece(x - 50, x - 10));
    EXPECT_EQ(Str(Box(frame, kBannerMiddleColor)), Piece(x - 10, x + 70));
    EXPECT_EQ(Str(Box(frame, kBannerRightColor)), Piece(x + 70, x + 110));
  }
  ASSERT_EQ(board->GetNotices().size(), 1u);
  EXPECT_EQ(board->GetNotices().front().dwFrame, 150u);
  // At counter 150 its x, 820.5, is past 100 x 0.2 + 800: it goes undrawn.
  const std::vector<uint32_t> gone = Step(true);
  EXPECT_TRUE(board->GetNotices().empty());
  EXPECT_EQ(Str(Box(gone, kBannerMiddleColor)), "0,0,0,0");
}

// A wide notice goes only once x passes its own width x 0.2 + 800: 400
// pixels wide, in-time 600 / 32 = 18.75, out from counter 139 (x 168.5), at
// counter 161 x is 872.5 (past 800, not past 880) and it is still drawn; at
// 162 (904.5) it is removed.
TEST_F(NoticeBoard, AWideNoticeSlidesOutPastItsOwnMarginBeforeItGoes) {
  std::u16string text;
  for (int i = 0; i < 4; ++i) text += u"0123456789";
  board->AddNotice(text.c_str(), kGlyphColor, 1.0f, 120, true, 4);
  for (uint32_t counter = 0; counter < 161; ++counter) Step(false);
  const std::vector<uint32_t> last = Step(true);
  ASSERT_EQ(board->GetNotices().size(), 1u);
  EXPECT_EQ(Str(Box(last, kBannerLeftColor)), Piece(872.5f - 110, 872.5f - 70));
  const std::vector<uint32_t> gone = Step(true);
  EXPECT_TRUE(board->GetNotices().empty());
  EXPECT_EQ(Str(Box(gone, kBannerLeftColor)), "0,0,0,0");
}

TEST_F(NoticeBoard, TheNextNoticeStartsWhenOneSlidesOut) {
  board->AddNotice(u"0123456789", kGlyphColor, 1.0f, 120, true, 4);
  board->AddNotice(u"0123456789", kGlyphColor, 1.0f, 120, true, 4);
  for (int i = 0; i < 130; ++i) Step(false);
  EXPECT_EQ(board->GetNotices().back().dwFrame, 0u);  // not drawn while the first came and rested
  for (int i = 0; i < 5; ++i) Step(false);
  EXPECT_EQ(board->GetNotices().front().dwFrame, 135u);
  EXPECT_EQ(board->GetNotices().back().dwFrame, 5u);
  // The first at counter 135 (x 340.5), the second at 5 (x 20.5): both right caps show.
  const std::vector<uint32_t> frame = Step(true);
  EXPECT_EQ(frame[190 * 800 + 100] & 0xFFFFFF, kBannerRightColor & 0xFFFFFF);
  EXPECT_EQ(frame[190 * 800 + 420] & 0xFFFFFF, kBannerRightColor & 0xFFFFFF);
}

TEST_F(NoticeBoard, ANoticeWithoutTextShowsItsBannerAllItsCourse) {
  board->AddNotice(u"", kGlyphColor, 1.0f, 10, true, 4);
  // In-time 200 / 32 = 6.25 frames; out from counter 17 (x 184.5); removed
  // at counter 37 (x 824.5, past 800).
  for (int i = 0; i < 8; ++i) Step(false);
  const std::vector<uint32_t> resting = Step(true);  // counter 8, x 160.5
  // Left cap [130.5, 170.5); the middle, 20 pixels wide turned over, and the
  // right cap [150.5, 190.5) drawn after it.
  EXPECT_EQ(Str(Box(resting, kBannerLeftColor)), "130,174,150,214");
  EXPECT_EQ(Str(Box(resting, kBannerRightColor)), "150,174,190,214");
  for (int i = 9; i < 37; ++i) Step(false);
  EXPECT_EQ(board->GetNotices().size(), 1u);
  Step(false);
  EXPECT_TRUE(board->GetNotices().empty());
}

// The own character's board comes set up with the manager set: its banner
// shows as a board set up by hand shows it.
TEST_F(NoticeBoard, TheOwnManagerSetsBoardIsSetUpWithItsBanner) {
  set = std::make_unique<CMyCharaManagerSetCl>();
  ASSERT_NE(set->m_pNotices, nullptr);
  board.reset();
  fileSys->WaitAll(true);
  CNoticeBoard& own = *set->m_pNotices;
  own.AddNotice(u"", kGlyphColor, 1.0f, 10, true, 4);
  for (int i = 0; i < 8; ++i) {
    device_->BeginScene();
    own.Draw(device_, 0.0f, 0.0f);
    device_->EndScene();
  }
  const std::vector<uint32_t> resting = DrawnOnce([&] { own.Draw(device_, 0.0f, 0.0f); });
  EXPECT_EQ(Str(Box(resting, kBannerLeftColor)), "130,174,150,214");
  EXPECT_EQ(Str(Box(resting, kBannerRightColor)), "150,174,190,214");
}

class GlowText : public OverlayFixture {
 protected:
  void SetUp() override {
    OverlayFixture::SetUp();
    folder.Write("data/glyph.bnd", BuildBnkd({BnkdSolid("g", 8, 8, kGlyphColor)}));
    texture = Bank("glyph.bnd")->GetTexture(0, 0, true);
    ASSERT_NE(texture, nullptr);
    font = std::make_unique<BlockFont>(texture, 8, 8);
  }
  void ReleaseUsers() override { font.reset(); }
  // The text at (100, 100), anchor (0, 0), glyphs 16 x 16 (twice the font),
  // the shadow red at alpha 0x60 two pixels down and right.
  std::vector<uint32_t> Text(const char16_t* text, float glowScale) {
    return DrawnOnce([&] {
      DrawGlowText(device_, font.get(), 100.0f, 100.0f, text, int(std::char_traits<char16_t>::length(text)),
                   16.0f, 16.0f, kGlyphColor, 0.0f, 0.0f, glowScale, g_NoticeGlow, font.get(), 0x60FF0000,
                   2.0f, 2.0f, 2.5f, g_NoticeGlow);
    });
  }
  static uint32_t Red(const std::vector<uint32_t>& f, int x, int y) { return f[y * 800 + x] >> 16 & 0xFF; }
  static uint32_t Green(const std::vector<uint32_t>& f, int x, int y) { return f[y * 800 + x] >> 8 & 0xFF; }

  qvk::CNDxStdTexture* texture = nullptr;
  std::unique_ptr<BlockFont> font;
};

TEST_F(GlowText, GlyphsWithGlowAndShadow) {
  const std::vector<uint32_t> frame = Text(u"AxA", 1.0f);
  // 'x' has no glyph and takes no room: the two glyphs lie side by side.
  EXPECT_EQ(Str(Box(frame, kGlyphColor)), "100,100,132,116");
  // The glow's copies 0.7 pixels off each side reach one pixel past the
  // glyphs at 0.4 of the colour's alpha (102) over black.
  for (auto [x, y] : {std::pair{132, 105}, {99, 105}, {105, 116}, {105, 99}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_NEAR(double(Green(frame, x, y)), 102.0, 1.0);
  }
  // Beyond the glow only the shadow's glow: its copy 2 + 2.5 x 0.7 to the
  // right, red at trunc(0x60 / 255 x 0.4 x 255) = 38.
  EXPECT_NEAR(double(Red(frame, 135, 110)), 38.0, 1.0);
  EXPECT_EQ(Green(frame, 135, 110), 0u);
  EXPECT_EQ(frame[140 * 800 + 140] & 0xFFFFFF, 0u);
}

TEST_F(GlowText, AGlowScaleOfZeroDrawsNoGlow) {
  const std::vector<uint32_t> frame = Text(u"A", 0.0f);
  EXPECT_EQ(Str(Box(frame, kGlyphColor)), "100,100,116,116");
  EXPECT_EQ(Green(frame, 116, 105), 0u);
  EXPECT_EQ(Green(frame, 99, 105), 0u);
}

TEST_F(GlowText, TheAnchorPlacesTheTextsCorner) {
  // Anchor (0.2, 0.5) as the banners use it: 32 x 16 pixels of "AA" start
  // 6.4 pixels left of and 8 above the point.
  const std::vector<uint32_t> frame = DrawnOnce([&] {
    DrawGlowText(device_, font.get(), 200.5f, 300.5f, u"AA", 2, 16.0f, 16.0f, kGlyphColor, 0.2f, 0.5f, 0.0f,
                 nullptr, nullptr, 0, 0.0f, 0.0f, 0.0f, nullptr);
  });
  EXPECT_EQ(Str(Box(frame, kGlyphColor)), "194,292,226,308");
}

TEST_F(GlowText, ABoardWithoutItsFilesDrawsOnlyItsText) {
  testsupport::ExpectAssert("battlefont_amd.pkdをロードできませんでした", testsupport::kOneOrMore);
  gi.m_pFontMan->AddFont(CNoticeBoard::kNoticeFont,
                         qvk::TNref_ptr<qvk::CNFont>(new BlockFont(texture, 10, 16)));
  CNoticeBoard bare;
  bare.Init(fileSys.get(), &pkdMap, &banks);
  bare.AddNotice(u"A", kGlyphColor, 1.0f, 100, true, 4);
  for (int i = 0; i < 7; ++i) bare.Draw(device_, 0.0f, 0.0f);
  // At rest on (160.5, 194.5): the 10 x 16 glyph from 2 pixels left and 8 above.
  const std::vector<uint32_t> frame = DrawnOnce([&] { bare.Draw(device_, 0.0f, 0.0f); });
  EXPECT_EQ(Str(Box(frame, kGlyphColor)), "158,186,168,202");
  EXPECT_EQ(Str(Box(frame, kBannerMiddleColor)), "0,0,0,0");
  EXPECT_EQ(bare.GetNotices().front().dwFrame, 8u);
}

}  // namespace
