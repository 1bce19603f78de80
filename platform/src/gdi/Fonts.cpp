/*
 * Makes, registers and frees font objects. CreateFontA and CreateFontW fill in a description and
 * pass it to the CreateFontIndirect function of their encoding; MakeFont then resolves the face,
 * gives the font a FreeType size of its own on that shared face and measures it in pixels.
 * Register files the font under its address, which becomes the handle, and FindFont hands out
 * shared ownership. DeleteFont may destroy a font, and so take the font lock, while it holds the
 * table lock; the table must therefore not be entered with the font lock held.
 */
#include "Fonts.h"

#include "kernel/CodePage.h"

#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace gdi {
namespace {

constexpr int kDefaultCellHeight = 16;  // the height a description of 0 gets

struct FontTable {
  std::mutex lock;
  std::map<HGDIOBJ, std::shared_ptr<Font>> fonts;
};

FontTable& Table() {
  static FontTable* table = new FontTable;
  return *table;
}

// Rounds to the nearest pixel: 880 units of a 1000-unit em at 16 pixels per em are 14.08, which
// gives 14.
int Scale(long units, int pixelsPerEm, int unitsPerEm) {
  return static_cast<int>(std::lround(static_cast<double>(units) * pixelsPerEm / unitsPerEm));
}

// The Windows cell of a face in font units: ascent and descent.
std::pair<long, long> CellUnits(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) return {os2->usWinAscent, os2->usWinDescent};
  // FreeType's descender is negative below the baseline, so it is negated to match the positive
  // descent of the OS/2 table.
  return {face->ascender, -face->descender};
}

// A negative height is the character height, a positive one the cell height.
int PixelsPerEm(FT_Face face, LONG height) {
  // A height of -12 asks for 12 pixels per em directly, whatever the face's cell is.
  if (height < 0) return static_cast<int>(-static_cast<long>(height));
  const auto [ascent, descent] = CellUnits(face);
  const int cell = height == 0 ? kDefaultCellHeight : height;
  // Turns the scaling of Measure round. With 1000 units per em and a cell of 1250 units, a cell
  // height of 20 gives 20 * 1000 / 1250 = 16 pixels per em. The lower bound keeps a tiny cell from
  // rounding to 0.
  return std::max(1, Scale(cell, face->units_per_EM, static_cast<int>(ascent + descent)));
}

void Measure(Font& font) {
  FT_Face face = font.face;
  const int em = face->units_per_EM;
  const auto [ascent, descent] = CellUnits(face);
  font.ascent = Scale(ascent, font.pixelsPerEm, em);
  font.descent = Scale(descent, font.pixelsPerEm, em);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // A made-up bold makes outline glyphs one pixel wider when they are rendered, so the widths
  // reported here count that pixel too.
  const int bold = font.syntheticBold ? 1 : 0;
  font.averageWidth = (os2 ? Scale(os2->xAvgCharWidth, font.pixelsPerEm, em) : font.pixelsPerEm / 2) + bold;
  font.maximumWidth = Scale(face->max_advance_width, font.pixelsPerEm, em) + bold;
}

std::shared_ptr<Font> MakeFont(const LOGFONTA& requested, const std::u16string& faceName) {
  const int pitch = requested.lfPitchAndFamily & 3;
  // Comes before the font lock is taken, because ResolveFace takes it itself.
  const FaceFile file = ResolveFace(faceName, pitch == FIXED_PITCH);
  auto font = std::make_shared<Font>();
  font->requested = requested;
  font->weight = requested.lfWeight == FW_DONTCARE ? FW_NORMAL : requested.lfWeight;
  font->monochrome = requested.lfQuality == NONANTIALIASED_QUALITY;
  // Declared after the font on purpose of order: on an early return the lock is released first,
  // and only then does the font's destructor run, which takes the same lock.
  std::lock_guard guard(FontLock());
  font->face = OpenFace(file);
  if (font->face == nullptr || FT_New_Size(font->face, &font->size) != 0) return nullptr;
  // A weight of 600 or more is imitated only when the face is not bold already; otherwise it would
  // be thickened twice.
  font->syntheticBold = font->weight >= FW_SEMIBOLD && !(font->face->style_flags & FT_STYLE_FLAG_BOLD);
  font->variablePitch = pitch != FIXED_PITCH && !FT_IS_FIXED_WIDTH(font->face);
  font->pixelsPerEm = PixelsPerEm(font->face, requested.lfHeight);
  // FT_Set_Pixel_Sizes changes the face's active size. Without this step it would resize whichever
  // other font on the shared face was active last.
  ActivateSize(*font);
  if (FT_Set_Pixel_Sizes(font->face, 0, static_cast<FT_UInt>(font->pixelsPerEm)) != 0) return nullptr;
  Measure(*font);
  return font;
}

HFONT Register(std::shared_ptr<Font> font) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Read before the move below empties the pointer. The address is unique for as long as the font
  // lives.
  HGDIOBJ handle = font.get();
  FontTable& table = Table();
  std::lock_guard guard(table.lock);
  table.fonts.emplace(handle, std::move(font));
  return static_cast<HFONT>(handle);
}

// The two descriptions differ only in the face name's encoding.
template <typename From, typename To>
void CopyNumbers(const From& from, To& to) {
  to.lfHeight = from.lfHeight;
  to.lfWidth = from.lfWidth;
  to.lfEscapement = from.lfEscapement;
  to.lfOrientation = from.lfOrientation;
  to.lfWeight = from.lfWeight;
  to.lfItalic = from.lfItalic;
  to.lfUnderline = from.lfUnderline;
  to.lfStrikeOut = from.lfStrikeOut;
  to.lfCharSet = from.lfCharSet;
  to.lfOutPrecision = from.lfOutPrecision;
  to.lfClipPrecision = from.lfClipPrecision;
  to.lfQuality = from.lfQuality;
  to.lfPitchAndFamily = from.lfPitchAndFamily;
}

template <typename Char>
size_t BoundedLength(const Char* text) {
  // Stops at LF_FACESIZE, so a name that fills its array without a terminator is not read past the
  // end.
  size_t length = 0;
  while (length < LF_FACESIZE && text[length]) ++length;
  return length;
}

}  // namespace

// Takes the font lock, so the last reference must not be dropped by a thread that holds it. The
// face is left alone, as other fonts may share it.
Font::~Font() {
  std::lock_guard guard(FontLock());
  if (size) FT_Done_Size(size);
}

void ActivateSize(const Font& font) {
  FT_Activate_Size(font.size);
}

std::shared_ptr<Font> FindFont(HGDIOBJ object) {
  FontTable& table = Table();
  std::lock_guard guard(table.lock);
  auto it = table.fonts.find(object);
  // The returned pointer keeps the font alive even if its handle is deleted while the caller still
  // uses it.
  return it == table.fonts.end() ? nullptr : it->second;
}

HGDIOBJ StockFont() {
  // Made on the first call and kept. If no font named System is added or found, ResolveFace falls
  // back to IPAPGothic, because the pitch is variable.
  static HGDIOBJ stock = [] {
    LOGFONTA system{};
    system.lfHeight = kDefaultCellHeight;
    system.lfWeight = FW_BOLD;
    system.lfCharSet = SHIFTJIS_CHARSET;
    system.lfPitchAndFamily = VARIABLE_PITCH;
    return static_cast<HGDIOBJ>(Register(MakeFont(system, u"System")));
  }();
  return stock;
}

bool DeleteFont(HGDIOBJ object) {
  // Reports success without freeing anything. It also has to come before the table lock, since the
  // first StockFont call registers a font and needs that lock itself.
  if (object == StockFont()) return true;
  FontTable& table = Table();
  std::lock_guard guard(table.lock);
  return table.fonts.erase(object) != 0;
}

}  // namespace gdi

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
  if (logFont == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const size_t length = gdi::BoundedLength(logFont->lfFaceName);
  return gdi::Register(gdi::MakeFont(*logFont, kernel::Cp932ToUtf16({logFont->lfFaceName, length})));
}

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
  if (logFont == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::u16string face(logFont->lfFaceName, gdi::BoundedLength(logFont->lfFaceName));
  LOGFONTA requested{};
  gdi::CopyNumbers(*logFont, requested);
  const std::string bytes = kernel::Utf16ToCp932(face);
  // The description starts zeroed and at most 31 bytes are copied, so the name stays terminated.
  // These bytes only fill the stored description; the face is resolved from the UTF-16 name, which
  // may hold characters that CP932 lacks.
  std::memcpy(requested.lfFaceName, bytes.data(), std::min<size_t>(bytes.size(), LF_FACESIZE - 1));
  return gdi::Register(gdi::MakeFont(requested, face));
}

namespace {

template <typename LogFont, typename Char>
LogFont Describe(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const Char* faceName) {
  LogFont logFont{};
  logFont.lfHeight = height;
  logFont.lfWidth = width;
  logFont.lfEscapement = escapement;
  logFont.lfOrientation = orientation;
  logFont.lfWeight = weight;
  logFont.lfItalic = static_cast<BYTE>(italic);
  logFont.lfUnderline = static_cast<BYTE>(underline);
  logFont.lfStrikeOut = static_cast<BYTE>(strikeOut);
  logFont.lfCharSet = static_cast<BYTE>(charSet);
  logFont.lfOutPrecision = static_cast<BYTE>(outPrecision);
  logFont.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  logFont.lfQuality = static_cast<BYTE>(quality);
  logFont.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // At most 31 units go into the zeroed array, which keeps the terminator. A null name leaves it
  // empty, and ResolveFace then chooses the fallback by pitch.
  if (faceName)
    std::copy_n(faceName, std::min<size_t>(gdi::BoundedLength(faceName), LF_FACESIZE - 1),
                logFont.lfFaceName);
  return logFont;
}

}  // namespace

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  const LOGFONTA logFont =
      Describe<LOGFONTA>(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                         charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName);
  return CreateFontIndirectA(&logFont);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName) {
  const LOGFONTW logFont =
      Describe<LOGFONTW>(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                         charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName);
  return CreateFontIndirectW(&logFont);
}
