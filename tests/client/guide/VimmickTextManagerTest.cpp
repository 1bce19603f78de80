// The guide's markup and its layout, worked out by hand with a font of fixed
// cells (8 pixels wide below U+0080, 16 from there on, 16 high): line breaks,
// colours, underline, wrapping at closing marks, inline images, the reveal
// and the drawing (characters where the pieces lie, underlines and images in
// pixels).
#include "../ui/CellFont.h"
#include "Guide/CVimmickTextManager.h"
#include "TgaWriter.h"
#include "UiImageFixture.h"

#include <gtest/gtest.h>

namespace {

struct Box {
  LONG l, t, r, b;
};

// The edges are compared one by one, so a failure names the one that is off. Right and bottom lie
// just past the piece: a narrow cell at the origin is {0, 0, 8, 16}.
void ExpectBox(const CVimmickTextData& p, Box box) {
  EXPECT_EQ(p.m_Rect.left, box.l);
  EXPECT_EQ(p.m_Rect.top, box.t);
  EXPECT_EQ(p.m_Rect.right, box.r);
  EXPECT_EQ(p.m_Rect.bottom, box.b);
}

class VimmickText : public ::testing::Test {
 protected:
  // Clear comes first because Parse appends to what is there. The wrap width and the line height
  // must be set before Parse, which lays out the pieces as it reads; setting them afterwards would
  // not move a piece.
  CVimmickTextManager& Parse(const char16_t* text, int32_t wrap = 320) {
    m_Text.Clear();
    m_Text.SetWrapWidth(wrap);
    m_Text.SetLineHeight(16);
    m_Text.Parse(text);
    return m_Text;
  }
  // A missing piece throws here and fails the test instead of reading past the end.
  const CVimmickTextData& Piece(size_t n) { return *m_Text.GetPieces().at(n); }

  uitest::CellFontGame m_Game;
  CVimmickTextManager m_Text;
};

TEST_F(VimmickText, AnEmptyTextIsOneSpaceOfColourZero) {
  // A null pointer and an empty string give the same result, so the height is one line and not 0.
  for (const char16_t* text : {static_cast<const char16_t*>(nullptr), u""}) {
    Parse(text);
    ASSERT_EQ(m_Text.GetPieceCount(), 1);
    EXPECT_EQ(Piece(0).m_Char[0], u' ');
    EXPECT_EQ(Piece(0).m_dwColor, 0u);
    ExpectBox(Piece(0), {0, 0, 8, 16});
    EXPECT_EQ(m_Text.GetHeight(), 16);
  }
}

TEST_F(VimmickText, BreakTagsAndLineFeedsLayTheSameLines) {
  for (const char16_t* text : {u"A<BR>B", u"A<br>B", u"A\nB"}) {
    Parse(text);
    ASSERT_EQ(m_Text.GetPieceCount(), 2);
    ExpectBox(Piece(0), {0, 0, 8, 16});
    ExpectBox(Piece(1), {0, 16, 8, 32});
    EXPECT_EQ(m_Text.GetHeight(), 32);
    // The width is that of the widest line, not the sum of the lines.
    EXPECT_EQ(m_Text.GetWidth(), 8);
  }
}

TEST_F(VimmickText, ColoursAndUnderline) {
  struct Case {
    // Colours are alpha, red, green and blue in hex, in either case. Text before the first tag is
    // opaque black. The bad digits "zz" cost just their own byte, giving alpha 00 and leaving the
    // red as written. The last case sets two attributes in one tag.
    const char16_t* text;
    uint32_t first, second;
  } cases[] = {
      {u"a<color=80FF0000>b", 0xFF000000, 0x80FF0000},
      {u"a<COLOR=80ff00aa>b", 0xFF000000, 0x80FF00AA},
      {u"a<COLOR=zzFF0000>b", 0xFF000000, 0x00FF0000},
      {u"<COLOR=FF00FF00 UNDERLINE=on>a<COLOR=FF0000FF>b", 0xFF00FF00, 0xFF0000FF},
  };
  for (const Case& c : cases) {
    Parse(c.text);
    ASSERT_EQ(m_Text.GetPieceCount(), 2);
    EXPECT_EQ(Piece(0).m_dwColor, c.first);
    EXPECT_EQ(Piece(1).m_dwColor, c.second);
  }
  Parse(u"<UNDERLINE=on>x<UNDERLINE=OFF>y");
  EXPECT_TRUE(Piece(0).m_bUnderline);
  EXPECT_FALSE(Piece(1).m_bUnderline);
  Parse(u"<COLOR=FF00FF00 UNDERLINE=ON>a");
  EXPECT_TRUE(Piece(0).m_bUnderline);
}

TEST_F(VimmickText, AClosingMarkStaysOnAFullLine) {
  // Three wide characters take 48 of the 49 pixels. The closing mark would end at 64, past the
  // limit, but stays on the line; the next ordinary character wraps. Without the mark, the fourth
  // character itself wraps, as the second text shows.
  Parse(u"あいう。え", 49);
  ASSERT_EQ(m_Text.GetPieceCount(), 5);
  ExpectBox(Piece(2), {32, 0, 48, 16});
  ExpectBox(Piece(3), {48, 0, 64, 16});
  ExpectBox(Piece(4), {0, 16, 16, 32});
  EXPECT_EQ(m_Text.GetWidth(), 64);
  Parse(u"あいうえ", 49);
  ExpectBox(Piece(3), {0, 16, 16, 32});
}

TEST_F(VimmickText, UnknownOrValuelessTagsStayOpenPastTheirEnd) {
  // The first ">" is used up after the unknown name, and the second one closes the tag.
  Parse(u"<FOO>>x");
  ASSERT_EQ(m_Text.GetPieceCount(), 1);
  EXPECT_EQ(Piece(0).m_Char[0], u'x');
  Parse(u"<COLOR>ab>c");  // ">" consumed after the name: "ab" is read as a tag name
  EXPECT_EQ(m_Text.GetPieceCount(), 0);
  // Texts that end inside a tag must still end the parse. One piece at most can come out, such as
  // the "x" before the cut <BR.
  for (const char16_t* cut : {u"<COLOR=FF", u"<IMAGE_UVWH=1,2", u"<UNDERLINE", u"<", u"x<BR"}) {
    Parse(cut);
    EXPECT_LE(m_Text.GetPieceCount(), 1);
  }
}

TEST_F(VimmickText, TextsAreCutAt1023Characters) {
  // The wrap width is far above the 8184 pixels that 1023 letters need, so wrapping plays no part
  // in the count.
  Parse(std::u16string(2000, u'a').c_str(), 100000);
  EXPECT_EQ(m_Text.GetPieceCount(), 1023);
}

TEST_F(VimmickText, ASecondParseAppends) {
  Parse(u"ab");
  m_Text.Parse(u"c");
  ASSERT_EQ(m_Text.GetPieceCount(), 3);
  // The second text starts on a new line, although the first used just 16 of the 320 pixels.
  ExpectBox(Piece(2), {0, 16, 8, 32});
}

TEST_F(VimmickText, RevealAPieceEveryOtherTick) {
  Parse(u"0123456789");
  std::vector<int32_t> shown;
  for (int n = 0; n < 5; ++n) {
    m_Text.Tick();
    shown.push_back(m_Text.GetRevealed());
  }
  // Ticks 1, 3 and 5 each reveal a piece.
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 1, 2, 2, 3}));
  // 45 ticks would reveal 23 pieces; the count stops at the ten there are.
  for (int n = 0; n < 40; ++n) m_Text.Tick();
  EXPECT_EQ(m_Text.GetRevealed(), 10);
  Parse(u"ab");
  m_Text.RevealAll();
  EXPECT_EQ(m_Text.GetRevealed(), 2);
}

TEST_F(VimmickText, WithoutItsFontACharacterAddsNothing) {
  // No font has id 99, so the characters have no size and are left out.
  m_Text.AddText(u"abc", 0xFF000000, false, 99);
  EXPECT_EQ(m_Text.GetPieceCount(), 0);
}

// Drawing on the software device: the cell font writes down its characters,
// underlines and images are pixels.
class VimmickTextDraw : public UiImageFixture {
 protected:
  static constexpr uint32_t kBack = 0xFF000000;
  void SetUp() override {
    UiImageFixture::SetUp();
    m_Fonts = std::make_unique<qvk::CNFontManager>(nullptr);
    m_pFont = new uitest::CellFont;
    // The manager's reference owns the font; m_pFont is a plain pointer for reading its records,
    // good until m_Fonts is reset.
    m_Fonts->AddFont(uitest::kCellFontID, qvk::TNref_ptr<qvk::CNFont>(m_pFont));
    m_Interface->m_pFontMan = m_Fonts.get();
    zorvtest::TgaImage tga;
    tga.width = 32;
    tga.height = 16;
    tga.descriptor = 0x28;  // top-left origin, 8 alpha bits
    // The left half is red and the right half green, so a drawn pixel tells which part of the
    // image it came from.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) tga.pixels.push_back(x < 16 ? 0xFFFF0000 : 0xFF00FF00);
    m_Folder.Write("data/guide/mark.tga", zorvtest::WriteTga(tga));
  }
  void TearDown() override {
    // The pieces go first, then the interface's pointer to the manager, and then the manager
    // itself, so that nothing is left pointing at a freed font manager.
    m_Text.Clear();
    m_Interface->m_pFontMan = nullptr;
    m_Fonts.reset();
    UiImageFixture::TearDown();
  }
  std::vector<uint32_t> Draw(int x, int y, bool centred) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBack, 1.0f, 0);
    device_->BeginScene();
    qvk::NDxSetRenderState(device_, D3DRS_ALPHABLENDENABLE, TRUE);
    // Without this the reveal would hold back pieces, since no Tick runs here.
    m_Text.RevealAll();
    m_Text.Draw(&graphics_, x, y, centred);
    device_->EndScene();
    return Frame();
  }

  std::unique_ptr<qvk::CNFontManager> m_Fonts;
  uitest::CellFont* m_pFont = nullptr;
  CVimmickTextManager m_Text;
};

TEST_F(VimmickTextDraw, CharactersSitInTheirBoxesAndCentreInTheLineBox) {
  m_Text.SetWrapWidth(200);
  m_Text.SetLineHeight(24);
  m_Text.SetLineBoxHeight(24);
  m_Text.Parse(u"A<COLOR=FF112233>あ<BR>B");
  Draw(100, 50, true);
  // Lines are 24 apart (the line height set before parsing); each 16-pixel piece 4 lower in its 24-pixel box.
  EXPECT_EQ(m_pFont->m_drawn, (std::vector<std::string>{"100,54 A", "108,54 " + qvk::NToString(u"あ"), "100,78 B"}));
  // The colour outlasts the line break: "B" has the colour set before it.
  EXPECT_EQ(m_pFont->m_colors, (std::vector<uint32_t>{0xFF000000, 0xFF112233, 0xFF112233}));
  m_pFont->m_drawn.clear();
  // Without centring the piece sits at the top of its line, with no 4 pixels added.
  Draw(0, 0, false);
  EXPECT_EQ(m_pFont->m_drawn.front(), "0,0 A");
}

TEST_F(VimmickTextDraw, AnUnderlineRunsAlongTheBottomOfItsPieces) {
  m_Text.SetWrapWidth(200);
  // "a" takes 8 pixels, so "bc" starts at 40 + 8 = 48 and ends at 64. The line lies on row 20 + 16
  // = 36, and row 35 is checked to be empty because it is a single pixel high.
  m_Text.Parse(u"a<UNDERLINE=ON COLOR=FFFF00FF>bc<UNDERLINE=off>d");
  const auto frame = Draw(40, 20, false);
  // "bc" spans x 48 to 64 at the bottom y 20 + 16.
  for (int x = 40; x < 80; ++x) {
    if (x == 64) continue;  // the line's end point: the rasteriser's choice
    const bool under = x >= 48 && x < 64;
    EXPECT_EQ(frame[36 * 800 + x] & 0xFFFFFF, under ? 0xFF00FFu : 0u) << x;
  }
  EXPECT_EQ(frame[35 * 800 + 50] & 0xFFFFFF, 0u);
}

TEST_F(VimmickTextDraw, InlineImagesTakeTheirSourceRectangle) {
  m_Text.SetWrapWidth(200);
  m_Text.SetLineHeight(16);
  // In this tag the numbers are left, top, width and height, so the source runs from 16 to 16 + 16
  // = 32. They also give the piece its size, which is why it is laid out before the texture has
  // loaded.
  m_Text.Parse(u"a<IMAGE_UVWH=16,0,16,8,guide/mark.tga>b");
  ASSERT_EQ(m_Text.GetPieceCount(), 3);
  const CVimmickTextData& image = *m_Text.GetPieces()[1];
  ExpectBox(image, {8, 0, 24, 8});
  EXPECT_EQ(image.m_Src.left, 16);
  EXPECT_EQ(image.m_Src.right, 32);
  ExpectBox(*m_Text.GetPieces()[2], {24, 0, 32, 16});
  FinishLoads();
  const auto frame = Draw(100, 100, false);
  // The green half of the image, 16 by 8, at (108, 100).
  EXPECT_EQ(frame[100 * 800 + 108] & 0xFFFFFF, 0x00FF00u);
  // The last pixel inside the image; the two checks after it look just past its bottom and its
  // right edge.
  EXPECT_EQ(frame[107 * 800 + 123] & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(frame[108 * 800 + 108] & 0xFFFFFF, 0u);
  EXPECT_EQ(frame[100 * 800 + 124] & 0xFFFFFF, 0u);
}

TEST_F(VimmickTextDraw, AWholeImageWaitsForItsTexture) {
  m_Text.SetWrapWidth(200);
  // This tag gives no size, so the piece depends on the texture's. Before that is loaded no piece
  // is added, and the text has to be parsed again afterwards.
  m_Text.Parse(u"<IMAGE=guide/mark.tga>");
  EXPECT_EQ(m_Text.GetPieceCount(), 0);
  FinishLoads();  // the manager kept its request
  m_Text.Parse(u"<IMAGE=guide/mark.tga>x");
  ASSERT_EQ(m_Text.GetPieceCount(), 2);
  ExpectBox(*m_Text.GetPieces()[0], {0, 0, 32, 16});
  ExpectBox(*m_Text.GetPieces()[1], {32, 0, 40, 16});
  // An image at least half the wrap width ends its line.
  CVimmickTextManager narrow;
  // 32 pixels are half of 64, so "x" moves to the next line; at the width of 200 above, it stayed
  // beside the image.
  narrow.SetWrapWidth(64);
  narrow.SetLineHeight(16);
  narrow.Parse(u"<IMAGE=guide/mark.tga>x");
  ASSERT_EQ(narrow.GetPieceCount(), 2);
  ExpectBox(*narrow.GetPieces()[1], {0, 16, 8, 32});
}

}  // namespace
