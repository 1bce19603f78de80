// An image bank ("BNKD"): one file of many small images. Opening reads only
// the head and the table (or the whole file in whole-bank mode); each image
// is read and made a texture the first time it is asked for, and images not
// used for a while can be freed and made again. Banks in palette mode keep
// their pixels and make one texture per palette. Main thread only, but for
// the table read of a queued load, which runs on the file system's worker
// and touches only its request.
#pragma once

#include "CImageBankInfo.h"
#include "Gam_CFileHandleHolder.h"

#include <Sys_CNThreadCritSec.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qvk {
class CNDxGraphics;
class CNDxStdTexture;
class CNFileSys;
class CNFsQueue;
class CNThreadCritSec;
}  // namespace qvk

// Error codes of a bank.
enum : uint32_t {
  IMGBNK_ERR_NONE = 0,
  IMGBNK_ERR_START = 1,      // the load could not be started
  IMGBNK_ERR_HEAD = 2,       // not a bank head
  IMGBNK_ERR_NO_IMAGES = 3,  // the bank holds no images
  IMGBNK_ERR_READ = 4        // a queued table read failed
};

class CImageBankList {
 public:
  CImageBankList() = default;
  virtual ~CImageBankList();
  CImageBankList(const CImageBankList&) = delete;
  CImageBankList& operator=(const CImageBankList&) = delete;

  // Starts loading the bank (through the file system when there is one,
  // else read directly); false when the load could not start.
  bool Load(qvk::CNDxGraphics* pGraphics, qvk::CNFileSys* pFileSys, const char* pszName, bool bWholeBank,
            bool bPalette, bool bImmediate);
  // The table is in (and in whole-bank mode every image); see the images.
  bool IsReady() { return m_bReadyKnown || CheckReady(); }
  // The image's texture, started on first use; null while it loads, and for
  // failed images and banks in palette mode.
  qvk::CNDxStdTexture* GetTexture(int32_t nIndex, uint32_t dwFormatOverride, bool bImmediate);
  // The image's texture for a palette of 256 ARGB entries (null: its own);
  // an owner that keeps the palette passes the palette's key it keeps.
  qvk::CNDxStdTexture* GetPalettedTexture(int32_t nIndex, const uint32_t* pPalette, uint32_t dwFormat,
                                          CPaletteKey* pKey = nullptr);
  // -3 for no name, -2 while not ready, -1 for an unknown name, else the index.
  int32_t FindImage(const char* pszName);
  int32_t GetImageCount() const { return static_cast<int32_t>(m_Images.size()); }
  bool FreeImage(int32_t nIndex);
  bool FreeImageByName(const char* pszName);
  // Frees ready images unused for more than dwTicks (all for 0); the number
  // of device textures freed.
  int32_t PurgeUnused(uint32_t dwTicks);
  // The bank's own clock: one more, 0xFFFFFFFF wraps to 1.
  void AdvanceUseTick() { m_dwUseTick = m_dwUseTick == 0xFFFFFFFF ? 1 : m_dwUseTick + 1; }
  void Clear();

  const char* GetName() const { return m_strName.c_str(); }
  const char* GetFullPath() const { return m_strFullPath.c_str(); }
  // An image's state bits; 0 outside the records.
  uint32_t GetImageState(int32_t nIndex) const;

  bool m_bPalette = false;
  uint32_t m_dwError = IMGBNK_ERR_NONE;
  uint32_t m_dwUseTick = 0;

 private:
  struct t_NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  CImageBankInfo* Image(int32_t nIndex) const;
  bool CheckReady();
  bool StartFileSystemLoad();
  bool LoadDirect();
  // Reads the head and table of the bank into the records; false for a head
  // that is not a bank's (error code 2 or 3 when bSetError).
  bool FillRecords(uint8_t* pData, uint32_t nSize, bool bSetError);
  void PrepareAll(uint8_t* pData, uint32_t nSize);
  bool PrepareImage(int32_t nIndex, uint8_t* pBlock, uint32_t nSize, bool bCopy);
  void StartImageLoad(int32_t nIndex, uint32_t dwFormatOverride, bool bKeep, bool bImmediate);
  void ReadImageNow(CImageBankInfo& info);
  // Makes the texture of a block just taken, unless its source is kept.
  static void FinishImage(CImageBankInfo& info, const char* pszPath, bool bSleep);
  // Requests the images of a whole bank until one is not ready.
  bool CountPrepared();

  static int ReadTable(qvk::CNFileSys* pFileSys, qvk::CNThreadCritSec* pLock, qvk::CNFsQueue* pQueue,
                       uint32_t dwValue);
  static void OnTableLoaded(qvk::CNFileSys* pFileSys, qvk::CNFsQueue* pQueue, uint32_t dwValue);
  static void OnWholeLoaded(qvk::CNFileSys* pFileSys, qvk::CNFsQueue* pQueue, uint32_t dwValue);
  static void OnImageLoaded(qvk::CNFileSys* pFileSys, qvk::CNFsQueue* pQueue, uint32_t dwValue);

  qvk::CNDxGraphics* m_pGraphics = nullptr;
  std::string m_strName;
  std::string m_strFullPath;
  bool m_bWholeBank = false;
  bool m_bImmediate = false;
  qvk::CNFileSys* m_pFileSys = nullptr;
  CFileHandleHolder m_Held;
  bool m_bLoaded = false;
  uint32_t m_dwPrepared = 0;
  uint16_t m_nVersion = 0;
  std::vector<std::unique_ptr<CImageBankInfo>> m_Images;
  std::map<std::string, int32_t, t_NoCaseLess> m_NameMap;
  qvk::CNThreadCritSec m_Lock;
  bool m_bBusy = false;
  // IsReady answered true and nothing since can make it false (only a
  // reload or a purge can): the draws ask it for every image.
  bool m_bReadyKnown = false;
};
