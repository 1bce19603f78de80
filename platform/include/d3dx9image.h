// D3DX 9 image files: textures and surfaces from BMP, PNG, JPEG, TGA, DDS and
// PPM files, surfaces saved to them.
//
// What the layer does:
// - Files are recognised by their content, never by their name. BMP (1, 4, 8,
//   16, 24 and 32 bits, uncompressed or bit fields), PNG, JPEG, TGA (types 1, 2,
//   3, 9, 10, 11), DDS (uncompressed masks and DXT1-5) and PPM (P3, P5, P6) are
//   read; other content gives D3DXERR_INVALIDDATA. A missing file gives
//   HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
// - Paletted sources report D3DFMT_P8 in the image information and hand their
//   palette out, but load expanded: the device has no paletted textures.
// - Textures from resources are made from the two-colour bitmaps of the
//   module's resource table (layer/resources.h), read as a 1-bit bitmap file
//   would be; a missing resource (or any other kind) fails with
//   D3DXERR_INVALIDDATA.
// - JPEG is written at quality 100 without colour subsampling; it stays lossy.
// - DDS is written uncompressed in the surface's format; DIB as a BMP file.
#pragma once

#include <d3dx9tex.h>
#define D3DX_FILTER_MIRROR_U (1 << 16)
#define D3DX_FILTER_MIRROR_V (2 << 16)
#define D3DX_FILTER_DITHER (1 << 19)

#define D3DXERR_INVALIDDATA MAKE_HRESULT(1, 0x876, 2905)

typedef enum _D3DXIMAGE_FILEFORMAT {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5,
  D3DXIFF_DIB = 6,
  D3DXIFF_FORCE_DWORD = 0x7fffffff
} D3DXIMAGE_FILEFORMAT;

typedef struct _D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
} D3DXIMAGE_INFO;

// What a file in memory holds: size, format, kind of file.
HRESULT WINAPI D3DXGetImageInfoFromFileInMemory(LPCVOID data, UINT size, D3DXIMAGE_INFO* info);

// A texture: D3DX_DEFAULT or 0 sizes become 256, levels D3DX_DEFAULT or 0 a
// full chain; a size is rounded up to a power of two; D3DFMT_UNKNOWN and
// formats the device cannot store become the nearest one it can.
HRESULT WINAPI D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels,
                                 DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);

// A texture from a file's bytes: D3DX_DEFAULT sizes take the image's size
// rounded up to a power of two, D3DFMT_UNKNOWN the image's format (as the
// device can store it). The image is scaled by the filter to fit; pixels that
// equal the colour key (ARGB, 0 for none) become transparent black.
HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                                   UINT width, UINT height, UINT mipLevels, DWORD usage,
                                                   D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                                   DWORD mipFilter, D3DCOLOR colorKey,
                                                   D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                                   IDirect3DTexture9** texture);
// The same from a file by its path.
HRESULT WINAPI D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR srcFile, UINT width, UINT height,
                                            UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture);
#define D3DXCreateTextureFromFileEx D3DXCreateTextureFromFileExA
// Not available: D3DXERR_INVALIDDATA (see above).
HRESULT WINAPI D3DXCreateTextureFromResourceExA(IDirect3DDevice9* device, HMODULE module, LPCSTR resource,
                                                UINT width, UINT height, UINT mipLevels, DWORD usage,
                                                D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                                D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo,
                                                PALETTEENTRY* palette, IDirect3DTexture9** texture);
#define D3DXCreateTextureFromResourceEx D3DXCreateTextureFromResourceExA

// Loads pixels of a source format (P8 with its palette, R8G8B8, A8R8G8B8,
// X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, X4R4G4B4, L8, A8L8) into a
// rectangle of a surface (null: the whole surface). A source rectangle of
// another size is scaled by the filter (D3DX_FILTER_NONE does not scale: the
// part outside the source stays transparent black). D3DERR_INVALIDCALL for a
// missing argument, a source format it cannot read or a P8 source without a
// palette.
HRESULT WINAPI D3DXLoadSurfaceFromMemory(IDirect3DSurface9* destSurface, const PALETTEENTRY* destPalette,
                                         const RECT* destRect, LPCVOID srcMemory, D3DFORMAT srcFormat,
                                         UINT srcPitch, const PALETTEENTRY* srcPalette, const RECT* srcRect,
                                         DWORD filter, D3DCOLOR colorKey);

// Saves a rectangle of a surface (null: all of it) to a file in one of the
// formats above; the file is created or replaced. D3DERR_INVALIDCALL for a
// bad argument or a surface it cannot lock, E_FAIL when the file cannot be
// written.
HRESULT WINAPI D3DXSaveSurfaceToFileA(LPCSTR destFile, D3DXIMAGE_FILEFORMAT destFormat,
                                      IDirect3DSurface9* srcSurface, const PALETTEENTRY* srcPalette,
                                      const RECT* srcRect);
#define D3DXSaveSurfaceToFile D3DXSaveSurfaceToFileA
