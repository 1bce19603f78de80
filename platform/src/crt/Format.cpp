// Formatted printing with the Windows run time's rules, for 8-bit and UTF-16
// output: numbers are formatted by the C library one conversion at a time;
// sizes, strings and characters follow Windows.
#include "../kernel/CodePage.h"

#include <win32/crt.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Length prefixes reduced to what they mean for an argument. kShort and kWide serve two ends: the
// size of an integer, and narrow or wide text for the c and s conversions.
enum class Size { kDefault, kChar, kShort, kLong64, kPointer, kLongDouble, kNarrow, kWide };

// One parsed conversion. A width or precision of -1 means none was given, which is not the same as
// 0: precision 0 prints no characters of a string.
struct Spec {
  std::string flags;
  int width = -1;
  int precision = -1;
  Size size = Size::kDefault;
  char conversion = 0;
};

// Builds the whole output in m_out: Run copies plain text, and at each % has Parse read the
// specification and Convert fetch and print the argument. Arguments are taken strictly in format
// order, so a conversion that fetched the wrong type would upset the ones after it.
template <typename Char>
class Formatter {
 public:
  Formatter(const Char* format, va_list& args) : m_format(format), m_args(args) {}

  // False for a format the run time rejects.
  bool Run() {
    while (*m_format != 0) {
      if (*m_format != '%') {
        m_out += *m_format++;
        continue;
      }
      ++m_format;
      Spec spec;
      if (!Parse(spec) || !Convert(spec)) return false;
    }
    return true;
  }

  const std::basic_string<Char>& Text() const { return m_out; }

 private:
  static bool IsDigit(Char c) { return c >= '0' && c <= '9'; }

  // Gives 0 when no digit follows, so "%.s" has precision 0.
  int Number() {
    int value = 0;
    while (IsDigit(*m_format)) value = value * 10 + (*m_format++ - '0');
    return value;
  }

  // Stops at the first difference, so it does not read past the format's NUL.
  bool Starts(const char* text) const {
    for (size_t i = 0; text[i] != 0; ++i) {
      if (m_format[i] != static_cast<Char>(text[i])) return false;
    }
    return true;
  }

  // Reads flags, width, precision, size and conversion in that order and leaves m_format after the
  // conversion. False if the format ends first, as in "%5".
  bool Parse(Spec& spec) {
    while (*m_format == '-' || *m_format == '+' || *m_format == ' ' || *m_format == '#' || *m_format == '0') {
      spec.flags += static_cast<char>(*m_format++);
    }
    if (*m_format == '*') {
      ++m_format;
      spec.width = va_arg(m_args, int);
      // A negative * width means left alignment: -8 becomes the flag '-' with width 8.
      if (spec.width < 0) {
        spec.flags += '-';
        spec.width = -spec.width;
      }
    } else if (IsDigit(*m_format)) {
      spec.width = Number();
    }
    if (*m_format == '.') {
      ++m_format;
      if (*m_format == '*') {
        ++m_format;
        spec.precision = va_arg(m_args, int);
        // A negative * precision counts as not given.
        if (spec.precision < 0) spec.precision = -1;
      } else {
        spec.precision = Number();
      }
    }
    ParseSize(spec);
    if (*m_format == 0) return false;
    spec.conversion = static_cast<char>(*m_format++);
    return true;
  }

  void ParseSize(Spec& spec) {
    // The first match wins, so longer prefixes stand before their own beginnings: "I64" before
    // "I", "ll" before "l", "hh" before "h".
    static const struct {
      const char* text;
      Size size;
    } kSizes[] = {{"I64", Size::kLong64}, {"I32", Size::kDefault},  {"ll", Size::kLong64},
                  {"hh", Size::kChar},    {"h", Size::kShort},      {"l", Size::kWide},
                  {"w", Size::kWide},     {"L", Size::kLongDouble}, {"I", Size::kPointer},
                  {"z", Size::kPointer},  {"t", Size::kPointer},    {"j", Size::kLong64}};
    for (const auto& entry : kSizes) {
      if (Starts(entry.text)) {
        spec.size = entry.size;
        m_format += std::strlen(entry.text);
        return;
      }
    }
  }

  // Hands a conversion to the method that fetches its argument; "%%" takes none. A false result
  // ends Run and makes Deliver return -1.
  bool Convert(const Spec& spec) {
    switch (spec.conversion) {
      case '%':
        m_out += '%';
        return true;
      case 'd':
      case 'i':
        return Signed(spec);
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        return Unsigned(spec);
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        return Floating(spec);
      case 'p':
        // A pointer is 16 upper-case hex digits without 0x; width and flags can only pad it, and
        // precision has no effect.
        Append(spec, Widen(CFormat("%016llX", static_cast<unsigned long long>(
                                                  reinterpret_cast<uintptr_t>(va_arg(m_args, void*))))));
        return true;
      case 'c':
      case 'C':
        return Character(spec);
      case 's':
      case 'S':
        return String(spec);
      default:
        return false;  // %n and unknown conversions
    }
  }

  // Whether a c/s conversion takes wide text: 's'/'c' follow the output's own
  // width, upper case the other one, and 'h' or 'l'/'w' say it outright.
  bool WideArgument(const Spec& spec) const {
    // In narrow output %s takes narrow text and %S wide; in UTF-16 output it is the reverse. %hs
    // and %ls mean the same in both.
    if (spec.size == Size::kShort) return false;
    if (spec.size == Size::kWide) return true;
    const bool ownWidth = spec.conversion == 's' || spec.conversion == 'c';
    return ownWidth == (sizeof(Char) == 2);
  }

  // The C library's spec for one number: flags, width, precision, then the size and conversion.
  std::string CSpec(const Spec& spec, const char* size) const {
    // Flag 0, width 8, precision 3 and size "ll" for a d conversion give "%08.3lld".
    std::string out = "%" + spec.flags;
    if (spec.width >= 0) out += std::to_string(spec.width);
    if (spec.precision >= 0) out.append(".").append(std::to_string(spec.precision));
    return out + size + spec.conversion;
  }

  template <typename... Values>
  static std::string CFormat(const std::string& format, Values... values) {
    // The first call only measures; the second writes into a buffer with room for the NUL, which
    // resize then drops. A length of 0 is possible, as precision 0 prints nothing for the value 0.
    const int length = std::snprintf(nullptr, 0, format.c_str(), values...);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), values...);
    text.resize(static_cast<size_t>(length));
    return text;
  }

  // Fetches the argument at the width its prefix names, then prints it as long long in each case.
  // char and short arrive promoted to int, so the cast cuts them back: 70000 under %hd prints
  // 4464.
  bool Signed(const Spec& spec) {
    long long value = 0;
    switch (spec.size) {
      case Size::kLong64:
      case Size::kPointer:
      case Size::kLongDouble:
        value = va_arg(m_args, long long);
        break;
      case Size::kChar:
        value = static_cast<signed char>(va_arg(m_args, int));
        break;
      case Size::kShort:
        value = static_cast<short>(va_arg(m_args, int));
        break;
      default:
        value = va_arg(m_args, int);  // 'l' is 32 bits
    }
    m_out += Widen(CFormat(CSpec(spec, "ll"), value));
    return true;
  }

  // Works like Signed but extends with zeros: 300 under %hhu prints 44, and -1 passed to %u prints
  // 4294967295.
  bool Unsigned(const Spec& spec) {
    unsigned long long value = 0;
    switch (spec.size) {
      case Size::kLong64:
      case Size::kPointer:
      case Size::kLongDouble:
        value = va_arg(m_args, unsigned long long);
        break;
      case Size::kChar:
        value = static_cast<unsigned char>(va_arg(m_args, unsigned));
        break;
      case Size::kShort:
        value = static_cast<unsigned short>(va_arg(m_args, unsigned));
        break;
      default:
        value = va_arg(m_args, unsigned);
    }
    m_out += Widen(CFormat(CSpec(spec, "ll"), value));
    return true;
  }

  bool Floating(const Spec& spec) {
    if (spec.size == Size::kLongDouble) {
      m_out += Widen(CFormat(CSpec(spec, "L"), va_arg(m_args, long double)));
    } else {
      m_out += Widen(CFormat(CSpec(spec, ""), va_arg(m_args, double)));
    }
    return true;
  }

  // The argument arrives as an int for both widths. It is converted as a text of one unit and
  // padded to the width; precision is ignored.
  bool Character(const Spec& spec) {
    const int value = va_arg(m_args, int);
    if (WideArgument(spec)) {
      Append(spec, FromWide(std::u16string(1, static_cast<char16_t>(value))));
    } else {
      Append(spec, FromNarrow(std::string(1, static_cast<char>(value))));
    }
    return true;
  }

  bool String(const Spec& spec) {
    const size_t limit = spec.precision < 0 ? std::string::npos : static_cast<size_t>(spec.precision);
    if (WideArgument(spec)) {
      const char16_t* text = va_arg(m_args, const char16_t*);
      if (text == nullptr) text = u"(null)";
      // Precision counts output units. When source and output have the same width it also bounds
      // the reading, so the text need not be terminated; otherwise the terminated text is
      // converted whole and Append makes the cut.
      const std::u16string_view view = sizeof(Char) == 2 ? Bounded(text, limit) : std::u16string_view(text);
      Append(spec, FromWide(std::u16string(view)), limit);
    } else {
      const char* text = va_arg(m_args, const char*);
      if (text == nullptr) text = "(null)";
      const std::string_view view = sizeof(Char) == 1 ? Bounded(text, limit) : std::string_view(text);
      Append(spec, FromNarrow(std::string(view)), limit);
    }
    return true;
  }

  // At most `limit` units of a text that need not be terminated within them.
  template <typename T>
  static std::basic_string_view<T> Bounded(const T* text, size_t limit) {
    size_t length = 0;
    while (length < limit && text[length] != 0) ++length;
    return {text, length};
  }

  static std::basic_string<Char> Widen(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

  static std::basic_string<Char> FromNarrow(const std::string& text) {
    if constexpr (sizeof(Char) == 1) {
      return text;
    } else {
      return kernel::Cp932ToUtf16(text);
    }
  }

  static std::basic_string<Char> FromWide(const std::u16string& text) {
    if constexpr (sizeof(Char) == 2) {
      return text;
    } else {
      return kernel::Utf16ToCp932(text);
    }
  }

  // Pads to the width; `limit` cuts the text first.
  void Append(const Spec& spec, std::basic_string<Char> text, size_t limit = std::string::npos) {
    if (text.size() > limit) text.resize(limit);
    const size_t width = spec.width < 0 ? 0 : static_cast<size_t>(spec.width);
    const size_t pad = text.size() < width ? width - text.size() : 0;
    const bool left = spec.flags.find('-') != std::string::npos;
    // '-' beats '0', as zeros go only on the left: "abc" under "%05s" gives 00abc, under "%-05s"
    // abc and two spaces.
    const Char fill = !left && spec.flags.find('0') != std::string::npos ? '0' : ' ';
    if (!left) m_out.append(pad, fill);
    m_out += text;
    if (left) m_out.append(pad, ' ');
  }

  const Char* m_format;
  // A reference, so that each va_arg moves the same list on for the next conversion.
  va_list& m_args;
  std::basic_string<Char> m_out;
};

// The Windows contract: the text and its NUL when they fit; exactly `count`
// characters without a NUL and `count`; else `count` characters and -1.
template <typename Char>
int Deliver(Char* buffer, size_t count, const Char* format, va_list args) {
  // A null buffer is accepted only with count 0, where nothing is written.
  if (format == nullptr || (buffer == nullptr && count > 0)) return -1;
  va_list copy;
  // Formatter binds a reference to a real va_list; where that type is an array, the parameter is
  // only a pointer and would not do. The copy also leaves the caller's list where it was.
  va_copy(copy, args);
  Formatter<Char> formatter(format, copy);
  const bool ok = formatter.Run();
  va_end(copy);
  if (!ok) return -1;
  const std::basic_string<Char>& text = formatter.Text();
  // With count 5, "abcd" returns 4 and has its NUL, "abcde" returns 5 without one, and "abcdef"
  // stores "abcde" and returns -1.
  if (text.size() < count) {
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(Char));
    return static_cast<int>(text.size());
  }
  if (count > 0) std::memcpy(buffer, text.data(), count * sizeof(Char));
  return text.size() == count ? static_cast<int>(count) : -1;
}

}  // namespace

int _vsnprintf(char* buffer, size_t count, const char* format, va_list args) {
  return Deliver(buffer, count, format, args);
}

int _snprintf(char* buffer, size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = _vsnprintf(buffer, count, format, args);
  va_end(args);
  return result;
}

// count and the result are in UTF-16 units, not bytes.
int _vsnwprintf(char16_t* buffer, size_t count, const char16_t* format, va_list args) {
  return Deliver(buffer, count, format, args);
}

int _snwprintf(char16_t* buffer, size_t count, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = _vsnwprintf(buffer, count, format, args);
  va_end(args);
  return result;
}
