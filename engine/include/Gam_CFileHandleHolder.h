// The game layer's holder of one file handle: it owns one count of the handle
// it holds and gives it back when it lets go or dies.
#pragma once

#include "Gam_CNFileHandle.h"

class CFileHandleHolder {
 public:
  CFileHandleHolder() = default;
  ~CFileHandleHolder();
  CFileHandleHolder(const CFileHandleHolder&) = delete;
  CFileHandleHolder& operator=(const CFileHandleHolder&) = delete;

  qvk::CNFileHandle* Get() const { return m_pHandle; }
  qvk::CNFileHandle* operator->() const { return m_pHandle; }
  bool IsNull() const { return m_pHandle == nullptr; }

 private:
  friend CFileHandleHolder& AssignFileHandle(CFileHandleHolder& holder, qvk::CNFileHandle* pHandle);
  friend void ReleaseFileHandle(CFileHandleHolder& holder);
  friend void CancelFileRequest(CFileHandleHolder& holder);

  qvk::CNFileHandle* m_pHandle = nullptr;
};

// Holds the handle (or nothing): a different handle than the one held
// releases the old one and takes one count of the new one.
CFileHandleHolder& AssignFileHandle(CFileHandleHolder& holder, qvk::CNFileHandle* pHandle);
// Releases the held handle, if any, and empties the holder.
void ReleaseFileHandle(CFileHandleHolder& holder);
// Gives up the held handle's request while it has not completed, then
// releases the handle.
void CancelFileRequest(CFileHandleHolder& holder);
