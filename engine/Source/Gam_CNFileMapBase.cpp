/*
 * Shares loaded files by name through a map of records. Load returns an existing record or makes
 * one, and StartLoad hands the record to CNFileSys as the user value of the load, so that the
 * completion callback can find it. The map holds plain pointers and adds no reference: a record
 * removes itself on its last Release, and records still alive when the map goes are detached
 * first.
 */
#include "Gam_CNFileMapBase.h"

#include "Bas_GNStr.h"
#include "Gam_CNFileSys.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExNameCRC.h"
#include "Sys_NFileFunc.h"

#include <algorithm>

namespace qvk {

namespace {

// "CNFileSysが必要です" in code page 932.
#define NFM_NO_FILESYS_TEXT "CNFileSys\x82\xAA\x95\x4B\x97\x76\x82\xC5\x82\xB7"
// "ファイル %sをロードできませんでした。" in code page 932.
#define NFM_LOAD_FAILED_FORMAT                                                                          \
  "\x83\x74\x83\x40\x83\x43\x83\x8B %s\x82\xF0\x83\x8D\x81\x5B\x83\x68\x82\xC5\x82\xAB\x82\xDC\x82\xB9" \
  "\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42"

}  // namespace

CNFileMapBase::CNFileMapBase(const char* pszKeyFormat, const char* pszUniqueKeyFormat, int* pUniqueNo,
                             NFsCallback pCompletion)
    : m_pszKeyFormat(pszKeyFormat),
      m_pszUniqueKeyFormat(pszUniqueKeyFormat),
      m_pUniqueNo(pUniqueNo),
      m_pCompletion(pCompletion) {}

CNFileMapBase::~CNFileMapBase() {
  DetachRecords();
}

bool CNFileMapBase::Create(CNFileSys* pFileSys) {
  m_pFileSys = pFileSys;
  return true;
}

void CNFileMapBase::Destroy() {
  NASSERT(m_FileKeyMap.empty());
  DetachRecords();
}

void CNFileMapBase::DetachRecords() {
  // A record released later must not reach a map that is gone.
  for (auto& [key, pRecord] : m_FileKeyMap) pRecord->DetachFromMap();
  m_FileKeyMap.clear();
}

CNFileMapBase::t_Key CNFileMapBase::MakeKey(const char* pszName, bool bShared) {
  // An unshared key takes the next number from the counter, so that loading the same name twice
  // makes two keys.
  std::string strKey = bShared ? FormatStdString(m_pszKeyFormat, pszName)
                               : FormatStdString(m_pszUniqueKeyFormat, pszName, ++*m_pUniqueNo);
  const uint32_t dwHash = CalcCRCHashVal(strKey.c_str());
  return {dwHash, std::move(strKey)};
}

CNFileMapRecord* CNFileMapBase::Load(const char* pszName, bool bShared, const NFileMapCallback& callback,
                                     void* pValue, bool bImmediate) {
  if (IsStrEmpty(pszName)) return nullptr;
  t_Key key = MakeKey(pszName, bShared);
  if (bShared) {
    if (auto it = m_FileKeyMap.find(key); it != m_FileKeyMap.end()) {
      CNFileMapRecord* pRecord = it->second;
      // An earlier queued load may have failed since; this lets the record notice before the
      // callback is added.
      if (!pRecord->IsReady()) pRecord->CheckLoadError();
      pRecord->AddCallback(callback, pValue);
      pRecord->AddRef();
      return pRecord;
    }
  }
  CNFileMapRecord* pRecord = NewRecord(pszName);
  // Before StartLoad, because an immediate load can finish, and call the completion callback,
  // inside it.
  pRecord->AddCallback(callback, pValue);
  m_FileKeyMap.emplace(std::move(key), pRecord);
  if (StartLoad(pRecord, bImmediate) < 0) {
    pRecord->SetLoadFailed();
    NASSERT_REPORT_(1, FormatStdString(NFM_LOAD_FAILED_FORMAT, pszName).c_str(), nullptr);
    // Nobody holds the record yet, so this pair brings the count to 0 and lets Release remove it
    // from the map and delete it.
    pRecord->AddRef();
    pRecord->Release();
    return nullptr;
  }
  pRecord->AddRef();
  return pRecord;
}

int CNFileMapBase::StartLoad(CNFileMapRecord* pRecord, bool bImmediate) {
  if (!m_pFileSys) {
    NASSERT_FAIL(NFM_NO_FILESYS_TEXT);
    return NFS_ERR_ARGUMENT;
  }
  const char* pszName = pRecord->GetName();
  CNFileHandle* pHandle = nullptr;
  if (bImmediate) {
    const int nResult = m_pFileSys->LoadNow(&pHandle, pszName, 0, NFS_SIZE_WHOLE, pRecord, m_pCompletion, 0);
    // LoadNow adds a reference for the caller, even when the read failed.
    if (pHandle) pHandle->Release();
    return nResult;
  }
  const int nResult =
      m_pFileSys->RequestLoad(&pHandle, pszName, 0, NFS_SIZE_WHOLE, pRecord, m_pCompletion, 0);
  // RequestLoad adds none, so the record takes its own to keep the handle.
  AssignFileHandle(pRecord->m_Handle, pHandle);
  return nResult;
}

void CNFileMapBase::Remove(const CNFileMapRecord* pRecord) {
  const auto it = std::find_if(m_FileKeyMap.begin(), m_FileKeyMap.end(),
                               [pRecord](const auto& entry) { return entry.second == pRecord; });
  if (it != m_FileKeyMap.end()) m_FileKeyMap.erase(it);
}

}  // namespace qvk
