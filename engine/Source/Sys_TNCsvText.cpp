#include "Sys_TNCsvText.h"

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"
#include "Sys_NFileBytes.h"

#include <type_traits>

namespace qvk {

namespace {

constexpr DWORD kDetectLimit = 1024;  // bytes the encoding sniffer looks at by default
constexpr DWORD kScanWholeFile = 0;
constexpr int kUtf8MarkSize = 3;
constexpr int kUtf16MarkSize = 2;

// 2 for a double-byte character at pos (8-bit text only), else 1. A lead
// byte without its trail byte stands alone, so nothing reads past the text.
template <class Char>
size_t CharSize(std::basic_string_view<Char> text, size_t pos) {
  if constexpr (std::is_same_v<Char, char>) {
    if (pos + 1 < text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[pos]))) return 2;
  }
  return 1;
}

// A cell taken from line[from, to); a quoted cell loses its first and last character.
template <class Char>
std::basic_string<Char> CellText(std::basic_string_view<Char> line, size_t from, size_t to, bool bQuoted) {
  size_t len = to - from;
  if (!bQuoted) return std::basic_string<Char>(line.substr(from, len));
  if (len <= 2) return {};
  return std::basic_string<Char>(line.substr(from + 1, len - 2));
}

// The file's bytes (its mark already skipped) as text of the table's width.
template <class Char>
std::basic_string<Char> TextFromBytes(const std::vector<BYTE>& bytes, int nEncoding, bool bBigEndian) {
  std::string raw(bytes.begin(), bytes.end());
  if constexpr (std::is_same_v<Char, char>) {
    if (nEncoding == NCSV_ENCODING_UTF16) return NToString(NUtf16FromBytes(bytes, bBigEndian));
    if (nEncoding == NCSV_ENCODING_UTF8) return NToString(NUtf8ToWString(raw.c_str()));
    return raw;
  } else {
    if (nEncoding == NCSV_ENCODING_UTF16) return NUtf16FromBytes(bytes, bBigEndian);
    if (nEncoding == NCSV_ENCODING_UTF8) return NUtf8ToWString(raw.c_str());
    return NToWString(raw);
  }
}

}  // namespace

template <class Char>
bool TNCsvText<Char>::Load(const char* pszFileName, int nFormat, int nEncoding, bool bScanWholeFile) {
  Clear();
  if (IsStrEmpty(pszFileName)) return false;
  CNFile file;
  if (!file.OpenRead(pszFileName, nullptr)) return false;
  m_strFileName = pszFileName;

  // The mark FE FF makes UTF-16 text big-endian, detected or given.
  int nMark = file.ReadBOM();
  int nSkip = 0;
  if (nEncoding == NCSV_ENCODING_DETECT) {
    if (nMark == 1 || nMark == 2) {
      nEncoding = NCSV_ENCODING_UTF16;
    } else {
      int nMarkSize = 0;
      int nCode = file.DetectTextEncoding(&nMarkSize, bScanWholeFile ? kScanWholeFile : kDetectLimit);
      bool bUtf8 = nCode == NTEXT_ENC_UTF8;
      nEncoding = bUtf8 ? NCSV_ENCODING_UTF8 : NCSV_ENCODING_ANSI;
      if (bUtf8 && nMarkSize == kUtf8MarkSize) nSkip = kUtf8MarkSize;
    }
  }
  if (nEncoding < NCSV_ENCODING_ANSI || nEncoding > NCSV_ENCODING_UTF8) return false;
  m_nEncoding = nEncoding;
  if (nEncoding == NCSV_ENCODING_UTF16) nSkip = kUtf16MarkSize;

  DWORD dwSize = file.GetSize(nullptr);
  if (dwSize == INVALID_FILE_SIZE) return false;
  if (dwSize <= static_cast<DWORD>(nSkip)) return true;
  std::vector<BYTE> bytes;
  if (!NReadFileFrom(file, nSkip, dwSize, bytes)) return false;

  String text = TextFromBytes<Char>(bytes, nEncoding, nMark == 2);
  return ParseText(text.c_str(), static_cast<int>(text.size() + 1), nFormat);
}

template <class Char>
bool TNCsvText<Char>::ParseText(const Char* pText, int nSize, int nFormat) {
  if (nSize < 1 || pText[0] == 0) return true;
  View text(pText, static_cast<size_t>(nSize));
  text = text.substr(0, text.find(Char(0)));

  m_nFormat = nFormat == NCSV_FORMAT_DETECT ? DetectFormat(text) : nFormat;
  if (m_nFormat != NCSV_FORMAT_COMMA && m_nFormat != NCSV_FORMAT_TAB) {
    // "未対応のCSVフォーマットタイプ" in code page 932
    NASSERT_FAIL(
        "\x96\xA2\x91\xCE\x89\x9E\x82\xCC"
        "CSV\x83t\x83H\x81[\x83}\x83"
        "b\x83g\x83^\x83"
        "C\x83v");
    return false;
  }
  for (size_t pos = 0; pos < text.size();) {
    View line = ReadLine(text, pos);
    Row& row = this->AddRow(this->m_nColumns);
    if (!line.empty()) (m_nFormat == NCSV_FORMAT_COMMA ? ParseComma : ParseTab)(line, row);
    this->EndRow(row);
  }
  return true;
}

template <class Char>
typename TNCsvText<Char>::View TNCsvText<Char>::ReadLine(View text, size_t& pos) {
  size_t start = pos;
  while (pos < text.size()) {
    size_t size = CharSize(text, pos);
    if (size == 1 && text[pos] == Char('\r')) {
      View line = text.substr(start, pos - start);
      ++pos;
      if (pos < text.size() && text[pos] == Char('\n')) ++pos;
      return line;
    }
    pos += size;
  }
  return text.substr(start);
}

template <class Char>
int TNCsvText<Char>::DetectFormat(View text) {
  for (size_t pos = 0; pos < text.size(); pos += CharSize(text, pos)) {
    if (text[pos] == Char('\t')) return NCSV_FORMAT_TAB;
  }
  // Commas or no separator at all: text without one is a cell per line.
  return NCSV_FORMAT_COMMA;
}

template <class Char>
void TNCsvText<Char>::ParseComma(View lineIn, Row& row) {
  String line(lineIn);  // a doubled quote is folded in place
  size_t cellStart = 0, cell = 0;
  bool bQuoted = false, bOpen = false, bClosed = false, bEscape = false;
  for (size_t i = 0; i < line.size();) {
    size_t size = CharSize(View(line), i);
    Char ch = line[i];
    if (size == 2) {
      // a double-byte character changes no state, even with a 0x5C trail byte
    } else if (ch == Char('"')) {
      if (i == cellStart) {
        bQuoted = true;
        bClosed = false;
      }
      if (!bOpen) {
        bOpen = true;
      } else if (bQuoted && i + 1 < line.size() && line[i + 1] == Char('"')) {
        line.erase(i + 1, 1);  // "" inside a quoted cell is one literal quote
        bClosed = false;
      } else {
        bOpen = false;
        bClosed = true;
      }
    } else if (ch == Char(',')) {
      bool bEnds = !bEscape && (!bQuoted || bClosed);
      bEscape = false;
      if (bEnds) {
        Rows::SetCell(row, cell++, CellText(View(line), cellStart, i, bQuoted));
        cellStart = i + 1;
        bQuoted = bOpen = bClosed = false;
      }
    } else {
      bEscape = ch == Char('\\');
    }
    i += size;
  }
  // A comma at the very end of the line adds no empty cell.
  if (cellStart < line.size())
    Rows::SetCell(row, cell, CellText(View(line), cellStart, line.size(), bQuoted));
}

template <class Char>
void TNCsvText<Char>::ParseTab(View line, Row& row) {
  size_t cellStart = 0, cell = 0;
  for (size_t i = 0; i < line.size(); i += CharSize(line, i)) {
    if (line[i] != Char('\t')) continue;
    Rows::SetCell(row, cell++, String(line.substr(cellStart, i - cellStart)));
    cellStart = i + 1;
  }
  Rows::SetCell(row, cell, String(line.substr(cellStart)));
}

template class TNCsvText<char>;
template class TNCsvText<char16_t>;

}  // namespace qvk
