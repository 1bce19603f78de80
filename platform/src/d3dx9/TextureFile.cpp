// Textures made from image files and surfaces saved to them.
#include "SurfaceAccess.h"

#include <layer/paths.h>
#include <layer/resources.h>

#include "d3d9/Formats.h"
#include "d3d9/RasterQueue.h"
#include "d3d9/Resources.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace layer::d3dx9 {

d3d9::Image* WritableImage(IDirect3DSurface9* surface) {
  // The cast is unchecked, so the surface must be one of the layer's own. ReadSurface comes
  // through here too, so reading also waits for the queued draws and fails on a locked surface.
  auto* ours = static_cast<d3d9::Surface*>(surface);
  d3d9::RunQueuedDraws();  // queued draws read and write surfaces
  if (ours == nullptr || ours->Locked() || !d3d9::IsColourFormat(ours->Pixels().format)) return nullptr;
  return &ours->Pixels();
}

namespace {

// 100 gives 128 and 0 gives 1. The second test stops at 0x80000000, where one more shift would
// give 0 and the loop would never end.
UINT RoundUpPow2(UINT value) {
  UINT out = 1;
  while (out < value && out < 0x80000000u) out <<= 1;
  return out;
}

bool IsDefault(UINT size) {
  return size == 0 || size == D3DX_DEFAULT;
}

// The format the device stores for a requested one.
D3DFORMAT StoredFormat(D3DFORMAT format) {
  // A format the layer can store is kept. The ones listed below have no alpha, so X8R8G8B8 loses
  // nothing; anything else gets a format with alpha.
  if (d3d9::IsColourFormat(format)) return format;
  switch (format) {
    case D3DFMT_R8G8B8:
    case D3DFMT_L8:
    case D3DFMT_X4R4G4B4:
      return D3DFMT_X8R8G8B8;
    default:
      return D3DFMT_A8R8G8B8;
  }
}

// The caller's array must have room for 256 entries. It is zeroed first so that entries past a
// shorter palette read as 0; for a picture that is not P8 it stays untouched.
void CopyPalette(const Picture& picture, PALETTEENTRY* palette) {
  if (palette == nullptr || picture.format != D3DFMT_P8) return;
  std::memset(palette, 0, sizeof(PALETTEENTRY) * 256);
  std::copy(picture.palette.begin(), picture.palette.end(), palette);
}

// Each level is scaled from the full picture, not from the level above, so rounding does not add
// up down the chain. The first failure ends the loop.
HRESULT LoadLevels(IDirect3DTexture9* texture, const Picture& picture, DWORD filter, DWORD mipFilter) {
  const DWORD levels = texture->GetLevelCount();
  for (DWORD level = 0; level < levels; ++level) {
    IDirect3DSurface9* surface = nullptr;
    HRESULT hr = texture->GetSurfaceLevel(level, &surface);
    if (SUCCEEDED(hr)) {
      hr = StorePicture(surface, nullptr, picture, level == 0 ? filter : mipFilter);
      // GetSurfaceLevel hands out a reference, which must be given back even when StorePicture
      // fails.
      surface->Release();
    }
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

// The common end of file and resource loading. With default sizes a 100 x 60 picture gets a 128 x
// 64 texture, and LoadLevels scales the picture to that size unless the filter is
// D3DX_FILTER_NONE, which leaves the extra pixels 0.
HRESULT TextureFromPicture(IDirect3DDevice9* device, Picture& picture, UINT width, UINT height,
                           UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                           DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                           IDirect3DTexture9** texture) {
  // Holds the picture's own size and format, not the texture's, and is filled even if creating the
  // texture then fails.
  if (srcInfo != nullptr) {
    *srcInfo = {picture.width, picture.height, 1, 1, picture.format, D3DRTYPE_TEXTURE, picture.fileFormat};
  }
  CopyPalette(picture, palette);
  if (colorKey != 0) {
    // Keying changes the picture before it is scaled; the palette copied above keeps its colours.
    for (uint32_t& pixel : picture.argb) pixel = pixel == colorKey ? 0 : pixel;
  }
  if (format == D3DFMT_UNKNOWN) format = picture.format;
  // Default sizes are replaced by the picture's here, because D3DXCreateTexture would turn them
  // into 256.
  const HRESULT hr =
      D3DXCreateTexture(device, IsDefault(width) ? picture.width : width,
                        IsDefault(height) ? picture.height : height, mipLevels, usage, format, pool, texture);
  if (FAILED(hr)) return hr;
  const HRESULT loaded = LoadLevels(*texture, picture, filter, mipFilter);
  // Drops the partly filled texture, so the caller has nothing to release after this failure.
  if (FAILED(loaded)) {
    (*texture)->Release();
    *texture = nullptr;
  }
  return loaded;
}

// The whole file; HRESULT_FROM_WIN32 of the open failure otherwise.
HRESULT ReadWholeFile(LPCSTR path, std::vector<uint8_t>& bytes) {
  std::string host;
  if (path == nullptr) return D3DERR_INVALIDCALL;
  if (!ToHostPath(path, host)) return HRESULT_FROM_WIN32(GetLastError());
  std::FILE* file = std::fopen(host.c_str(), "rb");
  if (file == nullptr) return HRESULT_FROM_WIN32(FileErrorFromErrno(errno, host));
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  // fread returns 0 both at the end of the file and on an error. ferror tells them apart and has
  // to run before the stream is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? E_FAIL : S_OK;
}

bool WriteWholeFile(LPCSTR path, const std::vector<uint8_t>& bytes) {
  std::string host;
  if (path == nullptr || !ToHostPath(path, host)) return false;
  std::FILE* file = std::fopen(host.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may fail to reach the file until fclose, so its result counts too. It stands
  // first so that the file is closed after a short write as well.
  return std::fclose(file) == 0 && written;
}

bool ReadSurface(IDirect3DSurface9* surface, const RECT* rect, Picture& picture) {
  const d3d9::Image* image = WritableImage(surface);
  if (image == nullptr) return false;
  const RECT area = rect ? *rect : RECT{0, 0, LONG(image->width), LONG(image->height)};
  // The rectangle is checked against the image first, as the loops below pass its coordinates
  // straight to Read.
  if (area.left < 0 || area.top < 0 || area.right > LONG(image->width) || area.bottom > LONG(image->height) ||
      !picture.SetSize(UINT(area.right - area.left), UINT(area.bottom - area.top)))
    return false;
  picture.Allocate();
  for (UINT y = 0; y < picture.height; ++y) {
    for (UINT x = 0; x < picture.width; ++x)
      picture.At(x, y) = image->Read(area.left + int(x), area.top + int(y));
  }
  return true;
}

}  // namespace
}  // namespace layer::d3dx9

using namespace layer::d3dx9;

HRESULT WINAPI D3DXGetImageInfoFromFileInMemory(LPCVOID data, UINT size, D3DXIMAGE_INFO* info) {
  if (data == nullptr || size == 0 || info == nullptr) return D3DERR_INVALIDCALL;
  Picture picture;
  // The true asks for header data only, so the decoders can stop before the pixels. The format
  // reported is the file's, such as P8 for a paletted image, and info is left alone on failure.
  const HRESULT hr = DecodePicture({static_cast<const uint8_t*>(data), size}, picture, true);
  if (SUCCEEDED(hr)) {
    *info = {picture.width, picture.height, 1, 1, picture.format, D3DRTYPE_TEXTURE, picture.fileFormat};
  }
  return hr;
}

HRESULT WINAPI D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels,
                                 DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
  if (device == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // A default becomes 256 and other sizes go up to a power of two, so 300 makes a 512 texture.
  // Callers must not assume the size they asked for.
  width = RoundUpPow2(IsDefault(width) ? 256 : width);
  height = RoundUpPow2(IsDefault(height) ? 256 : height);
  // Direct3D takes 0 levels as a full chain down to 1 x 1.
  if (mipLevels == D3DX_DEFAULT) mipLevels = 0;
  return device->CreateTexture(width, height, mipLevels, usage, StoredFormat(format), pool, texture, nullptr);
}

namespace {

// A bitmap resource read as a 1-bit bitmap file would be: paletted, two entries.
bool PictureOfBitmap(const layer::BitmapResource& bitmap, Picture& picture) {
  if (bitmap.width <= 0 || !picture.SetSize(UINT(bitmap.width), UINT(bitmap.height))) return false;
  // Rows are padded to whole bytes: a width of 10 takes 17 / 8 = 2 bytes. The size test below
  // keeps the pixel loop inside bits.
  const size_t stride = (size_t(bitmap.width) + 7) / 8;
  if (bitmap.bits.size() < stride * picture.height) return false;
  picture.fileFormat = D3DXIFF_BMP;
  picture.format = D3DFMT_P8;
  for (uint32_t rgb : bitmap.colours)
    picture.palette.push_back({BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb), 0xFF});
  picture.Allocate();
  for (UINT y = 0; y < picture.height; ++y)
    for (UINT x = 0; x < picture.width; ++x) {
      // The highest bit is the leftmost pixel: x = 10 lies in byte 1 and is shifted down by 7 - 2
      // = 5. A set bit picks the second colour, so colours must have two entries.
      const bool set = (bitmap.bits[stride * y + x / 8] >> (7 - x % 8)) & 1;
      picture.At(x, y) = 0xFF000000 | (bitmap.colours[set ? 1 : 0] & 0xFFFFFF);
    }
  return true;
}

}  // namespace

HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                                   UINT width, UINT height, UINT mipLevels, DWORD usage,
                                                   D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                                   DWORD mipFilter, D3DCOLOR colorKey,
                                                   D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                                   IDirect3DTexture9** texture) {
  if (device == nullptr || data == nullptr || size == 0 || texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  Picture picture;
  const HRESULT hr = DecodePicture({static_cast<const uint8_t*>(data), size}, picture, false);
  if (FAILED(hr)) return hr;
  return TextureFromPicture(device, picture, width, height, mipLevels, usage, format, pool, filter, mipFilter,
                            colorKey, srcInfo, palette, texture);
}

HRESULT WINAPI D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR srcFile, UINT width, UINT height,
                                            UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture) {
  // Cleared ahead of the argument test, so the caller sees null even when device is what was
  // wrong.
  if (texture != nullptr) *texture = nullptr;
  if (device == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
  std::vector<uint8_t> bytes;
  const HRESULT hr = ReadWholeFile(srcFile, bytes);
  if (FAILED(hr)) return hr;
  // An empty file counts as bad data; passed on, its size of 0 would come back as
  // D3DERR_INVALIDCALL instead.
  if (bytes.empty()) return D3DXERR_INVALIDDATA;
  return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), width, height,
                                             mipLevels, usage, format, pool, filter, mipFilter, colorKey,
                                             srcInfo, palette, texture);
}

HRESULT WINAPI D3DXCreateTextureFromResourceExA(IDirect3DDevice9* device, HMODULE module, LPCSTR resource,
                                                UINT width, UINT height, UINT mipLevels, DWORD usage,
                                                D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                                D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo,
                                                PALETTEENTRY* palette, IDirect3DTexture9** texture) {
  if (texture != nullptr) *texture = nullptr;
  if (device == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
  const layer::BitmapResource* bitmap = layer::FindBitmap(module, resource);
  Picture picture;
  if (bitmap == nullptr || !PictureOfBitmap(*bitmap, picture)) return D3DXERR_INVALIDDATA;
  return TextureFromPicture(device, picture, width, height, mipLevels, usage, format, pool, filter, mipFilter,
                            colorKey, srcInfo, palette, texture);
}

HRESULT WINAPI D3DXSaveSurfaceToFileA(LPCSTR destFile, D3DXIMAGE_FILEFORMAT destFormat,
                                      IDirect3DSurface9* srcSurface, const PALETTEENTRY*,
                                      const RECT* srcRect) {
  Picture picture;
  if (destFile == nullptr || !ReadSurface(srcSurface, srcRect, picture)) return D3DERR_INVALIDCALL;
  std::vector<uint8_t> bytes;
  // Encoding ends in memory before the file is opened, so a format that cannot be encoded does not
  // truncate an existing file.
  if (!EncodePicture(destFormat, picture, bytes)) return D3DERR_INVALIDCALL;
  return WriteWholeFile(destFile, bytes) ? D3D_OK : E_FAIL;
}
