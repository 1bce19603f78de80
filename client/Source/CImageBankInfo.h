// One image of an image bank: where its block lies in the bank file, its
// parsed head, and the texture made from it on first use (one per palette
// for banks that keep their pixels).
#pragma once

#include "Gam_CFileHandleHolder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CPaletteKey;
namespace qvk {
class CNDxGraphics;
class CNDxStdTexture;
}  // namespace qvk

// State bits of an image.
enum : uint32_t {
  IMGBNK_LOADING = 0x1,
  IMGBNK_READY = 0x4,
  IMGBNK_KEEP_SOURCE = 0x8,
  IMGBNK_FAILED = 0x8000,
};

// The 24-byte head of an image block.
struct t_BnkdImageHead {
  uint16_t nWidth = 0, nHeight = 0;
  uint32_t dwPixelKind = 0, dwFormat = 0, dwPixelSize = 0, dwCompression = 0, dwPaletteCount = 0;
};

class CImageBankInfo {
 public:
  static constexpr uint32_t kHeadSize = 24;

  CImageBankInfo(qvk::CNDxGraphics* pGraphics, uint32_t dwOffset, uint32_t dwSize, bool bKeep);
  ~CImageBankInfo();
  CImageBankInfo(const CImageBankInfo&) = delete;
  CImageBankInfo& operator=(const CImageBankInfo&) = delete;

  uint32_t GetState() const { return m_dwState; }
  bool Has(uint32_t dwBits) const { return (m_dwState & dwBits) != 0; }
  void Set(uint32_t dwBits, bool bOn) { m_dwState = bOn ? (m_dwState | dwBits) : (m_dwState & ~dwBits); }
  const std::string& GetName() const { return m_strName; }
  void SetName(const char* pszName) { m_strName = pszName; }
  uint32_t GetOffset() const { return m_dwOffset; }
  uint32_t GetSize() const { return m_dwSize; }
  const t_BnkdImageHead& GetHead() const { return m_Head; }
  qvk::CNDxStdTexture* GetTexture() const { return m_pTexture; }
  uint32_t GetFormatOverride() const { return m_dwFormatOverride; }
  void SetFormatOverride(uint32_t dwFormat) { m_dwFormatOverride = dwFormat; }
  uint32_t GetUseTick() const { return m_dwUseTick; }
  void SetUseTick(uint32_t dwTick) { m_dwUseTick = dwTick; }
  CFileHandleHolder& Request() { return m_Request; }

  // Drops the textures, and unless the source is kept the data and the
  // loading and ready bits; true when a device texture was freed.
  bool Free();
  // Takes an owned block (new[] of at least nSize bytes) or points into the
  // caller's; false for a block whose head, palette or pixels do not fit.
  bool TakeBlock(uint8_t* pBlock, uint32_t nSize, bool bOwned);
  // Makes the texture from the block; a failure sets the failed bit.
  bool CreateTexture(const char* pszName);
  // Frees the block unless the source is kept.
  void DropBlock();
  // The texture for a palette (256 ARGB entries, or null for the image's own),
  // found by the palette's key as its owner keeps it, when it does.
  qvk::CNDxStdTexture* GetPalettedTexture(const uint32_t* pPalette, CPaletteKey* pKey, uint32_t dwFormat,
                                          const char* pszPath);

 private:
  // Texture flags from the compression; false for an unknown compression.
  bool SourceFlags(uint32_t* pFlags) const;
  qvk::CNDxStdTexture* MakeTexture(uint32_t dwTarget, uint32_t dwFlags, const uint32_t* pPalette,
                                   const char* pszName);
  uint32_t TargetFor32BitDevice(uint32_t dwTarget) const;

  qvk::CNDxStdTexture* m_pTexture = nullptr;
  uint32_t m_dwState;
  uint32_t m_dwOffset;
  std::string m_strName;
  std::unique_ptr<uint8_t[]> m_pOwned;
  uint32_t m_dwSize;
  const uint8_t* m_pPixels = nullptr;
  const uint8_t* m_pPaletteBytes = nullptr;
  t_BnkdImageHead m_Head;
  uint32_t m_dwFormatOverride = 0;
  uint32_t m_dwUseTick = 0;
  CFileHandleHolder m_Request;
  qvk::CNDxGraphics* m_pGraphics;
  std::map<uint32_t, qvk::CNDxStdTexture*> m_PaletteTextures;
};
