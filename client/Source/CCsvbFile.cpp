/*
 * Reads a whole table of text cells, taking either all of a file or nothing. Load checks the head,
 * bounds the cell count by the file's size, and has CCellReader read the cells in file order into
 * a local list. Only when the last cell is in do the counts change and the cells pass to the
 * object, which deletes them in Clear or its destructor.
 */
#include "CCsvbFile.h"

#include <Bas_GNStr.h>
#include <Net_LeBytes.h>
#include <Sys_CNBlowFish.h>
#include <Sys_CNFile.h>
#include <Sys_ExLogFile.h>

#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kHeadSize = 32;
constexpr uint16_t kWideVersion = 2;
constexpr uint32_t kCipherOn = 1;
constexpr uint32_t kMaxCount = 0x7FFFFFFF;
constexpr char kCellKey[] = "gravel pond";

// The result is false in every case, so a failing check can log and return in one statement.
bool Refuse(const char* pszPath, const char* pszWhy) {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    pLog->Printf("CSV-binary table %s refused: %s", pszPath, pszWhy);
  return false;
}

bool ReadExact(qvk::CNFile& file, void* pBuffer, uint32_t nBytes) {
  DWORD got = 0;
  // A read at the end of a file can succeed with fewer bytes than asked for, hence the comparison
  // with got.
  return nBytes == 0 || (file.Read(pBuffer, nBytes, &got) && got == nBytes);
}

// The cells of one file as they are read.
class CCellReader {
 public:
  CCellReader(qvk::CNFile& file, bool bWide, bool bCipher)
      : m_File(file), m_bWide(bWide), m_bCipher(bCipher) {
    if (bCipher) m_Cipher.SetKeyString(kCellKey);
  }

  // One cell; null for a read cut short or a cell over the limits.
  std::unique_ptr<t_CsvbCell> Next() {
    auto cell = std::make_unique<t_CsvbCell>();
    uint8_t stored[4];
    if (!ReadExact(m_File, stored, sizeof stored)) return nullptr;
    cell->m_dwLength = qvk::NGetLE32(stored);
    // An empty cell is its length field alone, in enciphered files too, so nothing is read or
    // deciphered for it.
    if (cell->m_dwLength == 0) return cell;
    // Tested before the buffer is made; it also keeps the doubling below small, at most 512 units
    // or 1024 bytes.
    const uint32_t limit = m_bCipher ? CCsvbFile::kMaxCipherCell : CCsvbFile::kMaxPlainCell;
    if (cell->m_dwLength > limit) return nullptr;
    const uint32_t bytes = cell->m_dwLength * (m_bWide ? 2 : 1);
    std::string raw(bytes, '\0');
    if (!ReadExact(m_File, raw.data(), bytes)) return nullptr;
    // The cipher works in whole 8-byte blocks; a cut cell is bad data, not a caller's fault.
    if (m_bCipher && bytes % 8 != 0) return nullptr;
    if (m_bCipher && !m_Cipher.Decrypt(raw.data(), bytes, raw.data(), bytes)) return nullptr;
    // The text can be shorter than m_dwLength, which keeps the stored value: a length of 8 with a
    // NUL at byte 3 gives 3 characters.
    cell->m_strText = m_bWide ? WideText(raw) : qvk::NToWString(raw.c_str());
    return cell;
  }

 private:
  static std::u16string WideText(const std::string& raw) {
    std::u16string text(raw.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(qvk::NGetLE16(&raw[2 * i]));
    // Without a NUL, find returns npos and substr keeps the whole text.
    return text.substr(0, text.find(u'\0'));
  }

  qvk::CNFile& m_File;
  bool m_bWide;
  bool m_bCipher;
  qvk::CNBlowFish m_Cipher;
};

}  // namespace

CCsvbFile::~CCsvbFile() {
  Clear();
}

void CCsvbFile::Clear() {
  for (t_CsvbCell* cell : m_Cells) delete cell;
  m_Cells.clear();
}

bool CCsvbFile::Load(const char* pszPath) {
  qvk::CNFile file;
  if (!pszPath || !file.OpenRead(pszPath)) return false;
  uint8_t head[kHeadSize];
  if (!ReadExact(file, head, sizeof head)) return Refuse(pszPath, "head cut short");
  if (std::memcmp(head, "CSVB", 4) != 0) return Refuse(pszPath, "wrong magic");
  const uint32_t storedColumns = qvk::NGetLE32(head + 12);
  const uint32_t storedRows = qvk::NGetLE32(head + 16);
  // Keeps both casts to int below from turning negative, and the product of the two counts within
  // 64 bits.
  if (storedColumns > kMaxCount || storedRows > kMaxCount) return Refuse(pszPath, "a count above 2^31 - 1");
  // Every cell takes at least its length field: a grid the file cannot hold
  // is refused before anything is made for it.
  const uint64_t count = uint64_t{storedColumns} * storedRows;
  // The subtraction cannot go below 0, as 32 bytes have just been read. A file of 132 bytes can
  // hold at most (132 - 32) / 4 = 25 cells.
  if (count > (file.GetSize(nullptr) - uint64_t{kHeadSize}) / 4)
    return Refuse(pszPath, "more cells than the file holds");
  const int columns = static_cast<int>(storedColumns);
  const int rows = static_cast<int>(storedRows);
  CCellReader reader(file, qvk::NGetLE16(head + 4) >= kWideVersion, qvk::NGetLE32(head + 20) == kCipherOn);
  // Owns the cells until all are read, so an early return frees them and leaves the object as it
  // was.
  std::vector<std::unique_ptr<t_CsvbCell>> cells;
  cells.reserve(count);
  for (uint64_t i = 0; i < count; ++i) {
    cells.push_back(reader.Next());
    if (!cells.back()) return Refuse(pszPath, "a cell cut short or over the limits");
  }
  m_nColumns = columns;
  m_nRows = rows;
  for (auto& cell : cells) m_Cells.push_back(cell.release());
  return true;
}

const t_CsvbCell* CCsvbFile::GetCell(int nRow, int nColumn) const {
  if (nRow < 0 || nColumn < 0 || nRow >= m_nRows || nColumn >= m_nColumns) return nullptr;
  // Cells lie row by row: with 5 columns, row 2, column 1 is index 11.
  const size_t index = static_cast<size_t>(nRow) * m_nColumns + nColumn;
  // Clear leaves the counts standing, so a position inside the grid can still have no cell.
  return index < m_Cells.size() ? m_Cells[index] : nullptr;
}
