/*
 * Turns one image block into textures. TakeBlock parses the head and points at the palette and
 * pixels behind it; CreateTexture then makes the image's single texture, while GetPalettedTexture
 * keeps one for each palette key, both through MakeTexture. The pointers lead into the block, so a
 * texture must be made before DropBlock or Free clears them. With the keep bit set the block
 * stays, so that further palettes can be served later.
 */
#include "CImageBankInfo.h"

#include "CPaletteKey.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_CNDxStdTexture.h>
#include <DX9_NDxFormat.h>
#include <Gam_CNFileSys.h>
#include <Net_LeBytes.h>

#include <cstdio>

namespace {

constexpr uint32_t kPaletteSize = 256;
constexpr uint32_t kFormatP8 = 41;

bool IsPaletteKind(uint32_t dwKind) {
  return dwKind == 1 || dwKind == 4 || dwKind == 8;
}

// ARGB entries as the texture takes them (red, green, blue, alpha).
void ToPaletteEntries(const uint8_t* pArgb, uint32_t nCount, PALETTEENTRY* pOut) {
  // Entries past nCount become 0, transparent black, so pArgb may be null when nCount is 0. An
  // entry 0x80FF0000 gives red 255, green and blue 0, alpha 128.
  for (uint32_t i = 0; i < kPaletteSize; ++i) {
    const uint32_t argb = i < nCount ? qvk::NGetLE32(pArgb + 4 * i) : 0;
    pOut[i] = {static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb),
               static_cast<BYTE>(argb >> 24)};
  }
}

// A 16-bit target that cannot show the palette's partial alphas gets a
// format that can: A4R4G4B4 while they fit in four bits, else A8R8G8B8.
uint32_t TargetForAlphas(uint32_t dwTarget, const PALETTEENTRY* pPalette) {
  if (dwTarget < D3DFMT_R5G6B5 || dwTarget > D3DFMT_A1R5G5B5) return dwTarget;
  for (uint32_t i = 0; i < kPaletteSize; ++i) {
    const BYTE alpha = pPalette[i].peFlags;
    if (alpha == 0x00 || alpha == 0xFF) continue;
    // An alpha of 0x80 has clear low bits and only picks A4R4G4B4, so the scan goes on; a later
    // 0x85 still ends it with A8R8G8B8.
    if ((alpha & 0x0F) != 0) return D3DFMT_A8R8G8B8;
    dwTarget = D3DFMT_A4R4G4B4;
  }
  return dwTarget;
}

}  // namespace

CImageBankInfo::CImageBankInfo(qvk::CNDxGraphics* pGraphics, uint32_t dwOffset, uint32_t dwSize, bool bKeep)
    : m_dwState(bKeep ? uint32_t{IMGBNK_KEEP_SOURCE} : 0u),
      m_dwOffset(dwOffset),
      m_dwSize(dwSize),
      m_pGraphics(pGraphics) {}

CImageBankInfo::~CImageBankInfo() {
  // Cancelled first, because the request carries this image as its user value.
  CancelFileRequest(m_Request);
  Set(IMGBNK_KEEP_SOURCE, false);
  Free();
}

bool CImageBankInfo::Free() {
  for (auto& [key, texture] : m_PaletteTextures) texture->qvk::CNDxDeviceObj::Release();
  m_PaletteTextures.clear();
  const bool freed = m_pTexture && m_pTexture->GetD3DTexture();
  if (m_pTexture) m_pTexture->qvk::CNDxDeviceObj::Release();
  m_pTexture = nullptr;
  // A kept block stays ready, so its textures can be made again without reading the file. The
  // failed bit is left alone either way.
  if (!Has(IMGBNK_KEEP_SOURCE)) {
    m_pOwned.reset();
    m_pPixels = nullptr;
    m_pPaletteBytes = nullptr;
    Set(IMGBNK_LOADING | IMGBNK_READY, false);
  }
  return freed;
}

bool CImageBankInfo::TakeBlock(uint8_t* pBlock, uint32_t nSize, bool bOwned) {
  // Ownership passes before the checks, so a rejected block is freed by this image and not by the
  // caller.
  if (bOwned) m_pOwned.reset(pBlock);
  if (!pBlock || nSize < kHeadSize) return false;
  m_Head = {qvk::NGetLE16(pBlock),     qvk::NGetLE16(pBlock + 2),  qvk::NGetLE32(pBlock + 4),
            qvk::NGetLE32(pBlock + 8), qvk::NGetLE32(pBlock + 12), qvk::NGetLE32(pBlock + 16),
            qvk::NGetLE32(pBlock + 20)};
  // Summed in 64 bits, since a count of 0x40000000 times 4 would wrap to 0. With 256 entries and
  // 4096 pixel bytes the block needs 24 + 1024 + 4096 = 5144 bytes.
  const uint64_t paletteBytes = uint64_t{m_Head.dwPaletteCount} * 4;
  if (kHeadSize + paletteBytes + m_Head.dwPixelSize > nSize) return false;
  m_pPaletteBytes = m_Head.dwPaletteCount ? pBlock + kHeadSize : nullptr;
  m_pPixels = pBlock + kHeadSize + paletteBytes;
  return true;
}

void CImageBankInfo::DropBlock() {
  if (Has(IMGBNK_KEEP_SOURCE)) return;
  m_pOwned.reset();
  m_pPixels = nullptr;
  m_pPaletteBytes = nullptr;
}

bool CImageBankInfo::SourceFlags(uint32_t* pFlags) const {
  static constexpr uint32_t kByCompression[] = {0, qvk::NDXTEX_SRC_LZ1, qvk::NDXTEX_SRC_LZ2};
  if (m_Head.dwCompression >= std::size(kByCompression)) return false;
  *pFlags = kByCompression[m_Head.dwCompression];
  return true;
}

uint32_t CImageBankInfo::TargetFor32BitDevice(uint32_t dwTarget) const {
  const bool wide = dwTarget == D3DFMT_A8R8G8B8 || dwTarget == D3DFMT_X8R8G8B8;
  return wide && !m_pGraphics->m_bTexture32Supported ? D3DFMT_A4R4G4B4 : dwTarget;
}

qvk::CNDxStdTexture* CImageBankInfo::MakeTexture(uint32_t dwTarget, uint32_t dwFlags,
                                                 const uint32_t* pPalette, const char* pszName) {
  if (!m_pGraphics || !m_pPixels) return nullptr;
  PALETTEENTRY entries[kPaletteSize];
  if (pPalette)
    ToPaletteEntries(reinterpret_cast<const uint8_t*>(pPalette), kPaletteSize, entries);
  else
    ToPaletteEntries(m_pPaletteBytes, m_pPaletteBytes ? m_Head.dwPaletteCount : 0, entries);
  const bool paletted = IsPaletteKind(m_Head.dwPixelKind);
  // Only GetPalettedTexture passes the keep-data flag, so single textures keep their target
  // whatever the alphas.
  if (paletted && (dwFlags & qvk::NDXTEX_SRC_KEEP_DATA) && (pPalette || m_pPaletteBytes))
    dwTarget = TargetForAlphas(dwTarget, entries);
  // Comes after the alpha choice, so that an A8R8G8B8 picked there also falls back on a device
  // without 32-bit textures.
  dwTarget = TargetFor32BitDevice(dwTarget);
  auto* texture = new qvk::CNDxStdTexture(m_pGraphics);
  texture->AddRef();
  // File position of the pixels: a block at 1000 with 256 entries has them at 1000 + 24 + 1024 =
  // 2048.
  const uint32_t pixelsAt = m_dwOffset + kHeadSize + 4 * m_Head.dwPaletteCount;
  const HRESULT hr = texture->CreateTexture(
      0, D3DFORMAT(dwTarget), m_Head.nWidth, m_Head.nHeight, 1, 0, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
      D3DX_FILTER_NONE, 0, pszName, pixelsAt, m_pPixels, static_cast<int32_t>(m_Head.dwPixelSize),
      D3DFORMAT(paletted ? kFormatP8 : m_Head.dwFormat), dwFlags, 0, entries);
  if (FAILED(hr)) {
    texture->qvk::CNDxDeviceObj::Release();
    return nullptr;
  }
  return texture;
}

bool CImageBankInfo::CreateTexture(const char* pszName) {
  if (m_pTexture) m_pTexture->qvk::CNDxDeviceObj::Release();
  m_pTexture = nullptr;
  uint32_t flags = 0;
  const uint32_t target =
      m_dwFormatOverride ? m_dwFormatOverride
                         : (IsPaletteKind(m_Head.dwPixelKind) ? uint32_t{D3DFMT_A1R5G5B5} : m_Head.dwFormat);
  if (SourceFlags(&flags)) m_pTexture = MakeTexture(target, flags, nullptr, pszName);
  if (!m_pTexture) Set(IMGBNK_FAILED, true);
  return m_pTexture != nullptr;
}

qvk::CNDxStdTexture* CImageBankInfo::GetPalettedTexture(const uint32_t* pPalette, CPaletteKey* pKey,
                                                        uint32_t dwFormat, const char* pszPath) {
  // An image without a palette gives the same texture for every palette, under key 0, which also
  // stands for the image's own palette.
  if (!m_pPaletteBytes) pPalette = nullptr;
  const uint32_t key = !pPalette ? 0 : pKey ? pKey->Of(pPalette) : CPaletteKey::Compute(pPalette);
  if (auto found = m_PaletteTextures.find(key); found != m_PaletteTextures.end()) return found->second;
  uint32_t flags = 0;
  const uint32_t target = IsPaletteKind(m_Head.dwPixelKind) ? dwFormat : m_Head.dwFormat;
  qvk::CNDxStdTexture* texture =
      SourceFlags(&flags) ? MakeTexture(target, flags | qvk::NDXTEX_SRC_KEEP_DATA, pPalette, pszPath)
                          : nullptr;
  if (!texture) {
    Set(IMGBNK_FAILED, true);
    return nullptr;
  }
  char name[512];
  std::snprintf(name, sizeof(name), "imgbnk:%s:%d:%08x", pszPath, static_cast<int>(m_dwOffset),
                static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)));
  texture->SetKey(name, key);
  // The map keeps the one reference from MakeTexture until Free; the caller gets none of its own.
  m_PaletteTextures[key] = texture;
  return texture;
}
