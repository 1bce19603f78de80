// Typed access to one INI file through the platform's profile functions.
// Results: 0 success, -1 the write failed, -2 a required argument is null.
// A missing file, section or key is no failure: the getters deliver the default.
#pragma once

#include <win32.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvk {

class CIniFile {
 public:
  // Keeps at most 259 characters of the path; null leaves it empty.
  explicit CIniFile(const char* pszIniFile = nullptr);

  // Replaces the path; null is refused and keeps it.
  void SetPath(const char* pszIniFile);
  const char* GetPath() const { return m_szIniFile; }

  int GetInt(const char* pszSection, const char* pszKey, int* pValue, int nDefault) const;
  // The same for an unsigned 32-bit value (colours, sets of flags).
  int GetInt2(const char* pszSection, const char* pszKey, uint32_t* pValue, uint32_t uDefault) const;
  // Reads at most 1,023 characters and keeps at most cchStringMax-1 of them.
  int GetString(const char* pszSection, const char* pszKey, char* pszString, uint32_t cchStringMax,
                const char* pszDefault) const;
  int WriteString(const char* pszSection, const char* pszKey, const char* pszValue) const;
  int DeleteKey(const char* pszSection, const char* pszKey) const;
  // Written as "%d".
  int WriteInt(const char* pszSection, const char* pszKey, int nValue) const;
  // Written as "0x%08X".
  int WriteHex(const char* pszSection, const char* pszKey, uint32_t uValue) const;

  // From here the writes and deletions are only collected; CommitBatch writes
  // them, each section touched in one write, and ends the batch. A save of
  // many keys then rewrites the file once instead of once per key.
  void BeginBatch();
  // 0, or -1 when a section's write failed.
  int CommitBatch();

 private:
  struct t_Pending {
    std::string strSection;
    std::string strKey;
    std::optional<std::string> value;  // none: delete the key
  };

  // Applies the pending edits of one section to the file's lines of it.
  static void ApplyEdits(std::vector<std::string>& lines, const std::vector<const t_Pending*>& edits);

  // Writes a value, or removes the key for a null value.
  int Write(const char* pszSection, const char* pszKey, const char* pszValue) const;

  char m_szIniFile[MAX_PATH] = {};
  bool m_bBatch = false;
  mutable std::vector<t_Pending> m_Pending;
};

}  // namespace qvk
