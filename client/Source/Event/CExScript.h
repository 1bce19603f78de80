// The script library: every compiled script below one folder, loaded once,
// with a table of the names they export so that a script's imports can be
// linked to the scripts that define them. A script's identifier in a link
// slot is its place in the load order plus 1 (0 is never a library script).
#pragma once

#include "CSearchFileBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CScriptInfo;

class CExScript : public CSearchFileBase {
 public:
  using ErrorList = std::vector<std::string>;

  CExScript();
  ~CExScript() override;

  // Loads every .ysb file of the folder tree (sub-folders beginning with "_"
  // skipped); false when any file failed, the others staying loaded.
  bool LoadAll(const char* pszFolder, ErrorList* pErrors);
  // Empties the error list, then links every loaded script in load order;
  // false when any name stayed unresolved.
  bool LinkAll(ErrorList* pErrors);
  // Writes {defining script's identifier, exported value} into the link slot
  // of every import; a missing name goes to the error list and its slot stays.
  bool LinkScript(CScriptInfo* pScript, ErrorList* pErrors) const;
  // Loads and registers one file; a file exporting a name that is taken is
  // refused whole.
  bool LoadScript(const char* pszPath, ErrorList* pErrors);

  void OnFile(const char* pszPath, void* pContext) override;

  // The library script of an identifier; none for 0 or an unknown one.
  CScriptInfo* GetScript(uint32_t dwId) const;
  size_t GetScriptCount() const { return m_Scripts.size(); }

 private:
  struct t_Export {
    CScriptInfo* pScript;
    uint32_t dwId;
    uint32_t dwValue;
  };

  std::vector<std::unique_ptr<CScriptInfo>> m_Scripts;
  std::map<std::string, t_Export> m_Names;
};
