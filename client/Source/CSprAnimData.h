// One sprite-animation file held by a CSprAnimMap: loose (its buffer owned
// here) or a member of a packed archive (the archive kept referenced). It
// lives as long as its users: each Get of the cache adds a use, each holder
// releases one.
#pragma once

#include "CAnmdImage.h"
#include "Gam_CFileHandleHolder.h"

#include <cstdint>
#include <memory>
#include <string>

class CPkdKeepMap;
class CSprAnimMap;
namespace qvk {
class CNPkdFileMap;
class CNFileSys;
class CNFsQueue;
class CNPkdFileHandle;
}  // namespace qvk

class CSprAnimData {
 public:
  CSprAnimData(const CSprAnimData&) = delete;
  CSprAnimData& operator=(const CSprAnimData&) = delete;

  // One use less; the last one takes the entry out of its cache, gives up a
  // load still pending and deletes it. The uses left.
  uint32_t Release();
  uint32_t GetUseCount() const { return m_nUse; }
  // One use more, for a holder that keeps an entry it was handed.
  void AddUse() { ++m_nUse; }

  // Loading: no image and not failed.
  bool IsLoaded() const { return !m_Image.IsEmpty(); }
  bool IsFailed() const;
  bool IsLoading() const { return !IsLoaded() && !IsFailed(); }
  // The image; empty until loaded.
  const CAnmdImage& GetImage() const { return m_Image; }
  const char* GetFileName() const { return m_strFileName.c_str(); }
  const char* GetArchiveName() const { return m_strArchiveName.c_str(); }

 private:
  friend class CSprAnimMap;

  CSprAnimData(CSprAnimMap* pMap, const char* pszFileName, const char* pszArchiveName);
  ~CSprAnimData();

  void DetachFromMap() { m_pMap = nullptr; }
  // Starts the load of a loose file or of an archive member; false when the
  // request failed (the entry is then marked failed). A file refused on
  // arrival only marks the entry failed.
  bool LoadFile(qvk::CNFileSys* pFileSys, bool bNow);
  bool LoadFromArchive(qvk::CNPkdFileMap* pPkdMap, bool bNow, CPkdKeepMap* pKeep);
  // Completion of a loose file and of an archive.
  static void OnFileLoaded(qvk::CNFileSys* pFileSys, qvk::CNFsQueue* pQueue, uint32_t dwValue);
  static void OnArchiveLoaded(qvk::CNPkdFileHandle* pArchive, void* pValue);
  // Checks the bytes as an image and takes them; failed when refused.
  void TakeImage(uint8_t* pBytes, uint32_t nSize);

  uint32_t m_nUse = 0;
  std::string m_strFileName;
  CFileHandleHolder m_Request;
  std::string m_strArchiveName;
  qvk::CNPkdFileHandle* m_pArchive = nullptr;
  bool m_bFailed = false;
  CSprAnimMap* m_pMap;
  std::unique_ptr<uint8_t[]> m_pBuffer;
  CAnmdImage m_Image;
};
