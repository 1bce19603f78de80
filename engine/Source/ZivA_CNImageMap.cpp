/*
 * Loads images through the file system and shares them by a key made from file name and palette.
 * GetImageEx looks the key up or enters a new image, then Load issues the request; OnLoaded
 * receives the data and CreateTexture decodes it into a texture. The map holds raw pointers and
 * owns no reference: callers own the images, and the last CNImage::Release calls back into Erase.
 * The map therefore has to outlive its images.
 */
#include "ZivA_CNImageMap.h"

#include "Bas_GNStr.h"
#include "DX9_CNDxDeviceObjSetContainer.h"
#include "DX9_CNDxGraphics.h"
#include "DX9_fnNCreateTextureTGA.h"
#include "DX9_fnNCreateTextureTIM.h"
#include "Gam_CNFileSys.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExNameCRC.h"

#include <cstring>
#include <new>

namespace qvk {
namespace {

constexpr uint32_t kTimMode = 2;
constexpr uint32_t kTgaMode = 3;
uint32_t g_nUnsharedCount = 0;

// Only the name and the palette's CRC enter the key, plus a running number for unshared images
// that keeps each of them apart. A first unshared request for a.tga without a palette gives
// imgmap:a.tga-1, a shared one imgmap:a.tga. A palette must have 256 entries, as 1024 bytes are
// read.
std::string KeyText(const char* pszFileName, const DWORD* pPalette, bool bShared) {
  if (pPalette == nullptr) {
    return bShared ? FormatStdString("imgmap:%s", pszFileName)
                   : FormatStdString("imgmap:%s-%d", pszFileName, int(++g_nUnsharedCount));
  }
  const uint32_t crc = CalcCRCDataVal(pPalette, 256 * sizeof(DWORD));
  return bShared ? FormatStdString("imgmap:%s.%x", pszFileName, crc)
                 : FormatStdString("imgmap:%s.%x-%d", pszFileName, crc, int(++g_nUnsharedCount));
}

// The extension of the file part of a path: the text from its last point.
const char* Extension(const char* pszPath) {
  const char* file = pszPath;
  for (const char* p = pszPath; *p != '\0'; ++p) {
    // Restarting after each separator keeps a point in a folder name from counting: data.v2/icon
    // has no extension, while a.b.tga gives .tga.
    if (*p == '\\' || *p == '/') file = p + 1;
  }
  const char* dot = std::strrchr(file, '.');
  return dot != nullptr ? dot : "";
}

}  // namespace

bool CNImageMap::Init(CNDxGraphics* pGraphics, CNFileSys* pFileSys) {
  NASSERT(pGraphics != 0);
  m_pGraphics = pGraphics;
  m_pFileSys = pFileSys;
  return true;
}

void CNImageMap::Term() {
  // Images should all be released by now; clearing drops the pointers but frees no image.
  NASSERT(m_ImageKeyMap.empty());
  m_ImageKeyMap.clear();
}

// Takes no reference; GetImageEx adds one for its caller.
CNImage* CNImageMap::Find(uint32_t number, const std::string& keyText) const {
  const auto it = m_ImageKeyMap.find({number, keyText});
  return it != m_ImageKeyMap.end() ? it->second : nullptr;
}

void CNImageMap::Erase(CNImage* pImage) {
  // Searches by address because CNImage::Release passes only itself; an image that isn't in the
  // map changes nothing.
  for (auto it = m_ImageKeyMap.begin(); it != m_ImageKeyMap.end(); ++it) {
    if (it->second == pImage) {
      m_ImageKeyMap.erase(it);
      return;
    }
  }
}

CNImage* CNImageMap::GetImageEx(const char* pszFileName, const DWORD* pPalette, uint32_t flags,
                                CreateTextureCallback fnDecoder, uint32_t mode, const t_NDxTexParam* pParam,
                                bool bLoadNow, bool bShared) {
  if (pszFileName == nullptr || pszFileName[0] == '\0') return nullptr;
  const std::string keyText = KeyText(pszFileName, pPalette, bShared);
  const uint32_t number = CalcCRCHashVal(keyText.c_str());
  if (bShared) {
    if (CNImage* pFound = Find(number, keyText)) {
      // A queued load may have failed since the last request, and this is where that is noticed.
      // The image is returned even then and is not loaded again, so callers have to check its
      // state and texture. Flags, decoder and parameters of this call are ignored in favour of
      // those of the first request.
      if (pFound->m_dwState != IMAGE_STATE_OK || pFound->m_pTexture == nullptr) pFound->UpdateLoad();
      ++pFound->m_nRefCount;
      return pFound;
    }
  }
  auto* pImage = new CNImage;
  pImage->m_strFileName = pszFileName;
  if (pParam != nullptr) {
    pImage->m_Param = *pParam;
  } else {
    pImage->m_Param.InitManaged();
  }
  if (pPalette != nullptr) pImage->m_Palette.SetPalette(pPalette);
  pImage->m_dwFlags = flags;
  pImage->m_fnDecoder = fnDecoder;
  pImage->m_dwDecoderMode = mode;
  pImage->m_pOwner = this;
  // Entered before loading, with the owner already set, because OnLoaded reaches the map through
  // m_pOwner.
  m_ImageKeyMap.emplace(ImageKey{number, keyText}, pImage);
  if (Load(pImage, bLoadNow)) {
    ++pImage->m_nRefCount;
    return pImage;
  }
  NASSERT_REPORT_(1, FormatStdString("ファイル %sをロードできませんでした。", pszFileName).c_str(), nullptr);
  // One artificial reference lets Release do the whole cleanup: the count falls to 0, the map
  // entry goes and the image is deleted.
  pImage->m_nRefCount = 1;
  pImage->Release();
  return nullptr;
}

// True means that the file system accepted the request, not that a texture exists. A later failure
// to create the texture shows only in the image's state.
bool CNImageMap::Load(CNImage* pImage, bool bLoadNow) {
  if (m_pFileSys == nullptr) {
    NASSERT_REPORT_(
        1,
        FormatStdString("CNImageMap::Load %s 直接ロードは未実装です", pImage->m_strFileName.c_str()).c_str(),
        nullptr);
    return false;
  }
  CNFileHandle* pHandle = nullptr;
  const char* pszName = pImage->m_strFileName.c_str();
  // The graphics object is the owner's: the callback value is 32 bits wide.
  const int result = bLoadNow
                         ? m_pFileSys->LoadNow(&pHandle, pszName, 0, NFS_SIZE_WHOLE, pImage, OnLoaded, 0)
                         : m_pFileSys->RequestLoad(&pHandle, pszName, 0, NFS_SIZE_WHOLE, pImage, OnLoaded, 0);
  if (result < 0) {
    pImage->m_dwState = IMAGE_STATE_LOAD_FAILED;
    return false;
  }
  if (bLoadNow) {
    if (pHandle != nullptr) pHandle->Release();
  } else if (pHandle != nullptr) {
    // The image holds its own reference to the handle, so that UpdateLoad can poll its error
    // status and the destructor can give the request back.
    pHandle->AddRef();
    pImage->m_pLoadHandle = pHandle;
  }
  return true;
}

void CNImageMap::OnLoaded(CNFileSys*, CNFsQueue* pQueue, uint32_t) {
  auto* pImageHandle = static_cast<CNImage*>(pQueue->GetUserValue());
  CNFileHandle* pHandle = pQueue->GetHandle();
  NASSERT(pImageHandle != 0);
  NASSERT(pHandle != 0);
  if (pImageHandle == nullptr || pHandle == nullptr) return;
  NASSERT(pHandle->GetAddress() != 0);
  // A cancelled or empty load makes no texture and leaves the image's handle in place; UpdateLoad
  // or the destructor drops it later.
  if (pHandle->GetStatus() == FS_STATUS_CANCEL || pHandle->GetAddress() == nullptr) return;
  CNImageMap* pMap = pImageHandle->m_pOwner;
  NASSERT(pMap->m_pGraphics != 0);
  if (pMap->m_pGraphics != nullptr)
    pMap->CreateTexture(pImageHandle, pHandle, pQueue->GetName(), pQueue->GetFileOfs());
  pImageHandle->ReleaseLoadHandle();
}

void CNImageMap::CreateTexture(CNImage* pImage, CNFileHandle* pHandle, const char* pszFullPath,
                               uint32_t fileOfs) {
  CreateTextureCallback fnDecoder = pImage->m_fnDecoder;
  uint32_t mode = pImage->m_dwDecoderMode;
  const char* ext = Extension(pszFullPath);
  // A decoder given by the caller wins. Otherwise .tim files use the built-in decoder, .tga files
  // do so only with IMAGE_FLAG_ENGINE_TGA, and the rest go to the in-memory file loader below.
  // Case is ignored, so .TGA matches as well.
  if (fnDecoder == nullptr && _stricmp(ext, ".tim") == 0) {
    fnDecoder = fnNCreateTextureTIM;
    mode = kTimMode;
  } else if (fnDecoder == nullptr && _stricmp(ext, ".tga") == 0 &&
             (pImage->m_dwFlags & IMAGE_FLAG_ENGINE_TGA)) {
    fnDecoder = fnNCreateTextureTGA;
    mode = kTgaMode;
  }
  auto* pTexture = new (std::nothrow) CNDxStdTexture(m_pGraphics);
  if (pTexture == nullptr) {
    NASSERT(pTexture != 0);
    return;
  }
  pTexture->AddRef();
  pImage->m_pTexture = pTexture;
  CNDxDeviceObjContainer* pContainer = m_pGraphics->m_pDeviceObjContainer;
  // No object is expected under the bare path, since textures made here get a key of their own at
  // the end. If one turns up, the image takes a reference to it and drops its new texture.
  if (CNDxDeviceObj* pFound = pContainer ? pContainer->Find(pszFullPath, 0xFFFFFFFF) : nullptr) {
    NASSERT(0);
    pFound->AddRef();
    pImage->ReleaseTexture();
    pImage->m_pTexture = static_cast<CNDxStdTexture*>(pFound);
    return;
  }
  const t_NDxTexParam& p = pImage->m_Param;
  const auto* pPalette = reinterpret_cast<const PALETTEENTRY*>(pImage->m_Palette.GetPalette());
  const HRESULT hr = fnDecoder != nullptr
                         ? pTexture->CreateTextureFromCallback(
                               fnDecoder, mode, D3DFORMAT(p.m_Format), D3DX_DEFAULT, D3DX_DEFAULT,
                               p.m_MipLevels, p.m_Usage, D3DPOOL(p.m_Pool), p.m_Filter, p.m_MipFilter,
                               p.m_UserValueB, pszFullPath, fileOfs, pHandle->GetAddress(),
                               int32_t(pHandle->GetDataSize()), D3DFMT_UNKNOWN, 0, p.m_ColorKey, pPalette)
                         : pTexture->CreateTextureFromFileInMemoryEx(
                               pszFullPath, 0, pHandle->GetAddress(), int32_t(pHandle->GetDataSize()),
                               D3DX_DEFAULT, D3DX_DEFAULT, p.m_MipLevels, p.m_Usage, D3DFORMAT(p.m_Format),
                               D3DPOOL(p.m_Pool), p.m_Filter, p.m_MipFilter, p.m_ColorKey, nullptr, pPalette);
  if (FAILED(hr)) {
    // Clearing the texture along with setting the state leaves no half-made texture for users of
    // the image.
    pImage->ReleaseTexture();
    pImage->m_dwState = IMAGE_STATE_CREATE_FAILED;
    return;
  }
  // The full address keeps the keys of two textures apart on a 64-bit build.
  char szKey[256];
  // Two textures of the same source still get different keys, for example
  // 0x01a2b3c0:cnimage:ui/a.tga, because the address comes first.
  FormatBuf256(szKey, "0x%08zx:cnimage:%s", reinterpret_cast<uintptr_t>(pTexture),
               pTexture->GetSourceName().c_str());
  pTexture->SetKey(szKey, 0xFFFFFFFF);
}

}  // namespace qvk
