// The reader behind the two CSV file tables: loads a text file in any of the
// supported encodings and splits it into rows of comma- or TAB-separated
// cells. Char is char (8-bit cells, code page 932, double-byte aware) or
// char16_t (wide cells).
#pragma once

#include "Sys_TNCsvRows.h"

#include <string>
#include <string_view>

namespace qvk {

// Separator kinds (m_nFormat).
constexpr int NCSV_FORMAT_DETECT = 0;
constexpr int NCSV_FORMAT_COMMA = 1;
constexpr int NCSV_FORMAT_TAB = 2;

// File encodings (m_nEncoding); 0 asks Load to detect it.
constexpr int NCSV_ENCODING_DETECT = 0;
constexpr int NCSV_ENCODING_ANSI = 1;
constexpr int NCSV_ENCODING_UTF16 = 2;  // little-endian, or big-endian by its mark
constexpr int NCSV_ENCODING_UTF8 = 3;

template <class Char>
class TNCsvText : public TNCsvRows<std::basic_string<Char>> {
 public:
  using String = std::basic_string<Char>;
  using Rows = TNCsvRows<String>;
  using Row = typename Rows::Row;

  // Deletes every row and zeroes the counts, the format and the encoding.
  void Clear() {
    Rows::Clear();
    m_nFormat = 0;
    m_nEncoding = 0;
  }

  // Clears the table and reads the file. nFormat: NCSV_FORMAT_*, 0 detects
  // it; nEncoding: NCSV_ENCODING_*, 0 detects it from the first 1024 bytes
  // (all of them when bScanWholeFile). False when the file cannot be read.
  bool Load(const char* pszFileName, int nFormat, int nEncoding, bool bScanWholeFile);

  int m_nFormat = 0;          // separator of the last parse
  int m_nEncoding = 0;        // encoding of the loaded file
  std::string m_strFileName;  // the last file opened

 protected:
  // Appends the rows of the text, which ends at its first NUL or after
  // nSize characters.
  bool ParseText(const Char* pText, int nSize, int nFormat);

 private:
  using View = std::basic_string_view<Char>;

  // The line from pos up to the next CR (a CR LF pair is one line end);
  // pos moves behind the line end.
  static View ReadLine(View text, size_t& pos);
  // TAB when the text holds one, else comma.
  static int DetectFormat(View text);
  // Splits a line at commas, with quoted cells and backslash escapes.
  static void ParseComma(View line, Row& row);
  // Splits a line at every TAB.
  static void ParseTab(View line, Row& row);
};

extern template class TNCsvText<char>;
extern template class TNCsvText<char16_t>;

}  // namespace qvk
