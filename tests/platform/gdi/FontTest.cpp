/*
 * Checks font creation, text measuring and context state in GDI against widths and heights that
 * FreeType gives for the IPA font files. Face names are turned into code page 932 for the 8-bit
 * calls, a font is made and selected into a screen context, and the measured text is compared with
 * the reference face of the same pixel size. FontDC owns the context and the font in the measuring
 * tests, while the object tests handle both by hand to check what each call returns.
 */
#include "FreeTypeReference.h"

#include <win32.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Mixes full-width kana, ASCII and two symbols that code page 932 can encode, so one string covers
// one-byte and two-byte characters.
const std::u16string kGreeting = u"ゾーヴへようこそ！ Lv.99 ①～";

std::string Cp932(const std::u16string& text) {
  // Two bytes per UTF-16 unit is the most this code page needs. The length is passed explicitly,
  // so no terminator is counted and the result is cut to the bytes written.
  std::string bytes(text.size() * 2 + 1, '\0');
  const int n = WideCharToMultiByte(932, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                                    static_cast<int>(bytes.size()), nullptr, nullptr);
  bytes.resize(static_cast<size_t>(n));
  return bytes;
}

// A screen context with one font selected, given back at the end.
class FontDC {
 public:
  // Takes over the font: the caller must not delete it. The font selected before is kept for the
  // destructor.
  explicit FontDC(HFONT font) : m_dc(GetDC(nullptr)), m_font(font) { m_old = SelectObject(m_dc, font); }
  // The order matters: the old font goes back first, so the owned one is not in use when it is
  // deleted.
  ~FontDC() {
    SelectObject(m_dc, m_old);
    ReleaseDC(nullptr, m_dc);
    DeleteObject(m_font);
  }
  // A copy would release the same context and delete the same font twice.
  FontDC(const FontDC&) = delete;
  FontDC& operator=(const FontDC&) = delete;
  HDC Get() const { return m_dc; }
  SIZE Extent(const std::u16string& text) const {
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &size));
    return size;
  }
  TEXTMETRICW Metrics() const {
    TEXTMETRICW metrics{};
    EXPECT_TRUE(GetTextMetricsW(m_dc, &metrics));
    return metrics;
  }

 private:
  HDC m_dc;
  HFONT m_font;
  HGDIOBJ m_old = nullptr;
};

// The height follows GDI's sign rule: negative is the character height, positive the height of the
// whole cell. The face must be in code page 932; plain ASCII names can be passed as they are.
HFONT MakeFont(const std::string& cp932Face, int height, int pitch, int weight = FW_NORMAL) {
  return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, pitch, cp932Face.c_str());
}

struct FaceCase {
  std::u16string requested;
  int pitch;
  const char* expectedFile;
};

// Fixed and proportional faces differ in the width of narrow Latin letters,
// so the measured text tells which file a name resolved to.
TEST(GdiFontFaces, NamesResolveToTheIpaFonts) {
  // The known names decide the file themselves, so IPAPGothic stays proportional even when fixed
  // pitch is asked for. Only for an unknown name does the pitch choose between the two Gothic
  // faces.
  const FaceCase cases[] = {
      {u"ＭＳ ゴシック", FIXED_PITCH, fontref::kIpaGothic},
      {u"MS ゴシック", FIXED_PITCH, fontref::kIpaGothic},
      {u"ＭＳ Ｐゴシック", VARIABLE_PITCH, fontref::kIpaPGothic},
      {u"ＭＳ 明朝", FIXED_PITCH, fontref::kIpaMincho},
      {u"ＭＳ Ｐ明朝", VARIABLE_PITCH, fontref::kIpaPMincho},
      {u"IPAPGothic", FIXED_PITCH, fontref::kIpaPGothic},
      {u"no such face", FIXED_PITCH, fontref::kIpaGothic},
      {u"no such face", VARIABLE_PITCH, fontref::kIpaPGothic},
  };
  // Narrow and wide Latin letters separate fixed from proportional faces; the kanji and kana add
  // full-width text.
  const std::u16string sample = u"iiiiWWWW明朝ゴシック";
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(std::string(c.expectedFile) + " for " + Cp932(c.requested));
    fontref::Face reference(c.expectedFile, 20);
    ASSERT_TRUE(reference.IsOpen());
    FontDC dc(MakeFont(Cp932(c.requested), -20, c.pitch));
    EXPECT_EQ(dc.Extent(sample).cx, reference.Advance(sample));
  }
}

// The name given as UTF-16 and as code page 932 bytes must select the same face, shown by equal
// widths.
TEST(GdiFontFaces, WideAndEightBitNamesAgree) {
  HFONT wide = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, VARIABLE_PITCH,
                           u"ＭＳ Ｐ明朝");
  FontDC wideDC(wide);
  FontDC narrowDC(MakeFont(Cp932(u"ＭＳ Ｐ明朝"), -16, VARIABLE_PITCH));
  EXPECT_EQ(wideDC.Extent(kGreeting).cx, narrowDC.Extent(kGreeting).cx);
}

TEST(GdiFontMetrics, CharacterHeightAndCellHeightFollowTheWindowsRules) {
  for (int pixels : {9, 12, 16, 24, 40}) {
    SCOPED_TRACE(pixels);
    fontref::Face reference(fontref::kIpaGothic, pixels);
    FontDC dc(MakeFont(Cp932(u"ＭＳ ゴシック"), -pixels, FIXED_PITCH));
    const TEXTMETRICW metrics = dc.Metrics();
    // One pixel of tolerance allows for rounding when the font's units are scaled to pixels.
    EXPECT_NEAR(metrics.tmHeight, reference.CellHeight(), 1);
    EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
    EXPECT_NEAR(metrics.tmInternalLeading, metrics.tmHeight - pixels, 1);
    // The bit has the opposite sense of its name, so a fixed face must leave it clear.
    EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // set only for variable pitch
    const SIZE extent = dc.Extent(kGreeting);
    EXPECT_NEAR(extent.cx, reference.Advance(kGreeting), 1);
    EXPECT_EQ(extent.cy, metrics.tmHeight);
  }
  // A positive height asks for the cell.
  FontDC cell(MakeFont(Cp932(u"ＭＳ ゴシック"), 20, FIXED_PITCH));
  EXPECT_NEAR(cell.Metrics().tmHeight, 20, 1);
  FontDC proportional(MakeFont("IPAPGothic", -12, VARIABLE_PITCH));
  EXPECT_EQ(proportional.Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH);
}

// At 16 pixels the fixed face has two cell widths: 8 for ASCII and half-width kana, 16 for
// full-width characters, including the full-width Latin A.
TEST(GdiFontMetrics, HalfWidthAndFullWidthCellsOfTheFixedFace) {
  FontDC dc(MakeFont(Cp932(u"ＭＳ ゴシック"), -16, FIXED_PITCH));
  EXPECT_EQ(dc.Extent(u"A").cx, 8);
  EXPECT_EQ(dc.Extent(u"i").cx, 8);
  EXPECT_EQ(dc.Extent(u"あ").cx, 16);
  EXPECT_EQ(dc.Extent(u"Ａ").cx, 16);
  EXPECT_EQ(dc.Extent(u"ｱ").cx, 8);  // half-width kana
}

TEST(GdiFontMetrics, EightBitTextIsCodePage932) {
  FontDC dc(MakeFont(Cp932(u"ＭＳ ゴシック"), -16, FIXED_PITCH));
  const std::string bytes = Cp932(kGreeting);
  SIZE narrow{};
  // The count here is in bytes, 29 for the greeting's 18 characters, yet both calls must measure
  // the same text.
  ASSERT_TRUE(GetTextExtentPoint32A(dc.Get(), bytes.c_str(), static_cast<int>(bytes.size()), &narrow));
  EXPECT_EQ(narrow.cx, dc.Extent(kGreeting).cx);
  EXPECT_EQ(narrow.cy, dc.Extent(kGreeting).cy);
}

// The extra space is added after each character, the last one included: 3 x 3 = 9 pixels for
// "abc". The setter returns the previous value, 0 here.
TEST(GdiFontMetrics, CharacterExtraBoldAndBadArguments) {
  FontDC dc(MakeFont(Cp932(u"ＭＳ ゴシック"), -16, FIXED_PITCH));
  const int plain = dc.Extent(u"abc").cx;
  EXPECT_EQ(GetTextCharacterExtra(dc.Get()), 0);
  EXPECT_EQ(SetTextCharacterExtra(dc.Get(), 3), 0);
  EXPECT_EQ(dc.Extent(u"abc").cx, plain + 9);
  SetTextCharacterExtra(dc.Get(), 0);

  FontDC bold(MakeFont(Cp932(u"ＭＳ ゴシック"), -16, FIXED_PITCH, FW_BOLD));
  EXPECT_EQ(bold.Extent(u"abc").cx, plain + 3);  // a made-up bold is a pixel wider

  SIZE size{};
  // A null string is accepted when the count is 0 and measures nothing. With a count of 1 it
  // fails, as do a negative count, a null result and a null context.
  EXPECT_TRUE(GetTextExtentPoint32W(dc.Get(), nullptr, 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_FALSE(GetTextExtentPoint32W(dc.Get(), nullptr, 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(dc.Get(), u"a", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(dc.Get(), u"a", 1, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32W(nullptr, u"a", 1, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(GdiFontObjects, DescriptionSelectionAndDeletion) {
  const std::string face = Cp932(u"ＭＳ Ｐゴシック");
  HFONT font = MakeFont(face, -13, VARIABLE_PITCH, FW_SEMIBOLD);
  ASSERT_NE(font, nullptr);
  LOGFONTA described{};
  // A null buffer asks for the size needed, without copying anything.
  EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
  EXPECT_EQ(GetObjectA(font, sizeof(described), &described), static_cast<int>(sizeof(LOGFONTA)));
  EXPECT_EQ(described.lfHeight, -13);
  EXPECT_EQ(described.lfWeight, FW_SEMIBOLD);
  EXPECT_EQ(described.lfPitchAndFamily, VARIABLE_PITCH);
  EXPECT_STREQ(described.lfFaceName, face.c_str());

  HDC dc = GetDC(nullptr);
  // SelectObject returns the font it replaces, so a new context shows the stock system font, and
  // putting that back returns ours. A pointer that is no GDI object gives null.
  HGDIOBJ stock = SelectObject(dc, font);
  EXPECT_EQ(stock, GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectObject(dc, stock), font);
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(&described)), nullptr);
  ReleaseDC(nullptr, dc);

  EXPECT_TRUE(DeleteObject(font));
  // The handle is dead after the first deletion: deleting or describing it again fails.
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(GetObjectA(font, sizeof(described), &described), 0);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

// Each setter returns the value it replaces, which shows the defaults: black text on an opaque
// white background. An unknown background mode is refused with 0.
TEST(GdiFontObjects, TextAttributesOfAContext) {
  HDC dc = GetDC(nullptr);
  EXPECT_EQ(SetTextColor(dc, 0x123456), 0x000000u);
  EXPECT_EQ(GetTextColor(dc), 0x123456u);
  EXPECT_EQ(SetBkColor(dc, 0x0000FF), 0xFFFFFFu);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
  ReleaseDC(nullptr, dc);
  // The first context was given back with a transparent mode; a newly obtained one must start from
  // the default again.
  HDC fresh = GetDC(nullptr);
  EXPECT_EQ(GetBkMode(fresh), OPAQUE);
  ReleaseDC(nullptr, fresh);
}

}  // namespace
