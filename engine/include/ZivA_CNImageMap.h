// Counted images loaded from files through the file system and turned into
// standard textures: requests for one file (and palette) share one image,
// so each picture is read and made into a texture once.
#pragma once

#include "ZivA_CNImage.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace qvk {

class CNFileSys;
class CNDxGraphics;
class CNFsQueue;

class CNImageMap {
 public:
  // {CalcCRCHashVal of the key text, the key text}.
  using ImageKey = std::pair<uint32_t, std::string>;

  CNImageMap() = default;
  ~CNImageMap() { Term(); }
  CNImageMap(const CNImageMap&) = delete;
  CNImageMap& operator=(const CNImageMap&) = delete;

  bool Init(CNDxGraphics* pGraphics, CNFileSys* pFileSys);
  // Asserts that every image was released; forgets the entries.
  void Term();
  // An image for the file (a counted reference, null on failure). palette:
  // 256 entries or null; shared: served by an image already made for the
  // same name and palette.
  CNImage* GetImageEx(const char* pszFileName, const DWORD* pPalette, uint32_t flags,
                      CreateTextureCallback fnDecoder, uint32_t mode, const t_NDxTexParam* pParam,
                      bool bLoadNow, bool bShared);
  CNImage* GetImage(const char* pszFileName, const t_NDxTexParam* pParam, bool bLoadNow, bool bShared) {
    return GetImageEx(pszFileName, nullptr, 0, nullptr, 0, pParam, bLoadNow, bShared);
  }

  // Starts the image's load, at once or queued.
  bool Load(CNImage* pImage, bool bLoadNow);
  // The file system's completion callback: the image's texture from the bytes.
  static void OnLoaded(CNFileSys* pFileSys, CNFsQueue* pQueue, uint32_t dwCallbackValue);
  CNImage* Find(uint32_t number, const std::string& keyText) const;
  // Removes the first entry holding the image.
  void Erase(CNImage* pImage);

  CNFileSys* GetFileSys() const { return m_pFileSys; }
  CNDxGraphics* GetGraphics() const { return m_pGraphics; }
  size_t GetCount() const { return m_ImageKeyMap.size(); }

 private:
  // Makes the image's texture from the loaded bytes of its file.
  void CreateTexture(CNImage* pImage, CNFileHandle* pHandle, const char* pszFullPath, uint32_t fileOfs);

  CNFileSys* m_pFileSys = nullptr;
  CNDxGraphics* m_pGraphics = nullptr;
  std::map<ImageKey, CNImage*> m_ImageKeyMap;
};

}  // namespace qvk
