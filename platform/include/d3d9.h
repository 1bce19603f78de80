// Direct3D 9: the Direct3D object, its device and the device's resources,
// over the layer's software rasteriser.
//
// What the layer does where Windows would use the graphics hardware:
// - One adapter with one HAL device type; the mode list is fixed (see
//   IDirect3D9::EnumAdapterModes) and the real display mode never changes.
//   Full screen is a borderless desktop-size window with the back buffer scaled.
// - Drawing is the fixed-function subset the program uses: stage 0 with
//   DISABLE, SELECTARG1, SELECTARG2 and MODULATE; alpha test; Z test and write;
//   specular add; point and bilinear sampling of level 0 with every address
//   mode; the blend factors ZERO, ONE, SRC/INVSRC COLOR/ALPHA, DEST/INVDEST
//   COLOR/ALPHA and every blend op; colour-write mask; a 4x4 ordered dither on
//   targets with fewer than 8 bits a channel. Lighting, fog, stencil, stages
//   above 0, point lists, wireframe and shaders are not drawn: a draw that
//   needs them fails with D3DERR_INVALIDCALL and the layer logs it once.
// - Pre-transformed z outside [0, 1] is discarded per pixel.
// - A stage reading an unbound texture acts as SELECTARG1(CURRENT).
// - Device loss comes from the host (full-screen focus loss, minimise) or a
//   test (layer/d3d9_control.h); Reset fails while a D3DPOOL_DEFAULT resource
//   lives. Paletted, compressed, cube and volume textures and render-target
//   textures are reported unavailable.
#pragma once

#include <d3d9types.h>
#include <unknwn.h>
#include <win32.h>

struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DResource9;
struct IDirect3DBaseTexture9;
struct IDirect3DTexture9;
struct IDirect3DSurface9;
struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;
struct IDirect3DStateBlock9;
struct IDirect3DQuery9;
struct IDirect3DSwapChain9;
struct IDirect3DVertexShader9;
struct IDirect3DPixelShader9;
struct IDirect3DVertexDeclaration9;

typedef IDirect3D9* LPDIRECT3D9;
typedef IDirect3DDevice9* LPDIRECT3DDEVICE9;
typedef IDirect3DBaseTexture9* LPDIRECT3DBASETEXTURE9;
typedef IDirect3DTexture9* LPDIRECT3DTEXTURE9;
typedef IDirect3DSurface9* LPDIRECT3DSURFACE9;
typedef IDirect3DVertexBuffer9* LPDIRECT3DVERTEXBUFFER9;
typedef IDirect3DIndexBuffer9* LPDIRECT3DINDEXBUFFER9;
typedef IDirect3DStateBlock9* LPDIRECT3DSTATEBLOCK9;
typedef IDirect3DQuery9* LPDIRECT3DQUERY9;

extern const IID IID_IDirect3D9;
extern const IID IID_IDirect3DDevice9;
extern const IID IID_IDirect3DResource9;
extern const IID IID_IDirect3DBaseTexture9;
extern const IID IID_IDirect3DTexture9;
extern const IID IID_IDirect3DSurface9;
extern const IID IID_IDirect3DVertexBuffer9;
extern const IID IID_IDirect3DIndexBuffer9;
extern const IID IID_IDirect3DStateBlock9;
extern const IID IID_IDirect3DQuery9;

// The Direct3D object for SDK version 31 (D3D_SDK_VERSION); null for another
// version.
IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion);

struct IDirect3D9 : IUnknown {
  // 1: the layer's one adapter.
  STDMETHOD_(UINT, GetAdapterCount)() = 0;
  STDMETHOD(GetAdapterIdentifier)(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) = 0;
  // The modes of the fixed list in the given format (X8R8G8B8 or R5G6B5).
  STDMETHOD_(UINT, GetAdapterModeCount)(UINT adapter, D3DFORMAT format) = 0;
  STDMETHOD(EnumAdapterModes)(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode) = 0;
  // The desktop: its size, 60 Hz, X8R8G8B8.
  STDMETHOD(GetAdapterDisplayMode)(UINT adapter, D3DDISPLAYMODE* mode) = 0;
  STDMETHOD(CheckDeviceType)
  (UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat, BOOL windowed) = 0;
  STDMETHOD(CheckDeviceFormat)
  (UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE resourceType,
   D3DFORMAT checkFormat) = 0;
  // Only D3DMULTISAMPLE_NONE is available.
  STDMETHOD(CheckDeviceMultiSampleType)
  (UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType,
   DWORD* qualityLevels) = 0;
  STDMETHOD(CheckDepthStencilMatch)
  (UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
   D3DFORMAT depthStencilFormat) = 0;
  STDMETHOD(GetDeviceCaps)(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
  STDMETHOD_(HMONITOR, GetAdapterMonitor)(UINT adapter) = 0;
  STDMETHOD(CreateDevice)
  (UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
   D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice9** device) = 0;
};

struct IDirect3DResource9 : IUnknown {
  STDMETHOD(GetDevice)(IDirect3DDevice9** device) = 0;
  STDMETHOD_(DWORD, SetPriority)(DWORD priority) = 0;
  STDMETHOD_(DWORD, GetPriority)() = 0;
  STDMETHOD_(void, PreLoad)() = 0;
  STDMETHOD_(D3DRESOURCETYPE, GetType)() = 0;
};

struct IDirect3DBaseTexture9 : IDirect3DResource9 {
  STDMETHOD_(DWORD, SetLOD)(DWORD lod) = 0;
  STDMETHOD_(DWORD, GetLOD)() = 0;
  STDMETHOD_(DWORD, GetLevelCount)() = 0;
  STDMETHOD(SetAutoGenFilterType)(D3DTEXTUREFILTERTYPE filterType) = 0;
  STDMETHOD_(D3DTEXTUREFILTERTYPE, GetAutoGenFilterType)() = 0;
  // Fills the levels below 0 from level 0 (box filter) for AUTOGENMIPMAP textures.
  STDMETHOD_(void, GenerateMipSubLevels)() = 0;
};

struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
  STDMETHOD(GetLevelDesc)(UINT level, D3DSURFACE_DESC* desc) = 0;
  // The level's surface with a reference (counted on the texture).
  STDMETHOD(GetSurfaceLevel)(UINT level, IDirect3DSurface9** surface) = 0;
  STDMETHOD(LockRect)(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) = 0;
  STDMETHOD(UnlockRect)(UINT level) = 0;
  STDMETHOD(AddDirtyRect)(const RECT* dirtyRect) = 0;
};

struct IDirect3DSurface9 : IDirect3DResource9 {
  // The texture a level belongs to, with a reference; E_NOINTERFACE for others.
  STDMETHOD(GetContainer)(REFIID riid, void** container) = 0;
  STDMETHOD(GetDesc)(D3DSURFACE_DESC* desc) = 0;
  STDMETHOD(LockRect)(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) = 0;
  STDMETHOD(UnlockRect)() = 0;
  // GDI contexts on surfaces are not offered: D3DERR_INVALIDCALL.
  STDMETHOD(GetDC)(HDC* dc) = 0;
  STDMETHOD(ReleaseDC)(HDC dc) = 0;
};

struct IDirect3DVertexBuffer9 : IDirect3DResource9 {
  STDMETHOD(Lock)(UINT offset, UINT size, void** data, DWORD flags) = 0;
  STDMETHOD(Unlock)() = 0;
  STDMETHOD(GetDesc)(D3DVERTEXBUFFER_DESC* desc) = 0;
};

struct IDirect3DIndexBuffer9 : IDirect3DResource9 {
  STDMETHOD(Lock)(UINT offset, UINT size, void** data, DWORD flags) = 0;
  STDMETHOD(Unlock)() = 0;
  STDMETHOD(GetDesc)(D3DINDEXBUFFER_DESC* desc) = 0;
};

// Records render, sampler and texture-stage states, textures, the vertex
// format, the viewport and the transforms.
struct IDirect3DStateBlock9 : IUnknown {
  STDMETHOD(GetDevice)(IDirect3DDevice9** device) = 0;
  STDMETHOD(Capture)() = 0;
  STDMETHOD(Apply)() = 0;
};

// An event query is signalled as soon as it is issued (drawing is immediate).
struct IDirect3DQuery9 : IUnknown {
  STDMETHOD(GetDevice)(IDirect3DDevice9** device) = 0;
  STDMETHOD_(D3DQUERYTYPE, GetType)() = 0;
  STDMETHOD_(DWORD, GetDataSize)() = 0;
  STDMETHOD(Issue)(DWORD issueFlags) = 0;
  STDMETHOD(GetData)(void* data, DWORD size, DWORD getDataFlags) = 0;
};

struct IDirect3DDevice9 : IUnknown {
  // D3D_OK, D3DERR_DEVICELOST while the cause lasts, then D3DERR_DEVICENOTRESET.
  STDMETHOD(TestCooperativeLevel)() = 0;
  STDMETHOD_(UINT, GetAvailableTextureMem)() = 0;
  STDMETHOD(EvictManagedResources)() = 0;
  STDMETHOD(GetDirect3D)(IDirect3D9** d3d) = 0;
  STDMETHOD(GetDeviceCaps)(D3DCAPS9* caps) = 0;
  STDMETHOD(GetDisplayMode)(UINT swapChain, D3DDISPLAYMODE* mode) = 0;
  STDMETHOD(GetCreationParameters)(void* parameters) = 0;
  // Stored; the host shows its own cursor.
  STDMETHOD(SetCursorProperties)(UINT xHotSpot, UINT yHotSpot, IDirect3DSurface9* cursorBitmap) = 0;
  STDMETHOD_(void, SetCursorPosition)(int x, int y, DWORD flags) = 0;
  STDMETHOD_(BOOL, ShowCursor)(BOOL show) = 0;
  // Rebuilds the back buffer and depth buffer and restores every state to its
  // default. D3DERR_INVALIDCALL while a D3DPOOL_DEFAULT resource lives.
  STDMETHOD(Reset)(D3DPRESENT_PARAMETERS* presentationParameters) = 0;
  // Shows the back buffer in the device window; the back buffer keeps the frame.
  STDMETHOD(Present)
  (const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride, const void* dirtyRegion) = 0;
  STDMETHOD(GetBackBuffer)
  (UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) = 0;
  STDMETHOD(GetRasterStatus)(UINT swapChain, D3DRASTER_STATUS* status) = 0;
  // Valid only with a lockable back buffer, no multisampling and DISCARD.
  STDMETHOD(SetDialogBoxMode)(BOOL enable) = 0;
  STDMETHOD(CreateTexture)
  (UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
   IDirect3DTexture9** texture, HANDLE* sharedHandle) = 0;
  STDMETHOD(CreateVertexBuffer)
  (UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** vertexBuffer,
   HANDLE* sharedHandle) = 0;
  STDMETHOD(CreateIndexBuffer)
  (UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** indexBuffer,
   HANDLE* sharedHandle) = 0;
  // Render targets other than the back buffer are not available.
  STDMETHOD(CreateRenderTarget)
  (UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality,
   BOOL lockable, IDirect3DSurface9** surface, HANDLE* sharedHandle) = 0;
  STDMETHOD(CreateDepthStencilSurface)
  (UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality,
   BOOL discard, IDirect3DSurface9** surface, HANDLE* sharedHandle) = 0;
  // The front buffer (the last presented frame) as A8R8G8B8 into a surface of
  // the back buffer's size.
  STDMETHOD(GetFrontBufferData)(UINT swapChain, IDirect3DSurface9* destSurface) = 0;
  STDMETHOD(CreateOffscreenPlainSurface)
  (UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, IDirect3DSurface9** surface,
   HANDLE* sharedHandle) = 0;
  // Only the back buffer may be render target 0.
  STDMETHOD(SetRenderTarget)(DWORD renderTargetIndex, IDirect3DSurface9* renderTarget) = 0;
  STDMETHOD(GetRenderTarget)(DWORD renderTargetIndex, IDirect3DSurface9** renderTarget) = 0;
  STDMETHOD(SetDepthStencilSurface)(IDirect3DSurface9* newZStencil) = 0;
  STDMETHOD(GetDepthStencilSurface)(IDirect3DSurface9** zStencilSurface) = 0;
  STDMETHOD(BeginScene)() = 0;
  STDMETHOD(EndScene)() = 0;
  // Fills the viewport (intersected with the rectangles) in the target, the Z
  // buffer or both.
  STDMETHOD(Clear)
  (DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
  STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  STDMETHOD(GetTransform)(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  STDMETHOD(MultiplyTransform)(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  // D3DERR_INVALIDCALL when the viewport reaches outside the render target.
  STDMETHOD(SetViewport)(const D3DVIEWPORT9* viewport) = 0;
  STDMETHOD(GetViewport)(D3DVIEWPORT9* viewport) = 0;
  STDMETHOD(SetMaterial)(const D3DMATERIAL9* material) = 0;
  STDMETHOD(GetMaterial)(D3DMATERIAL9* material) = 0;
  // Lights are stored only.
  STDMETHOD(SetLight)(DWORD index, const D3DLIGHT9* light) = 0;
  STDMETHOD(LightEnable)(DWORD index, BOOL enable) = 0;
  STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE state, DWORD value) = 0;
  STDMETHOD(GetRenderState)(D3DRENDERSTATETYPE state, DWORD* value) = 0;
  STDMETHOD(CreateStateBlock)(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** stateBlock) = 0;
  STDMETHOD(BeginStateBlock)() = 0;
  STDMETHOD(EndStateBlock)(IDirect3DStateBlock9** stateBlock) = 0;
  // The bound texture with a reference, or null.
  STDMETHOD(GetTexture)(DWORD stage, IDirect3DBaseTexture9** texture) = 0;
  STDMETHOD(SetTexture)(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
  STDMETHOD(GetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;
  STDMETHOD(SetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
  STDMETHOD(GetSamplerState)(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) = 0;
  STDMETHOD(SetSamplerState)(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
  // Palettes are stored only (paletted textures are not available).
  STDMETHOD(SetPaletteEntries)(UINT paletteNumber, const PALETTEENTRY* entries) = 0;
  STDMETHOD(GetPaletteEntries)(UINT paletteNumber, PALETTEENTRY* entries) = 0;
  STDMETHOD(SetCurrentTexturePalette)(UINT paletteNumber) = 0;
  STDMETHOD(GetCurrentTexturePalette)(UINT* paletteNumber) = 0;
  STDMETHOD(DrawPrimitive)(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) = 0;
  STDMETHOD(DrawIndexedPrimitive)
  (D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices, UINT startIndex,
   UINT primitiveCount) = 0;
  STDMETHOD(DrawPrimitiveUP)
  (D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* vertexStreamZeroData,
   UINT vertexStreamZeroStride) = 0;
  STDMETHOD(DrawIndexedPrimitiveUP)
  (D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex, UINT numVertices, UINT primitiveCount,
   const void* indexData, D3DFORMAT indexDataFormat, const void* vertexStreamZeroData,
   UINT vertexStreamZeroStride) = 0;
  STDMETHOD(SetFVF)(DWORD fvf) = 0;
  STDMETHOD(GetFVF)(DWORD* fvf) = 0;
  // Only null shaders: a non-null one is D3DERR_INVALIDCALL.
  STDMETHOD(SetVertexShader)(IDirect3DVertexShader9* shader) = 0;
  STDMETHOD(GetVertexShader)(IDirect3DVertexShader9** shader) = 0;
  STDMETHOD(SetStreamSource)
  (UINT streamNumber, IDirect3DVertexBuffer9* streamData, UINT offsetInBytes, UINT stride) = 0;
  STDMETHOD(GetStreamSource)
  (UINT streamNumber, IDirect3DVertexBuffer9** streamData, UINT* offsetInBytes, UINT* stride) = 0;
  STDMETHOD(SetIndices)(IDirect3DIndexBuffer9* indexData) = 0;
  STDMETHOD(GetIndices)(IDirect3DIndexBuffer9** indexData) = 0;
  STDMETHOD(SetPixelShader)(IDirect3DPixelShader9* shader) = 0;
  STDMETHOD(GetPixelShader)(IDirect3DPixelShader9** shader) = 0;
  STDMETHOD(CreateQuery)(D3DQUERYTYPE type, IDirect3DQuery9** query) = 0;
};
