/*
 * Caches one script and loads it from disk on demand, replacing it when the file's last-write time
 * has moved on. A pointer from GetScript lasts until a later call replaces the script.
 */
#include "CScriptRecord.h"

#include "CScriptInfo.h"

#include <Sys_NFileFunc.h>

CScriptRecord::CScriptRecord(std::string strName, std::string strPath)
    : m_strName(std::move(strName)), m_strPath(std::move(strPath)) {}

CScriptRecord::~CScriptRecord() = default;

bool CScriptRecord::ReadFileTime(uint64_t& qwTime) const {
  FILETIME ft{};
  if (!qvk::NGetFileTime(m_strPath.c_str(), nullptr, nullptr, &ft)) return false;
  qwTime = (uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
  return true;
}

CScriptInfo* CScriptRecord::GetScript() {
  uint64_t qwTime = 0;
  if (m_pScript != nullptr) {
    // A script in use is kept even when the file is newer, because the reload below frees the old
    // image.
    if (!ReadFileTime(qwTime) || m_qwFileTime >= qwTime || m_dwUseCount != 0) return m_pScript.get();
  }
  m_pScript = std::make_unique<CScriptInfo>();
  if (!m_pScript->Load(m_strPath.c_str()) || !ReadFileTime(qwTime)) {
    m_pScript.reset();
    return nullptr;
  }
  m_qwFileTime = qwTime;
  return m_pScript.get();
}

uint32_t CScriptRecord::GetSize() const {
  return m_pScript != nullptr ? m_pScript->GetSize() : 0;
}
