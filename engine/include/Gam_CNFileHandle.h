// A loaded file as the file system hands it out: a counted handle that owns
// the loaded bytes. Counts change on the main thread only; the worker reads
// the buffer address and count of the requests it was handed.
#pragma once

#include <win32.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace qvk {

class CNFileSys;
class CNFileHandleList;

// Status of a handle and of its request.
constexpr uint32_t FS_STATUS_WAIT = 1;          // created, request not finished
constexpr uint32_t FS_STATUS_LOADING = 2;       // the worker is loading it
constexpr uint32_t FS_STATUS_PROCESSWAIT = 3;   // loaded, waiting for the main thread
constexpr uint32_t FS_STATUS_COMPLETE = 4;      // loaded and its callback run
constexpr uint32_t FS_STATUS_CANCEL = 5;        // released before it finished; no data
constexpr uint32_t FS_STATUS_ERROR_READ = 7;    // could not be opened or read, or the loader failed
constexpr uint32_t FS_STATUS_ERROR_MEMORY = 8;  // no buffer after NFS_ALLOCTRY_MAX tries
constexpr uint32_t FS_STATUS_ERROR_SIZE = 9;    // the requested size was 0 or less

// Buffers are new[] arrays of BYTE: whoever takes one over with DetachBuffer
// frees it with delete[].
class CNFileHandle {
 public:
  CNFileHandle(CNFileSys* pFileSys, CNFileHandleList* pHandleList)
      : m_pFileSys(pFileSys), m_pHandleList(pHandleList) {}
  virtual ~CNFileHandle();
  CNFileHandle(const CNFileHandle&) = delete;
  CNFileHandle& operator=(const CNFileHandle&) = delete;

  // One reference less; the last one frees the buffer and deletes the
  // handle. The count left.
  virtual int Release() = 0;

  CNFileSys* GetFileSys() const { return m_pFileSys; }
  uint32_t GetFileID() const { return m_dwFileID; }
  // The full path of the file.
  const char* GetName() const { return m_strName.c_str(); }
  // The loaded bytes, or null.
  BYTE* GetAddress() const { return m_pAddress; }
  uint32_t GetFileOfs() const { return m_dwFileOfs; }
  uint32_t GetDataSize() const { return m_dwDataSize; }
  uint32_t GetFileSize() const { return m_dwFileSize; }
  uint32_t GetStatus() const { return m_dwStatus; }
  int GetRefCount() const { return m_iRefCnt; }
  // The status when it is an error (6 to 9), else 0.
  uint32_t GetErrorStatus() const;

  // One more reference (the holder's or the request's).
  void AddRef() { ++m_iRefCnt; }
  // The caller takes over the buffer; the handle forgets it. True.
  bool DetachBuffer();
  // Frees the buffer and forgets it.
  void ReleaseBuffer();

 protected:
  friend class CNFileSys;

  // Frees the buffer held and takes this one.
  void SetAddress(BYTE* pAddress);
  void SetResult(uint32_t dwStatus, uint32_t dwFileOfs, uint32_t dwDataSize, uint32_t dwFileSize);

  CNFileSys* m_pFileSys;
  CNFileHandleList* m_pHandleList;
  uint32_t m_dwFileID = 0;
  std::string m_strName;
  BYTE* m_pAddress = nullptr;
  uint32_t m_dwFileOfs = 0;
  uint32_t m_dwDataSize = 0;
  uint32_t m_dwFileSize = 0;
  uint32_t m_dwStatus = FS_STATUS_WAIT;
  std::atomic<int> m_iRefCnt{0};
};

}  // namespace qvk
