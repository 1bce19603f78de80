/*
 * Registers the exports of loaded scripts in one name table and patches script imports from it.
 * LoadAll collects paths through OnFile, then hands them to LoadScript one by one. Linking finds
 * only names registered so far, so loading comes first; LinkAll also clears the error list,
 * dropping load errors left in it.
 */
#include "CExScript.h"

#include "CScriptInfo.h"

#include <strings.h>

#include <cstring>

namespace {

void AddError(CExScript::ErrorList* pErrors, const char* pszName) {
  if (pErrors != nullptr) pErrors->emplace_back(pszName);
}

}  // namespace

CExScript::CExScript() : CSearchFileBase(true) {}

CExScript::~CExScript() = default;

void CExScript::OnFile(const char* pszPath, void* pContext) {
  const char* pszDot = std::strrchr(pszPath, '.');
  if (pszDot != nullptr && strcasecmp(pszDot, ".ysb") == 0 && pContext != nullptr)
    static_cast<std::vector<std::string>*>(pContext)->emplace_back(pszPath);
}

bool CExScript::LoadAll(const char* pszFolder, ErrorList* pErrors) {
  std::vector<std::string> paths;
  Search(pszFolder, &paths);
  bool bAll = true;
  // The call stands left of && so that one failure does not stop the remaining files from loading.
  for (const std::string& path : paths) bAll = LoadScript(path.c_str(), pErrors) && bAll;
  return bAll;
}

bool CExScript::LoadScript(const char* pszPath, ErrorList* pErrors) {
  auto pScript = std::make_unique<CScriptInfo>();
  if (!pScript->Load(pszPath)) return false;
  // A refused file is not stored, so the next one gets the same number.
  const uint32_t dwId = static_cast<uint32_t>(m_Scripts.size() + 1);
  std::vector<std::string> added;
  bool bFailed = false;
  for (size_t i = 0; i < pScript->GetExportCount(); ++i) {
    const char* pszName = pScript->GetExportName(i);
    if (!m_Names.emplace(pszName, t_Export{pScript.get(), dwId, pScript->GetExportValue(i)}).second) {
      AddError(pErrors, pszName);
      bFailed = true;
      continue;
    }
    added.emplace_back(pszName);
  }
  if (bFailed) {
    // The entries hold a pointer to pScript, which is destroyed on return; names owned by earlier
    // scripts stay.
    for (const std::string& name : added) m_Names.erase(name);
    return false;
  }
  m_Scripts.push_back(std::move(pScript));
  return true;
}

bool CExScript::LinkAll(ErrorList* pErrors) {
  if (pErrors != nullptr) pErrors->clear();
  bool bAll = true;
  for (const auto& pScript : m_Scripts) bAll = LinkScript(pScript.get(), pErrors) && bAll;
  return bAll;
}

bool CExScript::LinkScript(CScriptInfo* pScript, ErrorList* pErrors) const {
  if (pScript == nullptr) return false;
  bool bAll = true;
  for (size_t i = 0; i < pScript->GetImportCount(); ++i) {
    const auto found = m_Names.find(pScript->GetImportName(i));
    if (found == m_Names.end()) {
      AddError(pErrors, pScript->GetImportName(i));
      bAll = false;
      continue;
    }
    // The instruction word is skipped: for an import at 100, the identifier goes to 104 and the
    // value to 108.
    const size_t uSlot = size_t{pScript->GetImportInsn(i)} + 4;
    pScript->SetWordAt(uSlot, found->second.dwId);
    pScript->SetWordAt(uSlot + 4, found->second.dwValue);
  }
  return bAll;
}

CScriptInfo* CExScript::GetScript(uint32_t dwId) const {
  return dwId != 0 && dwId <= m_Scripts.size() ? m_Scripts[dwId - 1].get() : nullptr;
}
