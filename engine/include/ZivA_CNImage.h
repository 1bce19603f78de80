// An image of the image map: a file name, the parameters its texture is made
// with, and once the file has been read, the texture. Counted by hand; the
// last Release takes it out of its map.
#pragma once

#include "DX9_CNDxStdTexture.h"
#include "Sys_CNPaletteEntry.h"

#include <cstdint>
#include <string>

namespace qvk {

class CNImageMap;
class CNFileHandle;

constexpr uint32_t IMAGE_STATE_OK = 0;             // loaded, or its load is under way
constexpr uint32_t IMAGE_STATE_LOAD_FAILED = 1;    // the file could not be read
constexpr uint32_t IMAGE_STATE_CREATE_FAILED = 2;  // the texture could not be made

// Flag bit 0: names ending in ".tga" use the engine's TGA reader.
constexpr uint32_t IMAGE_FLAG_ENGINE_TGA = 0x1;

class CNImage {
 public:
  CNImage() = default;
  // Asserts that no reference is left; withdraws a queued load, releases the texture.
  ~CNImage();
  CNImage(const CNImage&) = delete;
  CNImage& operator=(const CNImage&) = delete;

  // Notes a queued load that failed (state 1); nothing else changes.
  void UpdateLoad();
  // One reference less; at 0 the image leaves its map and is deleted. The count left.
  int32_t Release();

  int32_t m_nRefCount = 0;
  std::string m_strFileName;
  t_NDxTexParam m_Param{};
  CNPaletteEntry m_Palette;
  CNDxStdTexture* m_pTexture = nullptr;
  CNFileHandle* m_pLoadHandle = nullptr;
  CreateTextureCallback m_fnDecoder = nullptr;
  uint32_t m_dwDecoderMode = 0;
  uint32_t m_dwFlags = 0;
  uint32_t m_dwState = IMAGE_STATE_OK;
  CNImageMap* m_pOwner = nullptr;

  // Drops the texture reference.
  void ReleaseTexture();
  // Drops the load handle's reference.
  void ReleaseLoadHandle();
};

}  // namespace qvk
