// Every image source of the client by id (and by name), drawn by id.
#pragma once

#include "CBasicImageSrcObj.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CImageSrcRegistry {
 public:
  // Registers a source; false (the source dropped) for a set-up refused,
  // id or group 0, or an id registered already.
  bool Register(uint32_t dwGroup, uint32_t dwId, const char* pszName, CImageBankMap* pBankMap,
                const char* pszFile, const char* pszImage, const RECT* pSrc, const POINT* pOffset);
  void Load(int32_t nId);
  int32_t DrawEx(IDirect3DDevice9* pDevice, int32_t nId, const float* pPos, const float* pScale,
                 float fRotation, uint32_t dwBlend, uint32_t dwColor, uint32_t dwSpecular, uint32_t dwMode);
  // Opaque white at scale 1, no rotation.
  int32_t DrawAt(IDirect3DDevice9* pDevice, int32_t nId, const float* pPos, uint32_t dwMode);
  void Clear();
  CImageSrcObj* Find(int32_t nId) const;
  // The id of the first source registered under the name; 0 when none.
  int32_t FindId(const char* pszName) const;

 private:
  std::map<int32_t, std::unique_ptr<CImageSrcObj>> m_Sources;
  std::map<std::string, int32_t> m_Names;
};
