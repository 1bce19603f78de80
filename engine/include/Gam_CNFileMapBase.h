// What the shared-file map and the archive map have in common: records kept
// once per name under the key {CalcCRCHashVal(key), key}, loads started
// through the file system (queued or at once), and records dropped at their
// last release. Main thread only.
#pragma once

#include "Gam_CNFileMapRecord.h"
#include "Gam_CNFsQueue.h"
#include "Sys_CustomAssert.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace qvk {

class CNFileSys;

class CNFileMapBase {
 public:
  virtual ~CNFileMapBase();
  CNFileMapBase(const CNFileMapBase&) = delete;
  CNFileMapBase& operator=(const CNFileMapBase&) = delete;

  // Stores the file system; true.
  bool Create(CNFileSys* pFileSys);
  // Every record must have been released; the map is emptied (records still
  // alive forget it).
  void Destroy();
  // Records in the map.
  size_t GetRecordNum() const { return m_FileKeyMap.size(); }

 protected:
  // pszKeyFormat takes the name ("...:%s"), pszUniqueKeyFormat the name and
  // a running number ("...:%s-%d") counted in *pUniqueNo; pCompletion is the
  // file system callback, which finds the record in the request's user value.
  CNFileMapBase(const char* pszKeyFormat, const char* pszUniqueKeyFormat, int* pUniqueNo,
                NFsCallback pCompletion);

  // The record of the name with one reference for the caller, or null when
  // its load could not be requested. Shared loads reuse a record of the same
  // name; immediate loads complete on the calling thread.
  CNFileMapRecord* Load(const char* pszName, bool bShared, const NFileMapCallback& callback, void* pValue,
                        bool bImmediate);
  virtual CNFileMapRecord* NewRecord(const char* pszName) = 0;
  // Load for a map's own record type and callback type, into *ppOut.
  template <class TRecord>
  void LoadInto(TRecord** ppOut, const char* pszName, bool bShared, void (*pCallback)(TRecord*, void*),
                void* pValue, bool bImmediate) {
    NASSERT(ppOut != 0);
    if (!ppOut) return;
    NFileMapCallback callback;
    if (pCallback) {
      callback = [pCallback](CNFileMapRecord* pRecord, void* pUser) {
        pCallback(static_cast<TRecord*>(pRecord), pUser);
      };
    }
    *ppOut = static_cast<TRecord*>(Load(pszName, bShared, callback, pValue, bImmediate));
  }
  // The record a completed request was made for.
  static CNFileMapRecord* GetRequestRecord(const CNFsQueue* pQueue) {
    return static_cast<CNFileMapRecord*>(pQueue->GetUserValue());
  }

 private:
  friend class CNFileMapRecord;
  using t_Key = std::pair<uint32_t, std::string>;

  // Raises the running number for a unique key.
  t_Key MakeKey(const char* pszName, bool bShared);
  // The file system's result of the request.
  int StartLoad(CNFileMapRecord* pRecord, bool bImmediate);
  void Remove(const CNFileMapRecord* pRecord);
  void DetachRecords();

  const char* m_pszKeyFormat;
  const char* m_pszUniqueKeyFormat;
  int* m_pUniqueNo;
  NFsCallback m_pCompletion;
  CNFileSys* m_pFileSys = nullptr;
  std::map<t_Key, CNFileMapRecord*> m_FileKeyMap;
};

}  // namespace qvk
