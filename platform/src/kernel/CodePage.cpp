/*
 * Converts text between code page 932, UTF-16 and UTF-8. For code page 932 it asks iconv once
 * about single bytes, byte pairs and UTF-16 units, keeps the answers in tables built on first use,
 * and from then on converts by lookup. The UTF-8 side has no tables: it decodes one sequence or
 * surrogate pair to a code point and appends that in the other form. Bad input yields a substitute
 * and the loop goes on, so callers learn of it only through the optional flags.
 */
#include "CodePage.h"

#include <win32/kernel.h>

#include <iconv.h>

#include <array>
#include <memory>
#include <mutex>

namespace kernel {
namespace {

constexpr char16_t kCp932Substitute = 0x30FB;
constexpr char16_t kReplacement = 0xFFFD;
constexpr int kLeadCount = 0xFD - 0x81;  // lead bytes 0x81-0xFC, holes included
// Trail bytes 0x40-0xFC with the hole 0x7F kept, so that trail - 0x40 is the column index.
constexpr int kTrailCount = 0xFD - 0x40;

// Single bytes that the system's iconv leaves out of CP932 but Windows maps.
char16_t ExtraSingle(unsigned char c) {
  switch (c) {
    case 0x80:
      return 0x0080;
    case 0xA0:
      return 0xF8F0;
    case 0xFD:
    case 0xFE:
    case 0xFF:
      // 0xFD, 0xFE and 0xFF become U+F8F1, U+F8F2 and U+F8F3.
      return static_cast<char16_t>(0xF8F1 + (c - 0xFD));
    default:
      return 0;
  }
}

// One conversion through iconv; 0 when it has no result.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Iconv() {
    if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
  }
  bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  size_t Convert(const char* in, size_t inSize, char* out, size_t outSize) {
    // Puts the descriptor back in its initial state, so that a conversion that failed earlier
    // cannot affect this one.
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    char* input = const_cast<char*>(in);
    char* output = out;
    size_t outLeft = outSize;
    // Leftover input counts as a failure. A positive result from iconv counts inexact conversions
    // and is accepted, which is how approximations get into the encode table.
    if (iconv(m_cd, &input, &inSize, &output, &outLeft) == static_cast<size_t>(-1) || inSize != 0) return 0;
    return outSize - outLeft;
  }

 private:
  iconv_t m_cd;
};

// Tables built once from the system's CP932 converter.
struct Cp932Tables {
  std::array<char16_t, 256> single{};  // 0 for lead bytes and holes
  std::array<std::array<char16_t, kTrailCount>, kLeadCount> pairs{};
  // Values up to 0xFF are one byte. Larger ones hold the lead byte in the high half: bytes 0x82
  // 0xA0 are kept as 0x82A0.
  std::array<uint16_t, 0x10000> encode{};  // 0: not representable (U+0000 is handled apart)

  Cp932Tables() {
    // The byte order is part of the name so that no byte order mark is written; with one, Decode
    // would not see exactly two bytes.
    Iconv decoder("UTF-16LE", "CP932");
    Iconv encoder("CP932", "UTF-16LE");
    // The tables then stay zero, and every character except U+0000 converts to the substitute or
    // default character.
    if (!decoder.Ok() || !encoder.Ok()) return;
    for (int c = 1; c < 256; ++c) {
      if (IsCp932Lead(static_cast<unsigned char>(c))) continue;
      single[c] = Decode(decoder, std::string(1, static_cast<char>(c)));
      // Fills gaps only: where iconv has a mapping, that one stays.
      if (single[c] == 0) single[c] = ExtraSingle(static_cast<unsigned char>(c));
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsCp932Lead(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
        pairs[lead - 0x81][trail - 0x40] = Decode(decoder, std::string(bytes, 2));
      }
    }
    for (int unit = 1; unit < 0x10000; ++unit) {
      // Half of a surrogate pair is no character, so its entry stays 0.
      if (unit >= 0xD800 && unit <= 0xDFFF) continue;
      const char in[] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
      char out[4];
      const size_t size = encoder.Convert(in, 2, out, sizeof out);
      if (size == 1) encode[unit] = static_cast<unsigned char>(out[0]);
      if (size == 2)
        encode[unit] = static_cast<uint16_t>((static_cast<unsigned char>(out[0]) << 8) |
                                             static_cast<unsigned char>(out[1]));
    }
    for (int c = 0x80; c < 0x100; ++c) {
      // Runs after the main loop so that these bytes win over whatever iconv gave for the same
      // units: U+F8F0 encodes to 0xA0.
      if (char16_t extra = ExtraSingle(static_cast<unsigned char>(c)))
        encode[extra] = static_cast<uint16_t>(c);
    }
  }

  static char16_t Decode(Iconv& decoder, const std::string& bytes) {
    char out[8];
    // Exactly one UTF-16 unit is accepted; no result, or more than one unit, counts as unmapped.
    if (decoder.Convert(bytes.data(), bytes.size(), out, sizeof out) != 2) return 0;
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                 (static_cast<unsigned char>(out[1]) << 8));
  }
};

const Cp932Tables& Tables() {
  // Initialised once even when threads race here, and never deleted, so conversions still work
  // while other static objects are destroyed at exit.
  static const Cp932Tables* tables = new Cp932Tables;
  return *tables;
}

// Expects a valid code point; Utf16ToUtf8 has already replaced lone surrogates. U+3042 gives E3 81
// 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // U+1F600 leaves 0xF600 here, whose upper bits give 0xD83D and lower ten bits 0xDE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (c >> 10));
    out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
  }
}

// The code point of a UTF-8 sequence at `text[i]`, advancing i; -1 for a bad sequence.
int32_t NextUtf8(std::string_view text, size_t& i) {
  const unsigned char first = static_cast<unsigned char>(text[i++]);
  if (first < 0x80) return first;
  int extra = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if ((first & 0xE0) == 0xC0) {
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
    extra = 1, c = first & 0x1F, minimum = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    extra = 2, c = first & 0x0F, minimum = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    extra = 3, c = first & 0x07, minimum = 0x10000;
  } else {
    return -1;
  }
  for (int k = 0; k < extra; ++k) {
    // A byte that does not continue the sequence is not consumed, as it may begin the next
    // character.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return -1;
    c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
  return static_cast<int32_t>(c);
}

// Takes only non-zero codes from the encode table; another value could index outside the pair
// table.
char16_t DecodeCode(const Cp932Tables& tables, uint16_t code) {
  if (code <= 0xFF) return tables.single[code];
  return tables.pairs[(code >> 8) - 0x81][(code & 0xFF) - 0x40];
}

// How many continuation bytes follow a valid lead byte in a bad sequence, so
// that a cut sequence gives one replacement and stray bytes one each.
size_t TruncatedTail(std::string_view text) {
  const unsigned char first = static_cast<unsigned char>(text[0]);
  const size_t expected = first >= 0xF0 && first <= 0xF4   ? 3
                          : first >= 0xE0 && first <= 0xEF ? 2
                          : first >= 0xC2 && first <= 0xDF ? 1
                                                           : 0;
  size_t n = 0;
  while (n < expected && n + 1 < text.size() && (static_cast<unsigned char>(text[n + 1]) & 0xC0) == 0x80) ++n;
  return n < expected ? n : 0;
}

}  // namespace

// The last dot may lie before the last separator, as in "a.b\c", so it starts an extension only if
// it comes later.
void ScanCp932Path(const char* text, const char** lastSeparator, const char** lastDot) {
  *lastSeparator = nullptr;
  *lastDot = nullptr;
  for (const char* p = text; *p != 0; ++p) {
    // The check for the terminator keeps a lead byte at the very end from carrying p past the
    // string.
    if (IsCp932Lead(static_cast<unsigned char>(*p)) && p[1] != 0) {
      ++p;
    } else if (*p == '\\' || *p == '/') {
      *lastSeparator = p;
    } else if (*p == '.') {
      *lastDot = p;
    }
  }
}

std::u16string Cp932ToUtf16(std::string_view text, bool* invalid) {
  const Cp932Tables& tables = Tables();
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char16_t unit = c == 0 ? u'\0' : tables.single[c];
    if (IsCp932Lead(c)) {
      // A trail byte out of range is left for the next round: 0x82 0x20 gives the substitute and
      // then a space.
      const unsigned char trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      const bool trailInRange = trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
      unit = trailInRange ? tables.pairs[c - 0x81][trail - 0x40] : u'\0';
      if (trailInRange) ++i;  // a pair in range is one character, mapped or not
    }
    if (unit == 0 && c != 0) {
      unit = kCp932Substitute;
      if (invalid) *invalid = true;
    }
    out += unit;
  }
  return out;
}

std::string Utf16ToCp932(std::u16string_view text, char defaultChar, bool* usedDefault, bool noBestFit) {
  const Cp932Tables& tables = Tables();
  std::string out;
  out.reserve(text.size() * 2);
  for (char16_t unit : text) {
    uint16_t code = unit == 0 ? 0 : tables.encode[unit];
    // Decoding the code again exposes an approximation: if it does not give back the same unit,
    // the character is treated as unmapped.
    if (noBestFit && code != 0 && DecodeCode(tables, code) != unit) code = 0;
    if (unit != 0 && code == 0) {
      // A surrogate pair comes through here twice, once for each half, and gives two default
      // characters.
      out += defaultChar;
      if (usedDefault) *usedDefault = true;
    } else if (code > 0xFF) {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    } else {
      out += static_cast<char>(code);
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text, bool* invalid) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const int32_t c = NextUtf8(text, i);
    if (c < 0) {
      if (invalid) *invalid = true;
      out += kReplacement;
      i = start + 1 + TruncatedTail(text.substr(start));
      continue;
    }
    AppendUtf16(out, static_cast<char32_t>(c));
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // Three bytes a unit is the upper bound, since a four-byte character takes up two units.
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the increment also steps over the low
      // half.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace kernel
