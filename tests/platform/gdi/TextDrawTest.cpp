// Text drawn into DIB sections: glyph boxes where FreeType puts them, the
// coverage FreeType gives, background modes, clipping and row orders.
#include "FreeTypeReference.h"

#include <win32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws short Japanese and Latin strings into an off-screen bitmap and reads the pixels back from
// memory. A TextCanvas owns the context, the bitmap and the font; a test clears it, sets colours
// and background mode, draws, then measures with At, InkBox or Ink. The first test compares those
// measurements with fontref::Face, the later ones with GDI's rules or with another canvas. Clear
// has to come before SetBkColor, since it leaves its own fill colour behind as the background
// colour.
constexpr int kSide = 96;
constexpr int kPixels = 24;

// A memory context with a 32-bit DIB section and the fixed IPA face selected.
class TextCanvas {
 public:
  explicit TextCanvas(bool topDown = true, int quality = ANTIALIASED_QUALITY) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSide;
    // A negative height puts the top row first in memory, a positive one the bottom row. At 32
    // bits a pixel the rows need no padding, so At can step kSide pixels a row.
    info.bmiHeader.biHeight = topDown ? -kSide : kSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    m_oldBitmap = SelectObject(m_dc, m_bitmap);
    // A negative height asks for the em size, which is also what FreeType's pixel size means. A
    // positive one would ask for the cell height and give glyphs of another scale than the
    // reference.
    m_font = CreateFontW(-kPixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, quality, FIXED_PITCH,
                         u"IPAGothic");
    m_oldFont = SelectObject(m_dc, m_font);
    m_topDown = topDown;
  }
  ~TextCanvas() {
    // The old font and bitmap go back first because GDI does not delete an object still selected
    // into a context. Deleting the bitmap also frees the memory m_bits points into.
    SelectObject(m_dc, m_oldFont);
    SelectObject(m_dc, m_oldBitmap);
    DeleteObject(m_font);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  // A copy would hold the same handles, and both destructors would delete them.
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;

  HDC Get() const { return m_dc; }
  // The pixel at (x, y) from the top, as 0x00RRGGBB.
  uint32_t At(int x, int y) const { return m_bits[(m_topDown ? y : kSide - 1 - y) * kSide + x] & 0xFFFFFF; }
  // The box of pixels that differ from the background colour.
  RECT InkBox(uint32_t background) const {
    // The box starts inside out, so the first differing pixel sets all four sides. Right and
    // bottom are exclusive: one pixel at (10, 20) gives {10, 20, 11, 21}. With no such pixel the
    // box stays {96, 96, -1, -1}.
    RECT box{kSide, kSide, -1, -1};
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        if (At(x, y) == background) continue;
        box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                   std::max<LONG>(box.bottom, y + 1)};
      }
    }
    return box;
  }
  // Sum of the green channel: the coverage of white text on black.
  long Ink() const {
    long sum = 0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) sum += (At(x, y) >> 8) & 0xFF;
    }
    return sum;
  }
  // With ETO_OPAQUE and no string, ExtTextOutW just fills the rectangle with the background
  // colour, whatever the background mode. The argument is 0x00BBGGRR while At returns 0x00RRGGBB,
  // so RGB(0, 0, 255) reads back as 0x0000FF.
  void Clear(COLORREF colour) {
    SetBkColor(m_dc, colour);
    RECT all{0, 0, kSide, kSide};
    ExtTextOutW(m_dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
  }

 private:
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HFONT m_font = nullptr;
  HGDIOBJ m_oldBitmap = nullptr;
  HGDIOBJ m_oldFont = nullptr;
  uint32_t* m_bits = nullptr;
  bool m_topDown = true;
};

TEST(GdiTextDraw, GlyphBoxesAndCoverageAreFreeTypes) {
  fontref::Face reference(fontref::kIpaGothic, kPixels);
  const FT_Face face = reference.Get();
  for (char16_t c : std::u16string(u"ゾーヴへようこそ！Lv.99①～g")) {
    SCOPED_TRACE(static_cast<int>(c));
    TextCanvas canvas;
    canvas.Clear(0);
    SetTextColor(canvas.Get(), 0xFFFFFF);
    SetBkMode(canvas.Get(), TRANSPARENT);
    // The character has no terminator; the count of 1 bounds the read. Under the default alignment
    // (10, 20) is the top left of the cell, not a point on the baseline.
    ASSERT_TRUE(ExtTextOutW(canvas.Get(), 10, 20, 0, nullptr, &c, 1, nullptr));
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas.Get(), &metrics);
    ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER), 0);
    const FT_GlyphSlot slot = face->glyph;
    const RECT ink = canvas.InkBox(0);
    const LONG left = 10 + slot->bitmap_left;
    // bitmap_top counts upward from the baseline, which lies tmAscent below the top of the cell.
    // An ascent of 21 and a bitmap_top of 18 would put the first ink row at 20 + 21 - 18 = 23.
    const LONG top = 20 + metrics.tmAscent - slot->bitmap_top;
    EXPECT_NEAR(ink.left, left, 1);
    EXPECT_NEAR(ink.top, top, 1);
    EXPECT_NEAR(ink.right, left + static_cast<LONG>(slot->bitmap.width), 1);
    EXPECT_NEAR(ink.bottom, top + static_cast<LONG>(slot->bitmap.rows), 1);
    long expected = 0;
    // Rows lie pitch bytes apart, which may be more than the width. Each byte is a coverage from 0
    // to 255, the same scale as Ink.
    for (unsigned y = 0; y < slot->bitmap.rows; ++y) {
      for (unsigned x = 0; x < slot->bitmap.width; ++x)
        expected += slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    }
    // The allowance is 2% plus one fully covered pixel: a sum of 20000 may be off by 400 + 255 =
    // 655. The fixed part keeps small glyphs such as the full stop from needing a near exact
    // match.
    EXPECT_NEAR(canvas.Ink(), expected, expected * 0.02 + 255);
  }
}

TEST(GdiTextDraw, OpaqueModeFillsTheCellsAndTransparentModeKeepsTheBackground) {
  TextCanvas canvas;
  const std::u16string text = u"Lv.99";
  SIZE extent{};
  GetTextExtentPoint32W(canvas.Get(), text.c_str(), 5, &extent);
  canvas.Clear(RGB(0, 0, 255));
  SetBkColor(canvas.Get(), RGB(0, 255, 0));
  SetBkMode(canvas.Get(), OPAQUE);
  ASSERT_TRUE(TextOutW(canvas.Get(), 4, 8, text.c_str(), 5));
  // The green cell fill differs from the blue too, so this box measures whole cells and can be
  // held to the text extent exactly.
  const RECT box = canvas.InkBox(0x0000FF);
  EXPECT_EQ(box.left, 4);
  EXPECT_EQ(box.top, 8);
  EXPECT_EQ(box.right, 4 + extent.cx);
  EXPECT_EQ(box.bottom, 8 + extent.cy);
  EXPECT_EQ(canvas.At(4, 8), 0x00FF00u);

  canvas.Clear(RGB(0, 0, 255));
  SetBkMode(canvas.Get(), TRANSPARENT);
  ASSERT_TRUE(TextOutW(canvas.Get(), 4, 8, text.c_str(), 5));
  EXPECT_EQ(canvas.At(4, 8), 0x0000FFu);
  // The L begins a little to the right of the pen position, so without a cell fill the ink starts
  // past x = 4.
  EXPECT_GT(canvas.InkBox(0x0000FF).left, 4);
}

TEST(GdiTextDraw, ClippingKeepsTheTextInsideTheRectangle) {
  TextCanvas canvas;
  canvas.Clear(0);
  SetTextColor(canvas.Get(), 0xFFFFFF);
  SetBkMode(canvas.Get(), TRANSPARENT);
  const RECT clip{0, 0, 20, 18};
  ASSERT_TRUE(ExtTextOutW(canvas.Get(), 2, 2, ETO_CLIPPED, &clip, u"ああああ", 4, nullptr));
  const RECT ink = canvas.InkBox(0);
  EXPECT_LE(ink.right, 20);
  EXPECT_LE(ink.bottom, 18);
  // Guards against a pass with nothing drawn: an empty box has a right side of -1.
  EXPECT_GT(ink.right, 12);
  // Far outside the bitmap: nothing drawn, nothing broken.
  EXPECT_TRUE(ExtTextOutW(canvas.Get(), -500, 900, 0, nullptr, u"あ", 1, nullptr));
}

TEST(GdiTextDraw, RowOrderQualityAndEightBitText) {
  TextCanvas topDown(true);
  TextCanvas bottomUp(false);
  TextCanvas mono(true, NONANTIALIASED_QUALITY);
  std::string bytes(8, '\0');
  // Both characters take two bytes in code page 932, so the string shrinks to 4 bytes. The source
  // length is given as 2, so no terminator is converted or counted.
  bytes.resize(WideCharToMultiByte(932, 0, u"ゾ①", 2, bytes.data(), 8, nullptr, nullptr));
  for (TextCanvas* canvas : {&topDown, &bottomUp, &mono}) {
    canvas->Clear(0);
    SetTextColor(canvas->Get(), 0xFFFFFF);
    // The background mode is still the default, OPAQUE, but the cells are filled with the black
    // that Clear set, so pixels outside the glyphs stay 0.
    ASSERT_TRUE(TextOutA(canvas->Get(), 3, 5, bytes.c_str(), static_cast<int>(bytes.size())));
  }
  bool grey = false;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      ASSERT_EQ(topDown.At(x, y), bottomUp.At(x, y));
      const uint32_t m = mono.At(x, y);
      ASSERT_TRUE(m == 0 || m == 0xFFFFFF) << std::hex << m;
      grey = grey || (topDown.At(x, y) != 0 && topDown.At(x, y) != 0xFFFFFF);
    }
  }
  EXPECT_TRUE(grey) << "antialiased text has partial coverage";

  TextCanvas wide(true);
  wide.Clear(0);
  SetTextColor(wide.Get(), 0xFFFFFF);
  ASSERT_TRUE(TextOutW(wide.Get(), 3, 5, u"ゾ①", 2));
  // Equal coverage shows that TextOutA read the four bytes as the same two characters, not as four
  // single ones.
  EXPECT_EQ(wide.Ink(), topDown.Ink());
}

TEST(GdiTextDraw, ContextsWithoutABitmapAndBadArgumentsFail) {
  HDC screen = GetDC(nullptr);
  EXPECT_FALSE(TextOutW(screen, 0, 0, u"a", 1));
  ReleaseDC(nullptr, screen);
  TextCanvas canvas;
  EXPECT_FALSE(TextOutW(canvas.Get(), 0, 0, u"a", -1));
  // A null string is refused when the count is 2; Clear passes one with a count of 0.
  EXPECT_FALSE(ExtTextOutW(canvas.Get(), 0, 0, 0, nullptr, nullptr, 2, nullptr));
  EXPECT_TRUE(GdiFlush());
  // SetMapMode returns the previous mode, MM_TEXT on a new context, and 0 when it refuses the
  // mode.
  EXPECT_EQ(SetMapMode(canvas.Get(), MM_TEXT), MM_TEXT);
  EXPECT_EQ(SetMapMode(canvas.Get(), 2), 0);
}

}  // namespace
