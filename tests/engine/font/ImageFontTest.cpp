// Image fonts: runs of codes in fixed cells, and characters in rectangles of
// their own; both hold every glyph from the start and never add one.
#include "AssertRecorder.h"
#include "GraphicsFixture.h"

#include <DX9_CNDxStdTexture.h>
#include <ZivA_CNStdFont.h>

namespace {

using testsupport::ExpectAssert;

// Makes image fonts over small blank textures and checks where glyphs lie, how duplicate codes and
// empty tables are treated, and what sizes result. Texture and NewFont return bare pointers, while
// m_textures and m_font hold the references that keep the objects alive. A test describes its
// textures in a table, creates the font from that table and then looks characters up.
class ImageFont : public GraphicsFixture {
 protected:
  qvk::CNDxStdTexture* Texture(UINT width, UINT height) {
    auto* texture = new qvk::CNDxStdTexture(&graphics_);
    texture->AddRef();
    EXPECT_EQ(texture->CreateTextureNull(0, D3DPOOL_MANAGED, D3DFMT_A8R8G8B8, width, height, 0), S_OK);
    m_textures.push_back(texture);
    return texture;
  }
  // The font is let go before the textures its glyphs point to, and both before the base fixture
  // tears down.
  void TearDown() override {
    m_font.Release();
    for (qvk::CNDxDeviceObj* texture : m_textures) texture->Release();
    GraphicsFixture::TearDown();
  }
  // m_font holds one font at a time: another call drops the reference to the earlier font, whose
  // pointer must not be used afterwards.
  qvk::CNStdFont* NewFont() {
    auto* font = new qvk::CNStdFont(&graphics_);
    m_font = qvk::TNref_ptr<qvk::CNFont>(font);
    return font;
  }
  std::vector<qvk::CNDxStdTexture*> m_textures;
  qvk::TNref_ptr<qvk::CNFont> m_font;
};

TEST_F(ImageFont, CellRunsWrapAtTheTextureWidthAndTheFirstRangeWins) {
  qvk::CNStdFont* font = NewFont();
  qvk::CNDxStdTexture* first = Texture(64, 32);
  qvk::CNDxStdTexture* second = Texture(64, 32);
  const qvk::t_FontCharRange ranges[] = {{first, u'A', u'F'}, {second, u'C', u'D'}};
  // C and D lie in both ranges, so the second range raises one assertion for each, yet creation
  // succeeds.
  ExpectAssert("pr.second", 2);
  ASSERT_TRUE(font->CreateFromTextures(ranges, 2, 16, 16));
  EXPECT_EQ(font->GetSize(), 32);
  EXPECT_EQ(font->GetWidth(), 32);
  EXPECT_EQ(font->GetPageCount(), 2);
  qvk::t_GlyphInfo g{};
  // Four 16-pixel cells fit a row of 64. E has index 4, hence column 0 of row 1 and v = 16 / 32; C
  // has index 2, hence u = 32 / 64.
  ASSERT_TRUE(font->GetGlyphW(u'E', &g, true));
  EXPECT_EQ(g.m_pTexture, first);
  EXPECT_EQ(g.m_nWidth, 16);
  EXPECT_FLOAT_EQ(g.m_fTu0, 0.0f);
  EXPECT_FLOAT_EQ(g.m_fTv0, 0.5f);
  ASSERT_TRUE(font->GetGlyphW(u'C', &g, true));
  EXPECT_EQ(g.m_pTexture, first);
  EXPECT_FLOAT_EQ(g.m_fTu0, 0.5f);
  EXPECT_FALSE(font->GetGlyphW(u'Z', &g, true));
  EXPECT_FALSE(font->GetGlyphW(u'あ', &g, true));
  font->FlushGlyphCache();
  EXPECT_EQ(font->GetPageCount(), 2);
  EXPECT_TRUE(font->GetGlyphW(u'A', &g, true));
}

TEST_F(ImageFont, ProportionalRectanglesAndTheEvenSize) {
  qvk::CNStdFont* font = NewFont();
  const qvk::t_PropFontChar chars[] = {{u'a', 0, 0, 5, 12}, {u'b', 5, 0, 12, 13}, {0, 0, 0, 0, 0}};
  const qvk::t_PropFontElm elm{Texture(32, 16), chars};
  ASSERT_TRUE(font->CreateProportional(&elm, 1));
  EXPECT_TRUE(font->IsProportional());
  // The tallest rectangle is 13 high, rounded up to the even 14; b itself keeps 13.
  EXPECT_EQ(font->GetSize(), 14);
  EXPECT_EQ(font->GetPixelHeight(), 14);
  qvk::t_GlyphInfo g{};
  ASSERT_TRUE(font->GetGlyphW(u'b', &g, true));
  EXPECT_EQ(g.m_nWidth, 7);
  EXPECT_EQ(g.m_nHeight, 13);
  EXPECT_FLOAT_EQ(g.m_fTu1, 12.0f / 32.0f);
  int width = 0;
  font->GetTextExtentW(u"ab", -1, 1, &width, nullptr);
  EXPECT_EQ(width, 5 + 1 + 7);

  qvk::CNStdFont* empty = NewFont();
  const qvk::t_PropFontChar none[] = {{0, 0, 0, 0, 0}};
  const qvk::t_PropFontElm bare{Texture(8, 8), none};
  ASSERT_TRUE(empty->CreateProportional(&bare, 1));
  EXPECT_EQ(empty->GetSize(), 0);
  EXPECT_FALSE(empty->GetGlyphW(u'a', &g, true));

  qvk::CNStdFont* nothing = NewFont();
  ExpectAssert("nElmNum > 0");
  EXPECT_FALSE(nothing->CreateProportional(nullptr, 0));
}

}  // namespace
