// One loaded compiled script (.ysb): the file's bytes as an image that the
// script machine executes in place and the linker patches, with the code
// base and the export and import tables located in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CScriptInfo {
 public:
  static constexpr size_t kHeaderSize = 32;
  static constexpr size_t kEntrySize = 8;
  // An import's instruction word and its two-word link slot.
  static constexpr size_t kLinkedInsnSize = 12;

  CScriptInfo() = default;
  virtual ~CScriptInfo() = default;
  CScriptInfo(const CScriptInfo&) = delete;
  CScriptInfo& operator=(const CScriptInfo&) = delete;

  // Reads the whole file; false (with a line on the standard output) when no
  // path is given, the file does not open or is not a well-formed script.
  bool Load(const char* pszPath);
  // The same checks on bytes already read; the path names them in messages.
  bool LoadBytes(const char* pszPath, std::vector<uint8_t> image);

  const std::string& GetPath() const { return m_strPath; }
  uint32_t GetSize() const { return static_cast<uint32_t>(m_Image.size()); }
  uint8_t* GetImage() { return m_Image.data(); }
  const uint8_t* GetImage() const { return m_Image.data(); }
  uint32_t GetCodeOffset() const { return m_dwCode; }

  size_t GetExportCount() const { return (m_dwImport - m_dwExport) / kEntrySize; }
  const char* GetExportName(size_t i) const { return NameAt(m_dwExport + i * kEntrySize); }
  uint32_t GetExportValue(size_t i) const { return WordAt(m_dwExport + i * kEntrySize + 4); }
  size_t GetImportCount() const { return (m_Image.size() - m_dwImport) / kEntrySize; }
  const char* GetImportName(size_t i) const { return NameAt(m_dwImport + i * kEntrySize); }
  uint32_t GetImportInsn(size_t i) const { return WordAt(m_dwImport + i * kEntrySize + 4); }

  // The 32-bit word at a byte offset; the caller keeps it inside the image.
  uint32_t WordAt(size_t uOffset) const;
  void SetWordAt(size_t uOffset, uint32_t dwValue);

 private:
  void Clear();
  bool IsWellFormed() const;
  bool IsNameInside(uint32_t dwOffset) const;
  const char* NameAt(size_t uEntry) const {
    return reinterpret_cast<const char*>(m_Image.data()) + WordAt(uEntry);
  }

  std::string m_strPath;
  std::vector<uint8_t> m_Image;
  uint32_t m_dwCode = 0;
  uint32_t m_dwExport = 0;
  uint32_t m_dwImport = 0;
};
