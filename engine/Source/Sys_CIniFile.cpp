/*
 * Reads and writes ini values through the Windows private profile functions. Writes end up in
 * Write, which goes to the file at once or, between BeginBatch and CommitBatch, queues the edit.
 * CommitBatch then merges the queue section by section into the lines the file holds and writes
 * back the sections that changed. The getters ask the file and do not look at the queue, so a
 * queued edit stays invisible to them until it is committed.
 */
#include "Sys_CIniFile.h"

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"

#include <algorithm>
#include <cstring>

namespace qvk {

namespace {
constexpr uint32_t READ_BUFFER = 1024;
constexpr int OK = 0;
constexpr int WRITE_FAILED = -1;
constexpr int MISSING_ARG = -2;

constexpr DWORD SECTION_BUFFER_MAX = 1u << 20;

// The key of a "key=value" line, blanks trimmed; empty for other lines.
std::string KeyOf(const std::string& line) {
  const size_t equals = line.find('=');
  if (equals == std::string::npos || line[0] == ';') return {};
  std::string key = line.substr(0, equals);
  // For a key made up of blanks, find_last_not_of gives npos, and npos + 1 is 0, so the whole key
  // is erased.
  key.erase(key.find_last_not_of(" \t") + 1);
  return key;
}

// The section's lines as the file holds them; nothing when it cannot be read whole.
std::optional<std::vector<std::string>> ReadSection(const char* pszSection, const char* pszIniFile) {
  for (DWORD size = 4096; size <= SECTION_BUFFER_MAX; size *= 2) {
    std::vector<char> buffer(size);
    const DWORD length = GetPrivateProfileSectionA(pszSection, buffer.data(), size, pszIniFile);
    // Windows reports a section that did not fit as size - 2, which is 4094 for the first buffer.
    // Sizes double up to SECTION_BUFFER_MAX; past that the result is nullopt, since writing back a
    // shortened list would lose the remaining lines.
    if (length == size - 2 && size > 2) continue;  // cut: try a larger buffer
    std::vector<std::string> lines;
    // The strings lie end to end, each with its own NUL, and an empty string closes the list.
    for (const char* p = buffer.data(); *p != '\0'; p += std::strlen(p) + 1) lines.emplace_back(p);
    return lines;
  }
  return std::nullopt;
}

bool CheckNames(const char* pszSection, const char* pszKey) {
  NASSERT(pszSection != 0);
  NASSERT(pszKey != 0);
  return pszSection && pszKey;
}
}  // namespace

CIniFile::CIniFile(const char* pszIniFile) {
  if (pszIniFile) NStrCopy(m_szIniFile, pszIniFile, sizeof m_szIniFile);
}

void CIniFile::SetPath(const char* pszIniFile) {
  NASSERT(pszIniFile != 0);
  if (pszIniFile) NStrCopy(m_szIniFile, pszIniFile, sizeof m_szIniFile);
}

int CIniFile::GetInt(const char* pszSection, const char* pszKey, int* pValue, int nDefault) const {
  // The names are checked before the early return so that the assert on pValue is reached as well.
  const bool namesOk = CheckNames(pszSection, pszKey);
  NASSERT(pValue != 0);
  if (!namesOk || !pValue) return MISSING_ARG;
  *pValue = static_cast<int>(GetPrivateProfileIntA(pszSection, pszKey, nDefault, m_szIniFile));
  return OK;
}

// The default travels through a signed INT and comes back with its bits unchanged: 0xFFFFFFFF is
// passed as -1 and returned as 0xFFFFFFFF.
int CIniFile::GetInt2(const char* pszSection, const char* pszKey, uint32_t* pValue, uint32_t uDefault) const {
  const bool namesOk = CheckNames(pszSection, pszKey);
  NASSERT(pValue != 0);
  if (!namesOk || !pValue) return MISSING_ARG;
  *pValue = GetPrivateProfileIntA(pszSection, pszKey, static_cast<INT>(uDefault), m_szIniFile);
  return OK;
}

int CIniFile::GetString(const char* pszSection, const char* pszKey, char* pszString, uint32_t cchStringMax,
                        const char* pszDefault) const {
  char szTmp[READ_BUFFER];
  const bool namesOk = CheckNames(pszSection, pszKey);
  NASSERT(pszString != 0);
  NASSERT(cchStringMax < sizeof szTmp);
  if (!namesOk || !pszString || cchStringMax == 0) return MISSING_ARG;
  GetPrivateProfileStringA(pszSection, pszKey, pszDefault, szTmp, sizeof szTmp, m_szIniFile);
  NStrCopy(pszString, szTmp, cchStringMax);
  return OK;
}

// A null pszValue deletes the key, which the queue records as nullopt. The queue holds copies of
// the strings, because WriteInt and WriteHex pass a local buffer that is gone by the time of the
// commit. In a batch, OK means queued; a write failure shows up in CommitBatch.
int CIniFile::Write(const char* pszSection, const char* pszKey, const char* pszValue) const {
  if (m_bBatch) {
    m_Pending.push_back({pszSection, pszKey, pszValue ? std::optional<std::string>(pszValue) : std::nullopt});
    return OK;
  }
  return WritePrivateProfileStringA(pszSection, pszKey, pszValue, m_szIniFile) ? OK : WRITE_FAILED;
}

int CIniFile::WriteString(const char* pszSection, const char* pszKey, const char* pszValue) const {
  if (!CheckNames(pszSection, pszKey) || !pszValue) return MISSING_ARG;
  return Write(pszSection, pszKey, pszValue);
}

int CIniFile::DeleteKey(const char* pszSection, const char* pszKey) const {
  if (!CheckNames(pszSection, pszKey)) return MISSING_ARG;
  return Write(pszSection, pszKey, nullptr);
}

int CIniFile::WriteInt(const char* pszSection, const char* pszKey, int nValue) const {
  char szValue[16];
  NSPrintf(szValue, sizeof szValue, "%d", nValue);
  return WriteString(pszSection, pszKey, szValue);
}

int CIniFile::WriteHex(const char* pszSection, const char* pszKey, uint32_t uValue) const {
  char szValue[16];
  NSPrintf(szValue, sizeof szValue, "0x%08X", uValue);
  return WriteString(pszSection, pszKey, szValue);
}

// Edits left from a batch that was not committed are dropped.
void CIniFile::BeginBatch() {
  m_Pending.clear();
  m_bBatch = true;
}

// Applies the edits in the order they were made, so a later one sees the result of an earlier one:
// setting A=1 and then deleting A leaves no line for A. Keys match without regard to case, the
// first matching line is the one changed, and it takes the spelling of the edit.
void CIniFile::ApplyEdits(std::vector<std::string>& lines, const std::vector<const t_Pending*>& edits) {
  for (const t_Pending* edit : edits) {
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return _mbsicmp(KeyOf(line).c_str(), edit->strKey.c_str()) == 0;
    });
    const std::string text = edit->strKey + "=" + edit->value.value_or("");
    if (!edit->value) {
      if (found != lines.end()) lines.erase(found);
    } else if (found != lines.end()) {
      *found = text;
    } else {
      lines.push_back(text);
    }
  }
}

int CIniFile::CommitBatch() {
  // Batch mode ends and the queue is emptied before any file access, so the object is back to
  // direct writes even when a section fails.
  m_bBatch = false;
  std::vector<t_Pending> pending;
  pending.swap(m_Pending);
  int result = OK;
  std::vector<std::string> sections;
  for (const t_Pending& edit : pending) {
    const bool seen = std::any_of(sections.begin(), sections.end(), [&](const std::string& name) {
      return _mbsicmp(name.c_str(), edit.strSection.c_str()) == 0;
    });
    if (!seen) sections.push_back(edit.strSection);
  }
  for (const std::string& section : sections) {
    std::vector<const t_Pending*> edits;
    for (const t_Pending& edit : pending) {
      // The pointers refer to elements of pending, which must not grow or shrink while they are in
      // use.
      if (_mbsicmp(edit.strSection.c_str(), section.c_str()) == 0) edits.push_back(&edit);
    }
    std::optional<std::vector<std::string>> lines = ReadSection(section.c_str(), m_szIniFile);
    // A section that cannot be read whole is left untouched; the others are still written and the
    // failure is returned at the end.
    if (!lines) {
      result = WRITE_FAILED;
      continue;
    }
    const std::vector<std::string> before = *lines;
    ApplyEdits(*lines, edits);
    if (*lines == before) continue;  // the file holds it already
    std::string text;
    // The call below replaces the entire section, so unchanged lines must be in the text too.
    // Lines a=1 and b=2 become "a=1\0b=2\0\0".
    for (const std::string& line : *lines) text.append(line).push_back('\0');
    text.push_back('\0');
    if (!WritePrivateProfileSectionA(section.c_str(), text.c_str(), m_szIniFile)) result = WRITE_FAILED;
  }
  return result;
}

}  // namespace qvk
