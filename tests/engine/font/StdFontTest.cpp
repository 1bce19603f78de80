// The standard font on a device: glyph cells, the glyph cache under pressure
// and across a device loss, measuring, fitting and drawing through the font
// manager into the software device.
#include "AssertRecorder.h"
#include "StdFontFixture.h"

#include <DX9_CNDxDeviceObjSetContainer.h>
#include <DX9_NDxStateCache.h>
#include <ZivA_CNFontManager.h>

#include <string>

namespace {

using testsupport::ExpectAssert;

// Checks the standard font from single glyph cells up to whole lines of text drawn into a frame.
// Glyphs are compared as masks of opaque texels, so a cached, evicted or rebuilt glyph can be held
// against a freshly rendered one. Where a font manager takes part, its Update starts a new frame
// for the fonts added to it, and that decides which glyphs may be evicted. An expected assertion
// is announced with ExpectAssert before the call that raises it.
constexpr uint32_t kAntialiased = qvk::NFONT_ANTIALIASED;

// At size 16 a half-width cell is 8 wide; a shadow adds 1 and an edge 2. The two do not add up:
// with both flags the cell is 10, not 11. Full-width cells stay at 16 and the height does not
// grow.
TEST_F(StdFont, FixedCellsAreHalfOrFullWidthWithTheEdgeOrShadowAllowance) {
  struct Case {
    uint32_t flags;
    int half;
  };
  for (const Case& c : {Case{0, 8}, Case{qvk::NFONT_SHADOW, 9}, Case{qvk::NFONT_EDGE, 10},
                        Case{qvk::NFONT_EDGE | qvk::NFONT_SHADOW, 10}}) {
    SCOPED_TRACE(c.flags);
    qvk::CNStdFont* font = Make(kAntialiased | c.flags);
    qvk::t_GlyphInfo g{};
    ASSERT_TRUE(font->GetGlyphW(u'A', &g, true));
    EXPECT_EQ(g.m_nWidth, c.half);
    EXPECT_EQ(g.m_nHeight, 16);
    ASSERT_TRUE(font->GetGlyphW(u'あ', &g, true));
    EXPECT_EQ(g.m_nWidth, 16);
  }
  qvk::CNStdFont* single = Make(kAntialiased | qvk::NFONT_SINGLE_BYTE);
  qvk::t_GlyphInfo g{};
  // A stale width shows that a failed lookup clears the glyph info instead of leaving it
  // untouched.
  g.m_nWidth = 5;
  EXPECT_FALSE(single->GetGlyphW(u'あ', &g, true));
  EXPECT_EQ(g.m_nWidth, 0);
  EXPECT_FALSE(single->GetGlyphW(0, &g, true));
  EXPECT_EQ(single->GetName(), Cp932(u"ＭＳ ゴシック"));
}

TEST_F(StdFont, GlyphPixelsAreOpaqueWithATransparentColumnAndRowAndTheEdgeWidensThem) {
  qvk::CNStdFont* plain = Make(kAntialiased);
  qvk::CNStdFont* edged = Make(kAntialiased | qvk::NFONT_EDGE);
  qvk::t_GlyphInfo a{}, b{};
  ASSERT_TRUE(plain->GetGlyphW(u'ゾ', &a, true));
  ASSERT_TRUE(edged->GetGlyphW(u'ゾ', &b, true));
  const std::string plainMask = Mask(a);
  const std::string edgedMask = Mask(b);
  const auto opaque = [](const std::string& m) { return std::count(m.begin(), m.end(), '#'); };
  EXPECT_GT(opaque(plainMask), 20);
  EXPECT_GT(opaque(edgedMask), opaque(plainMask));
  // The column right of the glyph and the row below are transparent.
  const size_t rowLength = plainMask.find('\n') + 1;
  for (size_t row = 0; row * rowLength < plainMask.size(); ++row)
    EXPECT_EQ(plainMask[row * rowLength + 16], '.');
  EXPECT_EQ(plainMask.substr(plainMask.size() - rowLength, rowLength - 1), std::string(rowLength - 1, '.'));
}

TEST_F(StdFont, UnderPressureOnlyGlyphsUnusedThisFrameAreEvicted) {
  qvk::CNFontManager manager(&graphics_);
  qvk::CNStdFont* font = Make(kAntialiased, 64, 1);  // 3 x 3 cells of 17 pixels
  // The font must be registered for manager.Update to reach it; m_fonts.back() is the font just
  // made, so this has to come before the next Make.
  manager.AddFont(1, m_fonts.back());
  const std::u16string nine = u"あいうえおかきくけ";
  manager.Update();
  std::vector<std::string> masks;
  for (char16_t c : nine) {
    qvk::t_GlyphInfo g{};
    ASSERT_TRUE(font->GetGlyphW(c, &g, true));
    masks.push_back(Mask(g));
  }
  ASSERT_TRUE(font->GetGlyphW(u'あ', nullptr, false));  // found again, as a frame's text finds it
  // All nine cells were used in this frame, so a tenth character finds no slot to take: the lookup
  // asserts and fails, and evicts nothing.
  ExpectAssert("CharInfo.m_pInfo != 0");
  EXPECT_FALSE(font->GetGlyphW(u'こ', nullptr, true));

  // In the new frame the loop marks eight glyphs as used again, which leaves あ as the one
  // candidate for eviction.
  manager.Update();
  for (char16_t c : nine.substr(1)) ASSERT_TRUE(font->GetGlyphW(c, nullptr, false));
  qvk::t_GlyphInfo g{};
  ASSERT_TRUE(font->GetGlyphW(u'こ', &g, true));  // takes the slot of あ, the lowest code unused
  // A font with an empty cache gives the reference pixels; equal masks show that nothing of あ
  // remains in the reused slot.
  qvk::CNStdFont* fresh = Make(kAntialiased);
  qvk::t_GlyphInfo expected{};
  fresh->GetGlyphW(u'こ', &expected, true);
  EXPECT_EQ(Mask(g), Mask(expected));
  // The neighbours must keep their pixels when one cell of the shared page is rewritten.
  for (size_t i = 1; i < nine.size(); ++i) {
    ASSERT_TRUE(font->GetGlyphW(nine[i], &g, true));
    EXPECT_EQ(Mask(g), masks[i]) << "glyph " << i;
  }
  // The evicted あ is gone, not found again: every slot is in use this frame.
  ExpectAssert("CharInfo.m_pInfo != 0");
  EXPECT_FALSE(font->GetGlyphW(u'あ', nullptr, true));
  EXPECT_EQ(font->GetPageCount(), 1);
  manager.ReleaseAll();
}

TEST_F(StdFont, ADeviceLossDropsThePagesAndGlyphsComeBackTheSame) {
  auto* manager = new qvk::CNFontManager(&graphics_);
  manager->AddRef();
  // Joining the container lets the device reset reach the manager, and through it the font. The
  // manager leaves the container again before its last reference is released.
  ASSERT_TRUE(manager->SetContainer(graphics_.m_pDeviceObjHighContainer));
  qvk::CNStdFont* font = Make(kAntialiased | qvk::NFONT_SHADOW);
  manager->AddFont(7, m_fonts.back());
  qvk::t_GlyphInfo g{};
  ASSERT_TRUE(font->GetGlyphW(u'①', &g, true));
  const std::string before = Mask(g);
  ResetDevice();
  EXPECT_EQ(font->GetPageCount(), 0);
  // The font itself survives the loss: this lookup builds a page anew and must render the same
  // pixels.
  ASSERT_TRUE(font->GetGlyphW(u'①', &g, true));
  EXPECT_EQ(Mask(g), before);
  manager->ReleaseAll();
  manager->SetContainer(nullptr);
  manager->Release();
}

TEST_F(StdFont, ExtentsAndFitsAddTheCellsAndTheSpacingBetweenCharacters) {
  qvk::CNStdFont* font = Make(kAntialiased);
  int w = -1, h = -1;
  EXPECT_EQ(font->GetTextExtentW(u"Lv.99", -1, 0, &w, &h), 5);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 16);
  // Spacing goes between characters and not after the last: 5 * 8 + 4 * 2 = 48. A single character
  // therefore ignores it.
  font->GetTextExtentW(u"Lv.99", -1, 2, &w, nullptr);
  EXPECT_EQ(w, 48);
  font->GetTextExtentW(u"ゾ", -1, 5, &w, nullptr);
  EXPECT_EQ(w, 16);
  font->GetTextExtentW(u"a\u3000 b", -1, 0, &w, nullptr);
  EXPECT_EQ(w, 8 + 16 + 8 + 8);
  EXPECT_EQ(font->GetTextExtentW(u"", -1, 0, &w, &h), 0);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);

  const std::string bytes = Cp932(u"ゾーヴ Lv.99");
  // The A variant counts bytes: three characters of two bytes and six of one make 12, while the
  // width is that of the nine characters.
  EXPECT_EQ(font->GetTextExtentA(bytes.c_str(), -1, 0, &w, nullptr), static_cast<int>(bytes.size()));
  EXPECT_EQ(w, 3 * 16 + 8 + 5 * 8);
  // A lead byte whose trail lies beyond the length ends the text.
  EXPECT_EQ(font->GetTextExtentA(bytes.c_str(), 1, 0, &w, nullptr), 0);
  // Two cells of 8 take 16 of the 20 pixels and a third would need 24. Below, two full-width cells
  // take 32 of 40, and the result is in bytes.
  EXPECT_EQ(font->CountFitW(20, u"Lv.99", -1, 0), 2);
  EXPECT_EQ(font->CountFitA(40, bytes.c_str(), -1, 0), 4);  // two characters of two bytes
}

TEST_F(StdFont, TextIsDrawnThroughTheManagerIntoTheSoftwareDevice) {
  qvk::CNFontManager manager(&graphics_);
  qvk::CNStdFont* font = Make(kAntialiased);
  // The id asked for is not the id given, so drawing has to use the returned one.
  ASSERT_EQ(manager.AddFont(65536, m_fonts.back()), 65537);
  // The target is cleared to black and the text is white, so a pixel with any colour in its low 24
  // bits was drawn.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  qvk::NDxSetRenderState(device_, D3DRS_ALPHATESTENABLE, TRUE);
  qvk::NDxSetRenderState(device_, D3DRS_ALPHAREF, 0x80);
  qvk::NDxSetRenderState(device_, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  const std::u16string text = u"ゾーヴへようこそ！ Lv.99 ①～";
  ASSERT_EQ(manager.DrawTextW(device_, 100, 200, nullptr, 65537, text.c_str(), -1, 0xFFFFFFFF), 0);
  // The clip ends at x = 130, which leaves 30 pixels of the second line; anything drawn past it
  // counts as outside.
  const RECT clip{0, 0, 130, 600};
  ASSERT_EQ(manager.DrawTextW(device_, 100, 300, &clip, 65537, text.c_str(), -1, 0xFFFFFFFF), 0);
  device_->EndScene();
  int width = 0;
  // The measured width bounds the first line, so drawing wider than GetTextExtentW reports fails
  // the test too.
  font->GetTextExtentW(text.c_str(), -1, 0, &width, nullptr);
  const std::vector<uint32_t> frame = Frame();
  int inside = 0, outside = 0, clipped = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if ((frame[y * 800 + x] & 0xFFFFFF) == 0) continue;
      const bool line1 = y >= 200 && y < 216 && x >= 100 && x < 100 + width;
      const bool line2 = y >= 300 && y < 316 && x >= 100 && x < 130;
      (line1 ? inside : line2 ? clipped : outside)++;
    }
  }
  EXPECT_GT(inside, 200);
  EXPECT_GT(clipped, 10);
  EXPECT_EQ(outside, 0);
  D3DVIEWPORT9 viewport{};
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 800u);  // the clip's viewport was put back
  // An id without a font also gives 0, so the return value alone does not prove that text was
  // drawn; the pixel counts do.
  EXPECT_EQ(manager.DrawTextW(device_, 0, 0, nullptr, 5, text.c_str(), -1, 0xFFFFFFFF), 0);
}

// No glyph is rendered here, so manager and fonts do without a graphics object. A refused id gives
// 0, be it zero, reserved or already taken.
TEST(FontManager, IdsFollowTheRegistryRulesAndTheCounterSkipsZero) {
  qvk::CNFontManager manager(nullptr);
  auto make = [] { return qvk::TNref_ptr<qvk::CNFont>(new qvk::CNStdFont(nullptr)); };
  ExpectAssert("nFontID != NFONT_ID_NONE");
  EXPECT_EQ(manager.AddFont(0, make()), 0);
  ExpectAssert("この範囲のＩＤは予約済みです");
  EXPECT_EQ(manager.AddFont(70000, make()), 0);
  EXPECT_EQ(manager.AddFont(3, make()), 3);
  ExpectAssert("m_Map.count(nId) == 0");
  EXPECT_EQ(manager.AddFont(3, make()), 0);
  ExpectAssert("指定ＩＤのフォントは登録されていない");
  int w = 9;
  EXPECT_EQ(manager.GetTextExtent(4, u"a", 1, 0, &w, nullptr), 0);
  EXPECT_EQ(w, 0);
  manager.SetFrameCounter(0xFFFFFFFF);
  // Adding one to 0xFFFFFFFF wraps to 0, which the counter passes over to reach 1.
  manager.Update();
  EXPECT_EQ(manager.GetFrameCounter(), 1u);
}

}  // namespace
