/*
 * Creates Direct3D 9 textures from nothing, image files, file bytes, resources or raw pixels
 * through a callback, and rebuilds them after the device was lost or replaced. Each creation
 * records its parameters, source and key after it succeeds, then ends in FinishCreation, which
 * marks the texture as created. The device events call StoreTexture, which may save the pixels
 * before releasing the texture, and RestoreTexture, which uses saved pixels if there are some and
 * the recorded source otherwise. A texture should go through Release before it is created again.
 */
#include "DX9_CNDxStdTexture.h"

#include "Bas_GNStr.h"

#include "DX9_CNDxDeviceObjSetContainer.h"
#include "DX9_CNDxGraphics.h"
#include "DX9_CNDxPalette.h"
#include "DX9_CNDxPaletteContainer.h"
#include "DX9_NDxCanvasTexture.h"
#include "DX9_NDxFormat.h"
#include "Sys_CNFile.h"
#include "Sys_CNLZComp.h"
#include "Sys_CNLzComp2.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExNameCRC.h"
#include "Sys_NFileBytes.h"

#include <cstring>
#include <vector>

namespace qvk {
namespace {

constexpr uint32_t kNoPixelSaving = 0x2;  // user value B: the owner redraws the texture itself
// Numbers the textures made by CreateTextureNull, which share the key name "null", so that their
// keys differ: 0, 1, 2 and so on.
uint32_t g_nNullTextureCount = 0;

bool IsPow2OrDefault(UINT size) {
  // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64. Zero
  // would pass that test and is excluded by hand. D3DX_DEFAULT is no power of two, so it has its
  // own case.
  return size == D3DX_DEFAULT || (size != 0 && (size & (size - 1)) == 0);
}

// Usage and level count as the mip-map rule has them; fileKind: made by D3DX
// from a file, file bytes or a resource.
void ApplyMipRule(DWORD& usage, UINT& mipLevels, D3DPOOL Pool, bool fileKind) {
  // Changes the caller's usage and level count in place, so that the creation call and the
  // recorded parameters agree and a later restore asks for the same thing. When automatic mip-maps
  // are requested, the level count is left as it is, even if the flag is dropped.
  if (usage & D3DUSAGE_AUTOGENMIPMAP) {
    if (Pool == D3DPOOL_SYSTEMMEM) {
      NASSERT(Pool != D3DPOOL_SYSTEMMEM);
      usage &= ~DWORD(D3DUSAGE_AUTOGENMIPMAP);
    } else if (fileKind && Pool == D3DPOOL_DEFAULT) {
      NASSERT(Pool != D3DPOOL_DEFAULT);
      usage &= ~DWORD(D3DUSAGE_AUTOGENMIPMAP);
    }
    return;
  }
  if (fileKind && mipLevels > 1 && mipLevels != D3DX_DEFAULT) {
    NASSERT_MSG(0, "ミップマップ化にはD3DUSAGE_AUTOGENMIPMAPを使用すること");
  }
  // In the default pool an explicit chain is cut to one level: 4 becomes 1, and so does 0.
  // D3DX_DEFAULT passes unchanged.
  if (mipLevels != 1 && mipLevels != D3DX_DEFAULT && Pool == D3DPOOL_DEFAULT) {
    NASSERT(Pool != D3DPOOL_DEFAULT);
    mipLevels = 1;
  }
}

bool NeedsFormatCheck(DWORD usage) {
  return (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) != 0;
}

// The one decode buffer of the process, reused.
std::vector<BYTE>& DecodeBuffer() {
  // The contents last until the next compressed texture is decoded, so a pointer into the buffer
  // must not be kept, and two decodes must not overlap.
  static std::vector<BYTE> buffer;
  return buffer;
}

// Reads `size` bytes at `offset` of a file; false when they are not all there.
bool ReadFileRange(const std::string& name, uint32_t offset, uint32_t size, std::vector<BYTE>& bytes) {
  CNFile file;
  if (name.empty() || !file.OpenRead(name.c_str())) return false;
  const DWORD fileSize = file.GetSize(nullptr);
  const bool read =
      offset <= fileSize && size <= fileSize - offset && NReadFileFrom(file, offset, fileSize, bytes);
  file.Close();
  if (!read) return false;
  // Cuts off what was read past the requested range, so the caller gets exactly size bytes.
  bytes.resize(size);
  return true;
}

// The palette buffer (the given entries or zeros) and the image information
// (the caller's or a local one) that every D3DX creation hands over.
struct D3DXArgs {
  // Must stay alive until RecordImage has run, because D3DX fills the palette and the image
  // information that are then recorded. The reference may point into the object itself, so the
  // struct should not be copied.
  D3DXArgs(const PALETTEENTRY* pPalette, D3DXIMAGE_INFO* pSrcInfo) : info(pSrcInfo ? *pSrcInfo : localInfo) {
    if (pPalette != nullptr) std::memcpy(palette, pPalette, sizeof palette);
  }
  PALETTEENTRY palette[256] = {};
  D3DXIMAGE_INFO localInfo{};
  D3DXIMAGE_INFO& info;
};

}  // namespace

void t_NDxTexParam::InitMipChain() {
  *this = {D3DFMT_UNKNOWN, D3DX_DEFAULT, 0, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, 0};
}

void t_NDxTexParam::InitManaged() {
  *this = {D3DFMT_UNKNOWN, 1, 0, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, 0};
}

void t_NDxTexParam::Init(D3DFORMAT format, D3DCOLOR colorKey) {
  *this = {uint32_t(format), 1, 0, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, colorKey, 0};
}

CNDxStdTexture::CNDxStdTexture(CNDxGraphics* pGraphics) : CNDxTexture(pGraphics) {
  NASSERT(GetGraphics() != 0);
  RecordParams(D3DFMT_UNKNOWN, D3DX_DEFAULT, 0, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, 0);
}

CNDxStdTexture::~CNDxStdTexture() = default;

IDirect3DDevice9* CNDxStdTexture::Device() const {
  return GetGraphics() != nullptr ? GetGraphics()->GetD3DDevice() : nullptr;
}

// Shared entry check of the creation methods. Each expects a texture that is not created yet;
// Release clears that mark.
IDirect3DDevice9* CNDxStdTexture::CreationDevice() const {
  NASSERT(!m_bCreated);
  IDirect3DDevice9* pDevice = Device();
  if (pDevice == nullptr) NASSERT(0);
  return pDevice;
}

// Hands the same code back, so that callers can report and return in one step.
HRESULT CNDxStdTexture::Report(HRESULT hr, const char* pszText) const {
  if (GetGraphics() != nullptr) GetGraphics()->DisplayError(hr, 3, pszText);
  return hr;
}

HRESULT CNDxStdTexture::OnCreateDevice(CNDxGraphics*) {
  // A managed texture was kept when the device was lost, so it is still there and nothing is
  // rebuilt.
  return m_pD3DTex == nullptr ? RestoreTexture() : S_OK;
}

HRESULT CNDxStdTexture::OnResetDevice(CNDxGraphics*) {
  return m_pD3DTex == nullptr ? RestoreTexture() : S_OK;
}

HRESULT CNDxStdTexture::OnLostDevice(CNDxGraphics*) {
  // Direct3D itself keeps managed textures across a reset. Those of other pools are stored and
  // released here.
  return m_Param.m_Pool == D3DPOOL_MANAGED ? S_OK : StoreTexture();
}

HRESULT CNDxStdTexture::OnDestroyDevice(CNDxGraphics*) {
  // Here managed textures go as well, since no texture can outlive its device for further use.
  return StoreTexture();
}

void CNDxStdTexture::RecordParams(D3DFORMAT format, UINT mipLevels, DWORD usage, D3DPOOL pool, DWORD filter,
                                  DWORD mipFilter, D3DCOLOR colorKey, uint32_t userValueB) {
  m_Param = {uint32_t(format), mipLevels, usage, uint32_t(pool), filter, mipFilter, colorKey, userValueB};
}

// Makes a private copy that later restores can use. The argument must point to 256 entries.
void CNDxStdTexture::KeepPalette(const PALETTEENTRY* pPalette) {
  m_SourceInfo.m_pPalette.reset(new PALETTEENTRY[256]);
  std::memcpy(m_SourceInfo.m_pPalette.get(), pPalette, sizeof(PALETTEENTRY) * 256);
}

// Takes the object out of its container while the key changes and puts it back afterwards, so it
// is never a member under a half-changed key. A kind of 0xFFFFFFFF stands for the checksum of the
// name; a null name gives an empty key of kind 0.
void CNDxStdTexture::SetKey(const char* pszName, uint32_t kind) {
  CNDxDeviceObjContainer* pContainer = GetContainer();
  SetContainer(nullptr);
  m_strKeyName = pszName != nullptr ? pszName : "";
  m_dwKeyKind = pszName == nullptr ? 0 : (kind == 0xFFFFFFFF ? CalcCRCHashVal(pszName) : kind);
  if (pContainer != nullptr) SetContainer(pContainer);
}

// The order matters: the source, the parameters and the key must already be recorded, and the mark
// comes last because RestoreTexture does nothing without it. The result of SetupPalette is
// ignored, as false is normal for a texture without a palette.
void CNDxStdTexture::FinishCreation() {
  RecordLevel0();
  SetContainer(GetGraphics()->m_pDeviceObjContainer);
  SetupPalette(-1);
  m_bCreated = true;
}

HRESULT CNDxStdTexture::CreateTextureNull(DWORD usage, D3DPOOL pool, D3DFORMAT format, UINT width,
                                          UINT height, uint32_t userValueB) {
  IDirect3DDevice9* pDevice = CreationDevice();
  if (pDevice == nullptr) return E_FAIL;
  // The helper accepts D3DX_DEFAULT, but here there is no image to take a size from, so it is
  // refused separately.
  if (!IsPow2OrDefault(width) || !IsPow2OrDefault(height) || width == D3DX_DEFAULT || height == D3DX_DEFAULT)
    return GRAPHICS_ERR_NOT_POW2;
  if (NeedsFormatCheck(usage)) {
    const HRESULT hr = GetGraphics()->CheckDeviceFormatNow(usage, D3DRTYPE_TEXTURE, format);
    if (FAILED(hr)) return Report(hr, "CreateTextureNull::CheckDeviceFormatNow");
    // Render targets and dynamic textures go to the default pool whatever the caller asked for.
    // The changed pool is also the recorded one, so OnLostDevice will store and release them.
    pool = D3DPOOL_DEFAULT;
  }
  const HRESULT hr = D3DXCreateTexture(pDevice, width, height, 1, usage, format, pool, &m_pD3DTex);
  if (FAILED(hr)) return Report(hr, "CreateTextureNull::D3DXCreateTexture");
  RecordParams(format, 1, usage, pool, m_Param.m_Filter, m_Param.m_MipFilter, 0, userValueB);
  m_SourceInfo.m_nWidth = width;
  m_SourceInfo.m_nHeight = height;
  m_SourceInfo.m_dwFlags = NDXTEX_SRC_NULL;
  m_strSourceName = "null";
  // The counter moves on only after the texture was made, so failed attempts use up no number.
  SetKey("null", g_nNullTextureCount++);
  FinishCreation();
  return hr;
}

void CNDxStdTexture::RecordImage(const char* pszSource, uint32_t kind, const D3DXIMAGE_INFO& info,
                                 const PALETTEENTRY* pPalette, bool keepPalette) {
  m_strSourceName = pszSource;
  // Format and size are those of the source image as D3DX reports them, which may differ from the
  // texture's. The palette is kept if the caller supplied one or if the image is palettized.
  m_SourceInfo.m_Format = info.Format;
  m_SourceInfo.m_nWidth = info.Width;
  m_SourceInfo.m_nHeight = info.Height;
  m_SourceInfo.m_dwFlags = kind;
  if (keepPalette || info.Format == D3DFMT_P8) KeepPalette(pPalette);
}

HRESULT CNDxStdTexture::CreateTextureFromFileEx(const char* pszFileName, UINT width, UINT height,
                                                UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                                D3DXIMAGE_INFO* pSrcInfo, const PALETTEENTRY* pPalette) {
  IDirect3DDevice9* pDevice = CreationDevice();
  if (pDevice == nullptr) return E_FAIL;
  if (!IsPow2OrDefault(width) || !IsPow2OrDefault(height)) return GRAPHICS_ERR_NOT_POW2;
  ApplyMipRule(usage, mipLevels, pool, true);
  D3DXArgs args(pPalette, pSrcInfo);
  const HRESULT hr =
      D3DXCreateTextureFromFileExA(pDevice, pszFileName, width, height, mipLevels, usage, format, pool,
                                   filter, mipFilter, colorKey, &args.info, args.palette, &m_pD3DTex);
  // The report names the file, so that a missing one shows which.
  if (FAILED(hr))
    return Report(hr, FormatStdString("CreateTextureFromFileEx::D3DXCreateTextureFromFileEx, file %s",
                                      pszFileName != nullptr ? pszFileName : "")
                          .c_str());
  // Records the values as ApplyMipRule left them. Failed loads return before this point, so the
  // earlier parameters stay untouched.
  RecordParams(format, mipLevels, usage, pool, filter, mipFilter, colorKey, m_Param.m_UserValueB);
  RecordImage(pszFileName, NDXTEX_SRC_FILE, args.info, args.palette, pPalette != nullptr);
  SetKey(pszFileName, 0xFFFFFFFF);
  FinishCreation();
  return hr;
}

HRESULT CNDxStdTexture::CreateTextureFromFileInMemoryEx(
    const char* pszFileName, uint32_t dwSrcFileOfs, const void* pSrcMemory, int32_t lSrcSize, UINT width,
    UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
    D3DCOLOR colorKey, D3DXIMAGE_INFO* pSrcInfo, const PALETTEENTRY* pPalette) {
  NASSERT(pszFileName != 0);
  NASSERT(pSrcMemory != 0);
  NASSERT(lSrcSize > 0);
  NASSERT(dwSrcFileOfs == 0);
  IDirect3DDevice9* pDevice = CreationDevice();
  if (pDevice == nullptr) return E_FAIL;
  if (pszFileName == nullptr || pSrcMemory == nullptr || lSrcSize <= 0) return D3DERR_INVALIDCALL;
  if (!IsPow2OrDefault(width) || !IsPow2OrDefault(height)) return GRAPHICS_ERR_NOT_POW2;
  ApplyMipRule(usage, mipLevels, pool, true);
  D3DXArgs args(pPalette, pSrcInfo);
  const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(pDevice, pSrcMemory, UINT(lSrcSize), width, height,
                                                         mipLevels, usage, format, pool, filter, mipFilter,
                                                         colorKey, &args.info, args.palette, &m_pD3DTex);
  if (FAILED(hr)) return Report(hr, "CreateTextureFromFileInMemoryEx::D3DXCreateTextureFromFileInMemoryEx");
  RecordParams(format, mipLevels, usage, pool, filter, mipFilter, colorKey, m_Param.m_UserValueB);
  // Recorded as a file, since the memory block is not kept: a restore opens pszFileName through
  // D3DX. The name must therefore lead to a file with the same image, starting at its first byte,
  // which is why the offset is asserted to be 0.
  RecordImage(pszFileName, NDXTEX_SRC_FILE, args.info, args.palette, pPalette != nullptr);
  m_SourceInfo.m_dwOffset = dwSrcFileOfs;
  m_SourceInfo.m_lDataSize = lSrcSize;
  SetKey(pszFileName, 0xFFFFFFFF);
  FinishCreation();
  return hr;
}

HRESULT CNDxStdTexture::CreateTextureFromResourceEx(HMODULE hModule, const char* pszResource, UINT width,
                                                    UINT height, UINT mipLevels, DWORD usage,
                                                    D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                                    DWORD mipFilter, D3DCOLOR colorKey,
                                                    D3DXIMAGE_INFO* pSrcInfo, const PALETTEENTRY* pPalette) {
  IDirect3DDevice9* pDevice = CreationDevice();
  if (pDevice == nullptr) return E_FAIL;
  ApplyMipRule(usage, mipLevels, pool, true);
  D3DXArgs args(pPalette, pSrcInfo);
  const HRESULT hr = D3DXCreateTextureFromResourceExA(pDevice, hModule, pszResource, width, height, mipLevels,
                                                      usage, format, pool, filter, mipFilter, colorKey,
                                                      &args.info, args.palette, &m_pD3DTex);
  // A resource may be given by number instead of by name, with the number packed into the pointer.
  // Such a pointer must not be read as text. Number 101 is stored in m_dwOffset with an empty
  // source name and gets the key "FromResource" with kind 101.
  const bool numbered = IS_INTRESOURCE(pszResource);
  if (FAILED(hr)) {
    const std::string name = numbered ? std::to_string(reinterpret_cast<uintptr_t>(pszResource))
                                      : std::string(pszResource != nullptr ? pszResource : "");
    return Report(hr, ("CreateTextureFromResourceEx::D3DXCreateTextureFromResourceEx, resource " + name).c_str());
  }
  RecordParams(format, mipLevels, usage, pool, filter, mipFilter, colorKey, m_Param.m_UserValueB);
  RecordImage(numbered ? "" : pszResource, NDXTEX_SRC_RESOURCE, args.info, args.palette, pPalette != nullptr);
  // Holds the module handle here, not pixel data; RestoreFromResource casts it back.
  m_SourceInfo.m_pData = hModule;
  m_SourceInfo.m_dwOffset = numbered ? uint32_t(reinterpret_cast<uintptr_t>(pszResource)) : 0;
  if (numbered) {
    SetKey("FromResource", m_SourceInfo.m_dwOffset);
  } else {
    SetKey(pszResource, 0xFFFFFFFF);
  }
  FinishCreation();
  return hr;
}

HRESULT CNDxStdTexture::CreateTextureFromCallback(CreateTextureCallback fnCallback, uint32_t userValueA,
                                                  D3DFORMAT format, UINT width, UINT height, UINT mipLevels,
                                                  DWORD usage, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                                  uint32_t userValueB, const char* pszName,
                                                  uint32_t srcOffset, const void* pData, int32_t dataSize,
                                                  D3DFORMAT srcFormat, uint32_t srcFlags, D3DCOLOR colorKey,
                                                  const PALETTEENTRY* pPalette) {
  IDirect3DDevice9* pDevice = CreationDevice();
  if (pDevice == nullptr) return E_FAIL;
  if (fnCallback == nullptr) return D3DERR_INVALIDCALL;
  if (!IsPow2OrDefault(width) || !IsPow2OrDefault(height)) return GRAPHICS_ERR_NOT_POW2;
  // Applied before the call, so the callback receives the same usage and level count that are
  // recorded afterwards.
  ApplyMipRule(usage, mipLevels, pool, false);
  PALETTEENTRY palette[256] = {};
  // The callback gets a local copy of 256 entries, zeros if the caller gave none; the flag after
  // it in the call tells the two cases apart.
  if (pPalette != nullptr) std::memcpy(palette, pPalette, sizeof palette);
  PALETTEENTRY paletteOut[256] = {};
  int32_t paletteUsed = 0;
  const HRESULT hr =
      fnCallback(GetGraphics(), userValueA, format, width, height, mipLevels, usage, pool, filter, mipFilter,
                 userValueB, pszName, srcOffset, pData, dataSize, srcFormat, srcFlags, colorKey, palette,
                 pPalette != nullptr, paletteOut, &paletteUsed, &m_pD3DTex);
  if (FAILED(hr)) return Report(hr, "CreateTextureFromCallback::func");
  RecordParams(format, mipLevels, usage, pool, filter, mipFilter, colorKey, userValueB);
  m_strSourceName = pszName != nullptr ? pszName : "";
  m_SourceInfo.m_dwOffset = srcOffset;
  // With NDXTEX_SRC_KEEP_DATA the pointer itself is kept, not a copy, so the caller's block must
  // stay valid as long as the texture may be restored. Without the flag a restore reads the bytes
  // again from the file named by pszName.
  m_SourceInfo.m_pData = (srcFlags & NDXTEX_SRC_KEEP_DATA) ? pData : nullptr;
  m_SourceInfo.m_lDataSize = dataSize;
  m_SourceInfo.m_Format = srcFormat;
  m_SourceInfo.m_nWidth = width;
  m_SourceInfo.m_nHeight = height;
  m_SourceInfo.m_dwUserValueA = userValueA;
  // The caller's palette wins. One returned by the callback is kept only for palettized source
  // data or when the callback reports used entries.
  if (pPalette != nullptr) {
    KeepPalette(palette);
  } else if (srcFormat == D3DFMT_P8 || paletteUsed > 0) {
    KeepPalette(paletteOut);
  }
  m_SourceInfo.m_dwFlags = srcFlags | NDXTEX_SRC_CALLBACK;
  m_fnCreateCallback = fnCallback;
  // The source offset serves as the key's kind, so images at different offsets of one file get
  // different keys.
  SetKey(m_strSourceName.c_str(), srcOffset);
  FinishCreation();
  return hr;
}

HRESULT CNDxStdTexture::CreateTexture(uint32_t userValueA, D3DFORMAT format, UINT width, UINT height,
                                      UINT mipLevels, DWORD usage, D3DPOOL pool, DWORD filter,
                                      DWORD mipFilter, uint32_t userValueB, const char* pszName,
                                      uint32_t srcOffset, const void* pData, int32_t dataSize,
                                      D3DFORMAT srcFormat, uint32_t srcFlags, D3DCOLOR colorKey,
                                      const PALETTEENTRY* pPalette) {
  const HRESULT hr = CreateTextureFromCallback(
      Default_CreateTextureCallback, userValueA, format, width, height, mipLevels, usage, pool, filter,
      mipFilter, userValueB, pszName, srcOffset, pData, dataSize, srcFormat, srcFlags, colorKey, pPalette);
  // A failure is reported a second time here, after CreateTextureFromCallback, so the messages
  // show the path of the call.
  return FAILED(hr) ? Report(hr, "CreateTexture::CreateTextureFromCallback") : hr;
}

HRESULT CNDxStdTexture::Default_CreateTextureCallback(
    CNDxGraphics* pGraphics, uint32_t, D3DFORMAT format, UINT width, UINT height, UINT mipLevels, DWORD usage,
    D3DPOOL pool, DWORD filter, DWORD mipFilter, uint32_t, const char*, uint32_t srcOffset, const void* pData,
    int32_t dataSize, D3DFORMAT srcFormat, uint32_t srcFlags, D3DCOLOR colorKey,
    const PALETTEENTRY* pSrcPalette, int, PALETTEENTRY*, int32_t*, IDirect3DTexture9** ppTexture) {
  NASSERT(pGraphics != 0);
  NASSERT(pGraphics->IsInited());
  NASSERT(pGraphics->GetD3DDevice() != 0);
  if (ppTexture == nullptr) {
    NASSERT(ppTexture != 0);
    return D3DERR_INVALIDCALL;
  }
  *ppTexture = nullptr;
  if (pGraphics == nullptr || pGraphics->GetD3DDevice() == nullptr || pData == nullptr || dataSize < 0)
    return D3DERR_INVALIDCALL;
  // Harmless when repeated: values that already went through this rule come out unchanged. It
  // matters for callers that come here directly.
  ApplyMipRule(usage, mipLevels, pool, false);
  const BYTE* source = static_cast<const BYTE*>(pData);
  uint64_t available = uint64_t(dataSize);
  // The data size is not reduced by the offset, so it has to count the bytes that follow the
  // offset.
  if (srcFlags & NDXTEX_SRC_OFFSET) {
    source += srcOffset;  // the caller's block holds the offset
  }
  const UINT pitch = NDxCalcFormatPitch(srcFormat, width);
  // Multiplied in 64 bits so that large sizes cannot wrap. At 256 by 256 with four bytes per
  // pixel, the pitch is 1024 and 262144 bytes are needed.
  const uint64_t needed = uint64_t(pitch) * height;
  if (srcFlags & (NDXTEX_SRC_LZ1 | NDXTEX_SRC_LZ2)) {
    std::vector<BYTE>& buffer = DecodeBuffer();
    // Caps the decoded size at 1 GiB before memory is requested, which also keeps the casts to 32
    // bits exact.
    if (needed > 0x40000000u) return D3DERR_INVALIDCALL;
    // Zeroing matters because the buffer is reused: a stream that decodes to less than the full
    // size leaves zeros, not pixels of an earlier texture.
    buffer.assign(size_t(needed), 0);
    uint32_t written = 0;
    // If both compression flags are set, the first one decides.
    const bool lz1 = (srcFlags & NDXTEX_SRC_LZ1) != 0;
    const bool decoded =
        lz1 ? NLZDecompress(buffer.data(), uint32_t(needed), written, source, uint32_t(dataSize))
            : NLZDecompress2(buffer.data(), uint32_t(needed), written, source, uint32_t(dataSize));
    if (!decoded) {
      NASSERT(decoded);
      pGraphics->DisplayError(
          E_FAIL, 3,
          lz1 ? "Default_CreateTextureCallback::Decode" : "Default_CreateTextureCallback::Decode2");
      return E_FAIL;
    }
    source = buffer.data();
    // The compressed size says nothing about the pixel count, so the length check below has to use
    // the decoded size.
    available = needed;
  }
  // A pitch of 0 makes the needed size 0 as well, which would pass the length check, so it is
  // refused first.
  if (pitch == 0) {
    NASSERT(pitch != 0);
    return pGraphics->DisplayError(D3DERR_INVALIDCALL, 3,
                                   "Default_CreateTextureCallback::NDxCalcFormatPitch");
  }
  // Data shorter than its pixels would be read past its end: refused as a failed load.
  if (available < needed) {
    return pGraphics->DisplayError(D3DERR_INVALIDCALL, 3,
                                   "Default_CreateTextureCallback::D3DXLoadSurfaceFromMemory");
  }
  const t_NDxCanvas canvas{source, srcFormat, pitch, width, height, pSrcPalette};
  return NDxCreateTextureFromCanvas(pGraphics, "Default_CreateTextureCallback", canvas, width, height,
                                    mipLevels, usage, format, pool, filter, mipFilter, colorKey, ppTexture);
}

bool CNDxStdTexture::SetupPalette(int nPalette) {
  // No texture means nothing to do and counts as success, while a texture that is not palettized,
  // or has no kept entries, gives false.
  if (m_pD3DTex == nullptr) return true;
  if (!m_SourceInfo.m_pPalette || m_Format != D3DFMT_P8) return false;
  auto* pPalette = new (std::nothrow) CNDxPalette(GetGraphics(), nPalette);
  if (pPalette == nullptr) {
    NASSERT(pPalette != 0);
    return false;
  }
  pPalette->SetEntries(m_SourceInfo.m_pPalette.get());
  // The exchange hands back the former palette, and its reference is released here.
  if (CNDxPalette* pOld = ExchangePalette(pPalette)) pOld->Release();
  pPalette->SetContainer(GetGraphics()->m_pPaletteContainer);
  return true;
}

HRESULT CNDxStdTexture::StoreTexture() {
  D3DSURFACE_DESC desc{};
  // Pixels are saved only for textures without a source to reload from, unless the owner redraws
  // them. Default-pool textures are tried only if they are render targets or dynamic. After an
  // earlier StoreTexture the pointer is null, so a second call leaves the pixels saved before in
  // place.
  const bool saves =
      (m_SourceInfo.m_dwFlags & NDXTEX_SRC_KIND_MASK) == NDXTEX_SRC_NULL &&
      !(m_Param.m_UserValueB & kNoPixelSaving) && m_pD3DTex != nullptr &&
      SUCCEEDED(m_pD3DTex->GetLevelDesc(0, &desc)) &&
      (desc.Pool != D3DPOOL_DEFAULT || (desc.Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)));
  D3DLOCKED_RECT locked{};
  if (saves &&
      SUCCEEDED(m_pD3DTex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY | D3DLOCK_NO_DIRTY_UPDATE))) {
    // Covers whole rows of level 0, padding included: 256 rows with a pitch of 1024 give 262144
    // bytes. Other levels are not saved.
    const uint32_t size = desc.Height * uint32_t(locked.Pitch);
    TNref_ptr<CNTmpMem> pMem(new CNTmpMem(size));
    uint32_t written = 0;
    if (pMem->Write(locked.pBits, size, written)) {
      m_pTmpMem = pMem;
    } else {
      NASSERT_FAIL("!TmpMem->Write()");
    }
    m_pD3DTex->UnlockRect(0);
    if (m_pTmpMem.IsEmpty()) NASSERT_FAIL("StoreTexture()");
  }
  ReleaseD3DTexture();
  return S_OK;
}

HRESULT CNDxStdTexture::RestoreTexture() {
  NASSERT(m_pD3DTex == 0);
  // Device events also reach objects that were never created or were released; for them this is a
  // success without work.
  if (!m_bCreated) return S_OK;
  if (Device() == nullptr) return E_FAIL;
  const HRESULT hr = m_pTmpMem.IsEmpty() ? RestoreFromSource() : RestoreFromSavedPixels();
  if (FAILED(hr)) return hr;
  RecordLevel0();
  // A palette whose index is still negative is offered to the palette container again.
  if (m_pPalette != nullptr && m_pPalette->GetIndex() < 0 && GetGraphics()->m_pPaletteContainer != nullptr) {
    m_pPalette->SetContainer(GetGraphics()->m_pPaletteContainer);
  }
  return S_OK;
}

HRESULT CNDxStdTexture::RestoreFromSavedPixels() {
  std::vector<BYTE> buffer(m_pTmpMem->GetUseSize());
  uint32_t dwReadBytes = 0;
  if (!m_pTmpMem->Read(buffer.data(), uint32_t(buffer.size()), dwReadBytes)) {
    NASSERT_FAIL("!m_pTmpMem->Read()");
    return E_FAIL;
  }
  if (dwReadBytes != buffer.size()) {
    NASSERT(dwReadBytes == buffer.size());
    return E_FAIL;
  }
  // The saved bytes come from the texture itself, so the call passes m_Format as their format and
  // not that of the source. Without a recorded callback the default one rebuilds the texture.
  CreateTextureCallback fn = m_fnCreateCallback ? m_fnCreateCallback : Default_CreateTextureCallback;
  const HRESULT hr = fn(GetGraphics(), m_SourceInfo.m_dwUserValueA, D3DFORMAT(m_Param.m_Format),
                        m_SourceInfo.m_nWidth, m_SourceInfo.m_nHeight, m_Param.m_MipLevels, m_Param.m_Usage,
                        D3DPOOL(m_Param.m_Pool), m_Param.m_Filter, m_Param.m_MipFilter, m_Param.m_UserValueB,
                        nullptr, 0, buffer.data(), int32_t(buffer.size()), m_Format, m_SourceInfo.m_dwFlags,
                        m_Param.m_ColorKey, m_SourceInfo.m_pPalette.get(), 1, nullptr, nullptr, &m_pD3DTex);
  if (FAILED(hr)) return Report(hr, "RestoreTexture::func");
  // Dropped only after success, so that a failed restore can be tried again with the same pixels.
  m_pTmpMem.Release();
  return hr;
}

HRESULT CNDxStdTexture::RestoreFromSource() {
  switch (m_SourceInfo.m_dwFlags & NDXTEX_SRC_KIND_MASK) {
    case NDXTEX_SRC_NULL: {
      // Checked again because the device may have been reset or replaced since the creation and
      // may no longer accept this format.
      if (NeedsFormatCheck(m_Param.m_Usage)) {
        const HRESULT hr = GetGraphics()->CheckDeviceFormatNow(m_Param.m_Usage, D3DRTYPE_TEXTURE, m_Format);
        if (FAILED(hr)) return hr;
      }
      const HRESULT hr =
          D3DXCreateTexture(Device(), m_nWidth, m_nHeight, m_Param.m_MipLevels, m_Param.m_Usage,
                            D3DFORMAT(m_Param.m_Format), D3DPOOL(m_Param.m_Pool), &m_pD3DTex);
      return FAILED(hr) ? Report(hr, "RestoreTexture::D3DXCreateTexture") : hr;
    }
    case NDXTEX_SRC_CALLBACK:
      return RestoreFromCallbackData();
    case NDXTEX_SRC_FILE_OWN_SIZE:
    case NDXTEX_SRC_FILE:
      return RestoreFromFile((m_SourceInfo.m_dwFlags & NDXTEX_SRC_KIND_MASK) == NDXTEX_SRC_FILE_OWN_SIZE);
    case NDXTEX_SRC_RESOURCE_OWN_SIZE:
    case NDXTEX_SRC_RESOURCE:
      return RestoreFromResource((m_SourceInfo.m_dwFlags & NDXTEX_SRC_KIND_MASK) ==
                                 NDXTEX_SRC_RESOURCE_OWN_SIZE);
    default:
      // An unknown source kind counts as success, although no texture is made.
      return S_OK;
  }
}

HRESULT CNDxStdTexture::RestoreFromCallbackData() {
  NASSERT(m_SourceInfo.m_lDataSize > 0);
  if (m_SourceInfo.m_lDataSize <= 0) return E_FAIL;
  std::vector<BYTE> bytes;
  const void* pData = m_SourceInfo.m_pData;
  // Without kept data the source name is the path of a file, and the recorded range must be
  // present there in full.
  if (!(m_SourceInfo.m_dwFlags & NDXTEX_SRC_KEEP_DATA)) {
    if (!ReadFileRange(m_strSourceName, m_SourceInfo.m_dwOffset, uint32_t(m_SourceInfo.m_lDataSize), bytes))
      return E_FAIL;
    pData = bytes.data();
  }
  const HRESULT hr =
      m_fnCreateCallback(GetGraphics(), m_SourceInfo.m_dwUserValueA, D3DFORMAT(m_Param.m_Format), m_nWidth,
                         m_nHeight, m_Param.m_MipLevels, m_Param.m_Usage, D3DPOOL(m_Param.m_Pool),
                         m_Param.m_Filter, m_Param.m_MipFilter, m_Param.m_UserValueB, nullptr, 0, pData,
                         m_SourceInfo.m_lDataSize, m_SourceInfo.m_Format, m_SourceInfo.m_dwFlags,
                         m_Param.m_ColorKey, m_SourceInfo.m_pPalette.get(), 1, nullptr, nullptr, &m_pD3DTex);
  return FAILED(hr) ? Report(hr, "RestoreTexture::m_fnCreateCallback") : hr;
}

HRESULT CNDxStdTexture::RestoreFromFile(bool bOwnSize) {
  const HRESULT hr = D3DXCreateTextureFromFileExA(
      Device(), m_strSourceName.c_str(), bOwnSize ? D3DX_DEFAULT : m_nWidth,
      bOwnSize ? D3DX_DEFAULT : m_nHeight, m_Param.m_MipLevels, m_Param.m_Usage, D3DFORMAT(m_Param.m_Format),
      D3DPOOL(m_Param.m_Pool), m_Param.m_Filter, m_Param.m_MipFilter, m_Param.m_ColorKey, nullptr,
      bOwnSize ? nullptr : m_SourceInfo.m_pPalette.get(), &m_pD3DTex);
  return FAILED(hr) ? Report(hr, "RestoreTexture::D3DXCreateTextureFromFileEx") : hr;
}

HRESULT CNDxStdTexture::RestoreFromResource(bool bOwnSize) {
  const char* pszResource =
      m_SourceInfo.m_dwOffset != 0 ? MAKEINTRESOURCEA(m_SourceInfo.m_dwOffset) : m_strSourceName.c_str();
  const HRESULT hr = D3DXCreateTextureFromResourceExA(
      Device(), static_cast<HMODULE>(const_cast<void*>(m_SourceInfo.m_pData)), pszResource,
      bOwnSize ? D3DX_DEFAULT : m_nWidth, bOwnSize ? D3DX_DEFAULT : m_nHeight, m_Param.m_MipLevels,
      m_Param.m_Usage, D3DFORMAT(m_Param.m_Format), D3DPOOL(m_Param.m_Pool), m_Param.m_Filter,
      m_Param.m_MipFilter, m_Param.m_ColorKey, nullptr, bOwnSize ? nullptr : m_SourceInfo.m_pPalette.get(),
      &m_pD3DTex);
  return FAILED(hr) ? Report(hr, "RestoreTexture::D3DXCreateTextureFromResourceEx") : hr;
}

// Returns the object to its state after construction, so that it can be created again, except that
// the key and the container stay until the next creation sets them. Clearing m_bCreated keeps
// later device events from rebuilding the texture.
void CNDxStdTexture::Release() {
  ReleaseD3DTexture();
  if (CNDxPalette* pPalette = TakePalette()) pPalette->Release();
  m_pTmpMem.Release();
  m_SourceInfo = SourceInfo{};
  RecordParams(D3DFMT_UNKNOWN, D3DX_DEFAULT, 0, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, 0);
  m_strSourceName.clear();
  m_fnCreateCallback = nullptr;
  m_bCreated = false;
}

}  // namespace qvk
