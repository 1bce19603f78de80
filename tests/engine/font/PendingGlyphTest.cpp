// A glyph looked up without an immediate upload and evicted before the flush
// leaves its slot to its successor: the flush renders the successor there
// and nothing of the evicted glyph.
#include "StdFontFixture.h"

#include <string>

namespace {

TEST_F(StdFont, AGlyphEvictedBeforeItsUploadLeavesTheSlotToItsSuccessor) {
  const std::u16string nine = u"あいうえおかきくけ";           // ascending codes
  qvk::CNStdFont* font = Make(qvk::NFONT_ANTIALIASED, 64, 1);  // one page of 3 x 3 cells
  qvk::CNStdFont* reference = Make(qvk::NFONT_ANTIALIASED);
  const auto expected = [&](char16_t c) {
    qvk::t_GlyphInfo g{};
    EXPECT_TRUE(reference->GetGlyphW(c, &g, true));
    return Mask(g);
  };

  font->SetUseStamp(1);
  qvk::t_GlyphInfo first{};
  for (char16_t c : nine) ASSERT_TRUE(font->GetGlyphW(c, c == nine[0] ? &first : nullptr, false));
  // The next frame uses all but the lowest code, whose upload still waits.
  font->SetUseStamp(2);
  for (char16_t c : nine.substr(1)) ASSERT_TRUE(font->GetGlyphW(c, nullptr, false));
  qvk::t_GlyphInfo successor{};
  ASSERT_TRUE(font->GetGlyphW(u'こ', &successor, false));
  EXPECT_EQ(successor.m_pTexture, first.m_pTexture);
  EXPECT_FLOAT_EQ(successor.m_fTu0, first.m_fTu0);  // the slot of あ
  EXPECT_FLOAT_EQ(successor.m_fTv0, first.m_fTv0);

  font->FlushPendingGlyphs();
  EXPECT_EQ(Mask(successor), expected(u'こ'));
  for (size_t i = 1; i < nine.size(); ++i) {
    qvk::t_GlyphInfo g{};
    ASSERT_TRUE(font->GetGlyphW(nine[i], &g, false));
    EXPECT_EQ(Mask(g), expected(nine[i])) << "glyph " << i;
  }
  EXPECT_EQ(font->GetPageCount(), 1);
}

}  // namespace
