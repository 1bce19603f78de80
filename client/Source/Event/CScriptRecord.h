// One cached event script: the name it was started with, its full path, the
// file's last-write time when loaded, the loaded script and the number of
// running events that use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CScriptInfo;

class CScriptRecord {
 public:
  CScriptRecord(std::string strName, std::string strPath);
  ~CScriptRecord();
  CScriptRecord(const CScriptRecord&) = delete;
  CScriptRecord& operator=(const CScriptRecord&) = delete;

  // The loaded script, loaded again when the file is newer and no running
  // event uses it; none when it cannot be loaded.
  CScriptInfo* GetScript();
  // The loaded script's size in bytes (0 without one).
  uint32_t GetSize() const;

  const std::string& GetName() const { return m_strName; }
  uint32_t m_dwUseCount = 0;

 private:
  bool ReadFileTime(uint64_t& qwTime) const;

  std::string m_strName;
  std::string m_strPath;
  uint64_t m_qwFileTime = 0;
  std::unique_ptr<CScriptInfo> m_pScript;
};
