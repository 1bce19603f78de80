/*
 * Saves the back buffer or the visible screen to an image file with a time-stamped name.
 * NDxSaveScreenShot checks the device, obtains a surface, finds an unused file name and then picks
 * the writer: BMP is built by hand in NDxSaveSurfaceToBmp, other formats go to D3DX. The surface
 * is owned by NDxSaveScreenShot from the moment it is obtained and released once, after the
 * writing.
 */
#include "DX9_NDxScreenShot.h"

#include "Bas_GNStr.h"
#include "DX9_NDxFormat.h"
#include "Sys_CNFile.h"
#include "Sys_CustomAssert.h"
#include "Sys_NFileFunc.h"

#include <d3dx9image.h>

#include <memory>
#include <new>
#include <string>

namespace qvk {
namespace {

constexpr DWORD kBmpHeaders = 54;
// The order follows D3DXIMAGE_FILEFORMAT, because nFormat serves both as an index here and as the
// D3DX value: 1 is jpg in both.
const char* const kExtensions[] = {".bmp", ".jpg", ".tga", ".png", ".dds", ".ppm", ".dib"};

// Blue, green, red of one pixel of a supported format.
void ToBgr(D3DFORMAT format, const BYTE* pixel, BYTE* out) {
  // These formats already lie in memory as blue, green, red, so the bytes are copied as they are.
  if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
    out[0] = pixel[0];
    out[1] = pixel[1];
    out[2] = pixel[2];
    return;
  }
  const uint32_t v = pixel[0] | (pixel[1] << 8);
  // Copies the top bits into the low ones to reach the full range: 31 gives 248 + 7 = 255, and 16
  // gives 128 + 4 = 132.
  auto five = [](uint32_t c) { return BYTE(c * 8 + c / 4); };
  out[0] = five(v & 31);
  if (format == D3DFMT_R5G6B5) {
    const uint32_t g = (v >> 5) & 63;
    out[1] = BYTE(g * 4 + g / 16);
    // No mask is needed, as v has only 16 bits; the 1555 branch below must mask to drop bit 15.
    out[2] = five(v >> 11);
  } else {
    out[1] = five((v >> 5) & 31);
    out[2] = five((v >> 10) & 31);
  }
}

bool IsBmpSource(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 ||
         format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

void Put32(BYTE* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = BYTE(value >> (8 * i));
}

// Writes only the fields that are not zero, so the buffer must arrive zeroed.
void WriteHeaders(BYTE* file, UINT width, UINT height, DWORD fileSize) {
  file[0] = 'B';
  file[1] = 'M';
  Put32(file + 2, fileSize);
  Put32(file + 10, kBmpHeaders);
  Put32(file + 14, 40);
  Put32(file + 18, width);
  Put32(file + 22, height);
  file[26] = 1;
  file[28] = 24;
}

// The first free name: folder\name.ext, else folder\name_0001.ext and on.
bool FreeName(const std::string& folder, const std::string& name, const char* ext, std::string& out) {
  char found[MAX_PATH];
  out = folder + "\\" + name;
  // Each turn tests the name built by the turn before, starting with the plain one. Suffixes run
  // from _0001 to _9999; if all are taken the shot is given up.
  for (int n = 1; SearchPathA(nullptr, (out + ext).c_str(), nullptr, MAX_PATH, found, nullptr) != 0; ++n) {
    if (n > 9999) return false;
    out = FormatStdString("%s\\%s_%04d", folder.c_str(), name.c_str(), n);
  }
  out += ext;
  return true;
}

// The surface to save: the back buffer, or the screen copied into an
// A8R8G8B8 system-memory surface (the back buffer when none can be made).
IDirect3DSurface9* ShotSurface(IDirect3DDevice9* pDevice, bool bUseBackBuffer, UINT swapChain) {
  IDirect3DSurface9* pBack = nullptr;
  if (FAILED(pDevice->GetBackBuffer(swapChain, 0, D3DBACKBUFFER_TYPE_MONO, &pBack))) return nullptr;
  if (bUseBackBuffer) return pBack;
  D3DSURFACE_DESC desc{};
  pBack->GetDesc(&desc);
  IDirect3DSurface9* pFront = nullptr;
  if (FAILED(pDevice->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                  &pFront, nullptr)))
    return pBack;
  // The back buffer was only needed for its size here. Each way out of the function hands over
  // exactly one reference or null.
  pBack->Release();
  if (FAILED(pDevice->GetFrontBufferData(swapChain, pFront))) {
    pFront->Release();
    return nullptr;
  }
  return pFront;
}

}  // namespace

bool NDxSaveSurfaceToBmp(const char* pszPath, IDirect3DSurface9* pSurface, const D3DSURFACE_DESC* pDesc) {
  if (!IsBmpSource(pDesc->Format)) {
    NASSERT_FAIL("未サポートのサーフェースピクセルフォーマット");
    return false;
  }
  const UINT bytes = NDxGetFormatBytes(pDesc->Format);
  D3DLOCKED_RECT locked{};
  if (FAILED(pSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY | D3DLOCK_NOSYSLOCK))) return false;
  // BMP rows are padded to 4 bytes: width 5 needs 15 and takes 16, width 4 takes exactly 12.
  const DWORD rowBytes = (pDesc->Width * 3 + 3) & ~3u;
  const DWORD fileSize = kBmpHeaders + rowBytes * pDesc->Height;
  // The trailing parentheses zero the buffer, which covers the row padding and the header fields
  // left unwritten.
  std::unique_ptr<BYTE[]> file(new (std::nothrow) BYTE[fileSize]());
  if (!file) {
    pSurface->UnlockRect();
    NASSERT_FAIL("メモリが確保できません");
    return false;
  }
  WriteHeaders(file.get(), pDesc->Width, pDesc->Height, fileSize);
  for (UINT y = 0; y < pDesc->Height; ++y) {
    // A positive BMP height means the bottom row comes first, so file row 0 is read from surface
    // row Height - 1. Pitch is used for the step because surface rows may be wider than their
    // pixels.
    const BYTE* row = static_cast<const BYTE*>(locked.pBits) + size_t(pDesc->Height - 1 - y) * locked.Pitch;
    BYTE* out = file.get() + kBmpHeaders + size_t(y) * rowBytes;
    for (UINT x = 0; x < pDesc->Width; ++x) ToBgr(pDesc->Format, row + x * bytes, out + x * 3);
  }
  pSurface->UnlockRect();
  CNFile out;
  DWORD written = 0;
  return out.OpenWrite(pszPath, false) && out.Write(file.get(), fileSize, &written) && written == fileSize;
}

bool NDxSaveScreenShot(IDirect3DDevice9* pDevice, HWND, const char* pszFolder, const char* pszPrefix,
                       bool bUseBackBuffer, int nFormat, UINT swapChain) {
  if (pDevice == nullptr || FAILED(pDevice->TestCooperativeLevel())) return false;
  IDirect3DSurface9* pSurface = ShotSurface(pDevice, bUseBackBuffer, swapChain);
  if (pSurface == nullptr) return false;
  // An unknown format falls back to 0, the hand-written BMP, which also keeps the extension index
  // in range.
  if (nFormat < 1 || nFormat > 6) nFormat = 0;
  // An empty folder would put the shot at the root of the drive: it is the current one, as null is.
  const std::string folder = pszFolder != nullptr && pszFolder[0] != '\0' ? pszFolder : ".";
  if (pszFolder != nullptr && pszFolder[0] != '\0') NCreateDirectory(pszFolder, false);
  SYSTEMTIME t;
  GetLocalTime(&t);
  // The last field is hundredths of a second, 987 ms giving 98; shots within the same hundredth
  // are told apart by FreeName.
  const std::string name =
      FormatStdString("%s%04d%02d%02d%02d%02d%02d%02d", pszPrefix ? pszPrefix : "", t.wYear, t.wMonth, t.wDay,
                      t.wHour, t.wMinute, t.wSecond, t.wMilliseconds / 10);
  std::string path;
  bool saved = FreeName(folder, name, kExtensions[nFormat], path);
  if (saved && nFormat == 0) {
    D3DSURFACE_DESC desc{};
    saved = SUCCEEDED(pSurface->GetDesc(&desc)) && NDxSaveSurfaceToBmp(path.c_str(), pSurface, &desc);
  } else if (saved) {
    saved = SUCCEEDED(
        D3DXSaveSurfaceToFileA(path.c_str(), D3DXIMAGE_FILEFORMAT(nFormat), pSurface, nullptr, nullptr));
  }
  pSurface->Release();
  return saved;
}

}  // namespace qvk
