/*
 * Holds a compiled script as one byte buffer and checks it before its tables are used. Load reads
 * the file and hands the bytes to LoadBytes, which takes them over, runs IsWellFormed and then
 * stores the code, export and import offsets. A failed load ends with an empty image and zero
 * offsets, so both table counts come out as zero.
 */
#include "CScriptInfo.h"

#include "WholeFile.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kCodeAt = 8;
constexpr size_t kExportAt = 24;
constexpr size_t kImportAt = 28;

}  // namespace

uint32_t CScriptInfo::WordAt(size_t uOffset) const {
  uint32_t dw = 0;
  std::memcpy(&dw, m_Image.data() + uOffset, sizeof dw);
  return dw;
}

void CScriptInfo::SetWordAt(size_t uOffset, uint32_t dwValue) {
  std::memcpy(m_Image.data() + uOffset, &dwValue, sizeof dwValue);
}

void CScriptInfo::Clear() {
  m_Image.clear();
  m_Image.shrink_to_fit();
  m_dwCode = m_dwExport = m_dwImport = 0;
}

bool CScriptInfo::Load(const char* pszPath) {
  Clear();
  if (pszPath == nullptr || *pszPath == '\0') {
    std::printf("CScriptInfo::Init()\tスクリプトファイルを指定してください\n");
    return false;
  }
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(pszPath, bytes)) {
    std::printf("CScriptInfo::Init()\t%s:スクリプトファイルが開けません\n", pszPath);
    return false;
  }
  return LoadBytes(pszPath, std::move(bytes));
}

bool CScriptInfo::LoadBytes(const char* pszPath, std::vector<uint8_t> image) {
  Clear();
  m_strPath = pszPath != nullptr ? pszPath : "";
  m_Image = std::move(image);
  if (!IsWellFormed()) {
    std::printf("CScriptInfo::Init()\t%s:スクリプトファイルではありません\n", m_strPath.c_str());
    Clear();
    return false;
  }
  m_dwCode = WordAt(kCodeAt);
  m_dwExport = WordAt(kExportAt);
  m_dwImport = WordAt(kImportAt);
  return true;
}

bool CScriptInfo::IsNameInside(uint32_t dwOffset) const {
  // The terminator must also lie inside the image, because NameAt hands the name out as a C
  // string.
  return dwOffset < m_Image.size() && std::memchr(m_Image.data() + dwOffset, 0, m_Image.size() - dwOffset) != nullptr;
}

// The magic, then every offset the tables and the loader use lies inside the
// file, so nothing later reads past the image because of the header.
bool CScriptInfo::IsWellFormed() const {
  const size_t uSize = m_Image.size();
  if (uSize < kHeaderSize || std::memcmp(m_Image.data(), "YSC", 4) != 0) return false;
  const uint32_t dwCode = WordAt(kCodeAt);
  const uint32_t dwExport = WordAt(kExportAt);
  const uint32_t dwImport = WordAt(kImportAt);
  // The exports end where the imports begin, and the imports run to the end of the file. With 100
  // bytes, exports at 60 and imports at 76, there are 16 / 8 = 2 exports and 24 / 8 = 3 imports.
  if (dwCode > uSize || dwExport > dwImport || dwImport > uSize || (dwImport - dwExport) % kEntrySize != 0 ||
      (uSize - dwImport) % kEntrySize != 0)
    return false;
  for (size_t at = dwExport; at < uSize; at += kEntrySize) {
    if (!IsNameInside(WordAt(at))) return false;
    // Widened to 64 bits so that an offset such as 0xFFFFFFFC plus 12 cannot wrap round to a small
    // number and pass.
    if (at >= dwImport && (uint64_t{WordAt(at + 4)} + kLinkedInsnSize > uSize)) return false;
  }
  return true;
}
