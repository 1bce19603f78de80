// What the shared-file map and the archive map hand out: one counted record
// per load, owning the loaded bytes once its load completes, with the
// callbacks of the users waiting for it. Main thread only.
#pragma once

#include "Gam_CFileHandleHolder.h"

#include <win32.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvk {

class CNFileHandle;
class CNFileMapBase;
class CNFileMapRecord;

// A user's completion callback, called with the record and the user's value.
using NFileMapCallback = std::function<void(CNFileMapRecord* pRecord, void* pValue)>;

class CNFileMapRecord {
 public:
  CNFileMapRecord(const CNFileMapRecord&) = delete;
  CNFileMapRecord& operator=(const CNFileMapRecord&) = delete;

  // One reference less; the last one takes the record out of its map and
  // deletes it. The count left.
  int Release();
  // One reference more, for a holder that keeps a record it was handed.
  void AddRef() { ++m_nRefCount; }
  int GetRefCount() const { return m_nRefCount; }
  // The file name as requested.
  const char* GetName() const { return m_strName.c_str(); }
  // The loaded bytes (null until the load completes) and their count.
  const BYTE* GetData() const { return m_pData.get(); }
  uint32_t GetSize() const { return m_dwSize; }
  // Not failed, and the bytes are there.
  bool IsReady() const { return !IsFailed() && m_pData; }
  virtual bool IsFailed() const = 0;

 protected:
  CNFileMapRecord(CNFileMapBase* pMap, const char* pszName);
  virtual ~CNFileMapRecord();

  // Marks the record failed because its file could not be loaded.
  virtual void SetLoadFailed() = 0;
  // Takes over the handle's bytes; false when the callbacks must not run.
  virtual bool TakeLoad(CNFileHandle* pHandle);
  // The file system's completion, once the map has found the record.
  void OnLoaded(CNFileHandle* pHandle);
  // Forgets every callback given this value (a user that goes away first).
  void RemoveCallback(void* pValue);
  BYTE* GetMutableData() { return m_pData.get(); }

 private:
  friend class CNFileMapBase;

  struct t_Callback {
    NFileMapCallback fn;
    void* pValue;
  };

  // Adds the callback when there is one and runs the list when ready.
  void AddCallback(const NFileMapCallback& fn, void* pValue);
  void RunCallbacks();
  // A load that failed after its request shows only in its handle.
  void CheckLoadError();
  void DetachFromMap() { m_pMap = nullptr; }

  int m_nRefCount = 0;
  std::string m_strName;
  CFileHandleHolder m_Handle;
  CNFileMapBase* m_pMap;
  std::unique_ptr<BYTE[]> m_pData;
  uint32_t m_dwSize = 0;
  std::vector<t_Callback> m_Callbacks;
};

}  // namespace qvk
