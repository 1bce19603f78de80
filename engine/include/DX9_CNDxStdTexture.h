// The texture of the whole system: made empty, from a file, from file bytes
// in memory, from a module resource or through a decode callback, and able to
// drop its Direct3D texture when the device is lost or destroyed and make it
// again afterwards from what it recorded.
#pragma once

#include "DX9_CNDxTexture.h"
#include "Sys_CNTmpMem.h"
#include "Sys_TNref_ptr.h"

#include <d3dx9image.h>

#include <memory>
#include <string>

namespace qvk {

// A width or height that is not a power of two.
constexpr HRESULT GRAPHICS_ERR_NOT_POW2 = static_cast<HRESULT>(0x82000100);

// Source flags: the kind in the low four bits, then how callback data is kept.
constexpr uint32_t NDXTEX_SRC_KIND_MASK = 0x0F;
constexpr uint32_t NDXTEX_SRC_NULL = 0;
constexpr uint32_t NDXTEX_SRC_CALLBACK = 1;
constexpr uint32_t NDXTEX_SRC_FILE_OWN_SIZE = 2;
constexpr uint32_t NDXTEX_SRC_FILE = 3;
constexpr uint32_t NDXTEX_SRC_RESOURCE_OWN_SIZE = 4;
constexpr uint32_t NDXTEX_SRC_RESOURCE = 5;
constexpr uint32_t NDXTEX_SRC_KEEP_DATA = 0x10;  // the data pointer stays valid
constexpr uint32_t NDXTEX_SRC_LZ1 = 0x20;
constexpr uint32_t NDXTEX_SRC_LZ2 = 0x40;
constexpr uint32_t NDXTEX_SRC_OFFSET = 0x8000;  // the data starts at the source offset

// Creation parameters as callers fill them.
struct t_NDxTexParam {
  uint32_t m_Format;
  uint32_t m_MipLevels;
  uint32_t m_Usage;
  uint32_t m_Pool;
  uint32_t m_Filter;
  uint32_t m_MipFilter;
  uint32_t m_ColorKey;
  uint32_t m_UserValueB;

  // Full mip chain in the default pool, no filtering.
  void InitMipChain();
  // One level, managed, no filtering.
  void InitManaged();
  // One level, managed, no filtering, with the format and colour key.
  void Init(D3DFORMAT format, D3DCOLOR colorKey);
};

// A decode callback: makes the Direct3D texture from the data and hands it
// back through the last argument.
using CreateTextureCallback = HRESULT (*)(CNDxGraphics* pGraphics, uint32_t userValueA, D3DFORMAT format,
                                          UINT width, UINT height, UINT mipLevels, DWORD usage, D3DPOOL pool,
                                          DWORD filter, DWORD mipFilter, uint32_t userValueB,
                                          const char* pszName, uint32_t srcOffset, const void* pData,
                                          int32_t dataSize, D3DFORMAT srcFormat, uint32_t srcFlags,
                                          D3DCOLOR colorKey, const PALETTEENTRY* pSrcPalette,
                                          int srcPaletteValid, PALETTEENTRY* pPaletteOut,
                                          int32_t* pPaletteUsed, IDirect3DTexture9** ppTexture);

class CNDxStdTexture : public CNDxTexture {
 public:
  explicit CNDxStdTexture(CNDxGraphics* pGraphics);
  ~CNDxStdTexture() override;
  const char* GetTypeName() const override { return "StdTexture"; }
  HRESULT OnCreateDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnResetDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnLostDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnDestroyDevice(CNDxGraphics* pGraphics) override;
  const std::string* GetKeyName() const override { return &m_strKeyName; }
  uint32_t GetKeyKind() const override { return m_dwKeyKind; }
  bool IsLoaded() const override { return m_pD3DTex != nullptr && m_bCreated; }
  // Back to the constructed state; the key and the container stay.
  virtual void Release();
  // Makes the texture's palette object from the saved entries (P8 only).
  virtual bool SetupPalette(int nPalette);
  // Saves the pixels of an empty texture that needs it, then drops the texture.
  virtual HRESULT StoreTexture();
  // Makes the Direct3D texture again from what was recorded.
  virtual HRESULT RestoreTexture();

  HRESULT CreateTextureNull(DWORD usage, D3DPOOL pool, D3DFORMAT format, UINT width, UINT height,
                            uint32_t userValueB);
  HRESULT CreateTextureFromFileEx(const char* pszFileName, UINT width, UINT height, UINT mipLevels,
                                  DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                  D3DCOLOR colorKey, D3DXIMAGE_INFO* pSrcInfo, const PALETTEENTRY* pPalette);
  HRESULT CreateTextureFromFileInMemoryEx(const char* pszFileName, uint32_t dwSrcFileOfs,
                                          const void* pSrcMemory, int32_t lSrcSize, UINT width, UINT height,
                                          UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                          DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                          D3DXIMAGE_INFO* pSrcInfo, const PALETTEENTRY* pPalette);
  HRESULT CreateTextureFromResourceEx(HMODULE hModule, const char* pszResource, UINT width, UINT height,
                                      UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                      D3DXIMAGE_INFO* pSrcInfo, const PALETTEENTRY* pPalette);
  HRESULT CreateTextureFromCallback(CreateTextureCallback fnCallback, uint32_t userValueA, D3DFORMAT format,
                                    UINT width, UINT height, UINT mipLevels, DWORD usage, D3DPOOL pool,
                                    DWORD filter, DWORD mipFilter, uint32_t userValueB, const char* pszName,
                                    uint32_t srcOffset, const void* pData, int32_t dataSize,
                                    D3DFORMAT srcFormat, uint32_t srcFlags, D3DCOLOR colorKey,
                                    const PALETTEENTRY* pPalette);
  // CreateTextureFromCallback with the default callback.
  HRESULT CreateTexture(uint32_t userValueA, D3DFORMAT format, UINT width, UINT height, UINT mipLevels,
                        DWORD usage, D3DPOOL pool, DWORD filter, DWORD mipFilter, uint32_t userValueB,
                        const char* pszName, uint32_t srcOffset, const void* pData, int32_t dataSize,
                        D3DFORMAT srcFormat, uint32_t srcFlags, D3DCOLOR colorKey,
                        const PALETTEENTRY* pPalette);
  // The default decode callback: raw or LZ-compressed pixels of the source format.
  static HRESULT Default_CreateTextureCallback(
      CNDxGraphics* pGraphics, uint32_t userValueA, D3DFORMAT format, UINT width, UINT height, UINT mipLevels,
      DWORD usage, D3DPOOL pool, DWORD filter, DWORD mipFilter, uint32_t userValueB, const char* pszName,
      uint32_t srcOffset, const void* pData, int32_t dataSize, D3DFORMAT srcFormat, uint32_t srcFlags,
      D3DCOLOR colorKey, const PALETTEENTRY* pSrcPalette, int srcPaletteValid, PALETTEENTRY* pPaletteOut,
      int32_t* pPaletteUsed, IDirect3DTexture9** ppTexture);

  // Leaves the container, takes the key (kind 0xFFFFFFFF: the name's CRC) and joins again.
  void SetKey(const char* pszName, uint32_t kind);

  const std::string& GetSourceName() const { return m_strSourceName; }
  uint32_t GetSourceFlags() const { return m_SourceInfo.m_dwFlags; }
  const t_NDxTexParam& GetParam() const { return m_Param; }
  bool HasSavedPixels() const { return m_pTmpMem.Get() != nullptr; }

 private:
  struct SourceInfo {
    const void* m_pData = nullptr;  // module handle or kept data pointer
    uint32_t m_dwOffset = 0;        // source offset or resource number
    int32_t m_lDataSize = 0;
    D3DFORMAT m_Format = D3DFMT_UNKNOWN;
    UINT m_nWidth = 0;
    UINT m_nHeight = 0;
    std::unique_ptr<PALETTEENTRY[]> m_pPalette;
    uint32_t m_dwFlags = 0;
    uint32_t m_dwUserValueA = 0;
  };

  IDirect3DDevice9* Device() const;
  // The device, or null after the always-failing assertion of a creation without one.
  IDirect3DDevice9* CreationDevice() const;
  HRESULT Report(HRESULT hr, const char* pszText) const;
  void KeepPalette(const PALETTEENTRY* pPalette);
  // What every file and resource creation records after success.
  void RecordImage(const char* pszSource, uint32_t kind, const D3DXIMAGE_INFO& info,
                   const PALETTEENTRY* pPalette, bool keepPalette);
  void RecordParams(D3DFORMAT format, UINT mipLevels, DWORD usage, D3DPOOL pool, DWORD filter,
                    DWORD mipFilter, D3DCOLOR colorKey, uint32_t userValueB);
  // Joins the device-object container, sets up the palette and marks the texture made.
  void FinishCreation();
  HRESULT RestoreFromSavedPixels();
  HRESULT RestoreFromSource();
  HRESULT RestoreFromCallbackData();
  HRESULT RestoreFromFile(bool bOwnSize);
  HRESULT RestoreFromResource(bool bOwnSize);

  CreateTextureCallback m_fnCreateCallback = nullptr;
  TNref_ptr<CNTmpMem> m_pTmpMem;
  std::string m_strKeyName;
  uint32_t m_dwKeyKind = 0;
  bool m_bCreated = false;
  std::string m_strSourceName;
  t_NDxTexParam m_Param{};
  SourceInfo m_SourceInfo;
};

}  // namespace qvk
