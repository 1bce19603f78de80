#include "Device.h"

#include "FramePrint.h"
#include "RasterQueue.h"
#include "RasterWorkers.h"

#include <layer/browser.h>
#include <layer/host.h>
#include <layer/video.h>

#include <algorithm>
#include <cstring>

namespace layer::d3d9 {
namespace {

bool IsBackBufferFormat(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_A8R8G8B8 ||
         format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

// A full-screen device leaves the display mode alone: its window covers the
// desktop without a frame and presenting scales the back buffer to it.
void CoverDesktop(const D3DPRESENT_PARAMETERS& parameters) {
  if (parameters.Windowed) return;
  const RECT desktop = CurrentHost().DesktopRect();
  SetWindowPos(parameters.hDeviceWindow, HWND_TOP, desktop.left, desktop.top, desktop.right - desktop.left,
               desktop.bottom - desktop.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The refreshes a present waits for: none when immediate, one for the default
// and the first interval, as many as the interval names beyond.
void WaitForRefreshes(UINT interval) {
  const HostOps& host = CurrentHost();
  if (interval == D3DPRESENT_INTERVAL_IMMEDIATE || host.WaitForRefresh == nullptr) return;
  const int refreshes = interval == D3DPRESENT_INTERVAL_TWO     ? 2
                        : interval == D3DPRESENT_INTERVAL_THREE ? 3
                        : interval == D3DPRESENT_INTERVAL_FOUR  ? 4
                                                                : 1;
  host.WaitForRefresh(refreshes);
}

}  // namespace

void NoteDefaultPoolChild(Device* device, int change) {
  device->NoteDefaultPoolChild(change);
}
void DeviceAddRef(Device* device) {
  device->AddRef();
}
void DeviceRelease(Device* device) {
  device->Release();
}
IDirect3DDevice9* DeviceInterface(Device* device) {
  return device;
}

namespace {

// Devices are made and released on one thread; the raster threads end with the last.
int& LiveDevices() {
  static int s_count = 0;
  return s_count;
}

}  // namespace

Device::Device(IDirect3D9* d3d, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
               const D3DPRESENT_PARAMETERS& parameters)
    : Counted(1),
      d3d_(d3d),
      type_(type),
      window_(parameters.hDeviceWindow ? parameters.hDeviceWindow : focusWindow),
      behavior_(behaviorFlags),
      parameters_(parameters) {
  ++LiveDevices();
  d3d_->AddRef();
  BuildSwapChain();
  CoverDesktop(parameters_);
}

Device::~Device() {
  RunQueuedDraws();
  if (--LiveDevices() == 0) StopRasterThreads();
  ForgetDevice(this);
  UnbindAll();
  DropSwapChain();
  d3d_->Release();
}

HRESULT Device::Validate(HWND focusWindow, D3DPRESENT_PARAMETERS* p) {
  if (p->hDeviceWindow == nullptr) p->hDeviceWindow = focusWindow;
  if (p->hDeviceWindow == nullptr || !IsWindow(p->hDeviceWindow)) return D3DERR_INVALIDCALL;
  if (p->BackBufferCount > 3 || p->MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_INVALIDCALL;
  if (p->SwapEffect < D3DSWAPEFFECT_DISCARD || p->SwapEffect > D3DSWAPEFFECT_COPY) return D3DERR_INVALIDCALL;
  if (p->BackBufferCount == 0) p->BackBufferCount = 1;
  if (p->Windowed) {
    if (p->BackBufferFormat == D3DFMT_UNKNOWN) p->BackBufferFormat = D3DFMT_X8R8G8B8;
    RECT client{};
    GetClientRect(p->hDeviceWindow, &client);
    if (p->BackBufferWidth == 0) p->BackBufferWidth = static_cast<UINT>(std::max<LONG>(1, client.right));
    if (p->BackBufferHeight == 0) p->BackBufferHeight = static_cast<UINT>(std::max<LONG>(1, client.bottom));
    if (p->FullScreen_RefreshRateInHz != 0) return D3DERR_INVALIDCALL;
  } else if (p->BackBufferWidth == 0 || p->BackBufferHeight == 0) {
    return D3DERR_INVALIDCALL;
  }
  if (!IsBackBufferFormat(p->BackBufferFormat)) return D3DERR_INVALIDCALL;
  if (p->BackBufferWidth > 8192 || p->BackBufferHeight > 8192) return D3DERR_INVALIDCALL;
  if (p->EnableAutoDepthStencil && !IsDepthFormat(p->AutoDepthStencilFormat)) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

void Device::BuildSwapChain() {
  const UINT width = parameters_.BackBufferWidth, height = parameters_.BackBufferHeight;
  const bool lockable = (parameters_.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
  backBuffer_ = new Surface(this, parameters_.BackBufferFormat, width, height, D3DUSAGE_RENDERTARGET,
                            D3DPOOL_DEFAULT, lockable, true);
  if (parameters_.EnableAutoDepthStencil) {
    autoDepth_ = new Surface(this, parameters_.AutoDepthStencilFormat, width, height, D3DUSAGE_DEPTHSTENCIL,
                             D3DPOOL_DEFAULT, false, true);
  }
  SetDefaultState(&state_, width, height, autoDepth_ != nullptr);
  ForgetPixelStateCheck();
  renderTarget_ = backBuffer_;
  renderTarget_->Bind();
  depthStencil_ = autoDepth_;
  if (depthStencil_) depthStencil_->Bind();
  front_.assign(static_cast<size_t>(width) * height, 0);
}

void Device::DropSwapChain() {
  for (Surface** bound : {&renderTarget_, &depthStencil_}) {
    if (*bound) (*bound)->Unbind();
    *bound = nullptr;
  }
  if (backBuffer_) backBuffer_->Disown();
  if (autoDepth_) autoDepth_->Disown();
  backBuffer_ = autoDepth_ = nullptr;
}

void Device::UnbindAll() {
  for (Texture*& texture : state_.textures) Rebind(&texture, nullptr);
  Rebind(&state_.stream, nullptr);
  Rebind(&state_.indices, nullptr);
}

HRESULT Device::QueryInterface(REFIID riid, void** object) {
  return AnswerQuery(this, riid, object, {&IID_IDirect3DDevice9});
}

// A full-screen device is lost while its window is not in front.
bool Device::CheckFullScreenLoss() {
  if (loss_ == Loss::kNone && GetForegroundWindow() != window_) loss_ = Loss::kLost;
  if (loss_ == Loss::kLost && GetForegroundWindow() == window_) loss_ = Loss::kNotReset;
  return loss_ != Loss::kNone;
}

HRESULT Device::TestCooperativeLevel() {
  CheckLoss();
  if (loss_ == Loss::kLost) return D3DERR_DEVICELOST;
  if (loss_ == Loss::kNotReset) return D3DERR_DEVICENOTRESET;
  return D3D_OK;
}

UINT Device::GetAvailableTextureMem() {
  return AvailableTextureMem();
}

HRESULT Device::GetDirect3D(IDirect3D9** d3d) {
  if (d3d == nullptr) return D3DERR_INVALIDCALL;
  d3d_->AddRef();
  *d3d = d3d_;
  return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
  if (caps == nullptr) return D3DERR_INVALIDCALL;
  *caps = DeviceCaps(type_);
  return D3D_OK;
}

HRESULT Device::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) {
  if (swapChain != 0 || mode == nullptr) return D3DERR_INVALIDCALL;
  if (parameters_.Windowed) return d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, mode);
  *mode = D3DDISPLAYMODE{parameters_.BackBufferWidth, parameters_.BackBufferHeight, 60,
                         parameters_.BackBufferFormat};
  return D3D_OK;
}

HRESULT Device::GetCreationParameters(void*) {
  return D3DERR_INVALIDCALL;
}

HRESULT Device::SetCursorProperties(UINT, UINT, IDirect3DSurface9* bitmap) {
  return bitmap ? D3D_OK : D3DERR_INVALIDCALL;
}

void Device::SetCursorPosition(int, int, DWORD) {}

BOOL Device::ShowCursor(BOOL show) {
  BOOL old = cursorShown_;
  cursorShown_ = show != FALSE;
  return old;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
  if (parameters == nullptr || Recording()) return D3DERR_INVALIDCALL;
  RunQueuedDraws();
  if (liveDefault_ > 0) {
    Log("IDirect3DDevice9::Reset: %d default-pool resources still live", liveDefault_);
    return D3DERR_INVALIDCALL;
  }
  if (CheckLoss() && loss_ == Loss::kLost) return D3DERR_DEVICELOST;
  if (HRESULT failure = TakeResetFailure(); FAILED(failure)) {
    loss_ = Loss::kNotReset;
    return failure;
  }
  D3DPRESENT_PARAMETERS wanted = *parameters;
  if (HRESULT hr = Validate(window_, &wanted); FAILED(hr)) return hr;
  *parameters = wanted;
  UnbindAll();
  DropSwapChain();
  parameters_ = wanted;
  window_ = wanted.hDeviceWindow;
  BuildSwapChain();
  CoverDesktop(parameters_);
  loss_ = Loss::kNone;
  inScene_ = false;
  frame_ = FrameWatch{};
  shown_ = ShownFrame{};
  return D3D_OK;
}

bool Device::ClearsWholeBackBuffer(DWORD count, const D3DRECT* rects, DWORD flags) const {
  const Image& back = backBuffer_->Pixels();
  const D3DVIEWPORT9& vp = state_.viewport;
  if (!(flags & D3DCLEAR_TARGET) || renderTarget_ != backBuffer_ || vp.X != 0 || vp.Y != 0 ||
      vp.Width < back.width || vp.Height < back.height)
    return false;
  if (depthStencil_ != nullptr && !(flags & D3DCLEAR_ZBUFFER)) return false;
  const LONG width = static_cast<LONG>(back.width), height = static_cast<LONG>(back.height);
  return count == 0 || std::any_of(rects, rects + count, [&](const D3DRECT& r) {
           return r.x1 <= 0 && r.y1 <= 0 && r.x2 >= width && r.y2 >= height;
         });
}

void Device::WatchClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z) {
  Image& back = backBuffer_->Pixels();
  if (ClearsWholeBackBuffer(count, rects, flags)) {
    frame_ = FrameWatch{0, back.version, true};
    back.drawPrint = 0;
  }
  const D3DVIEWPORT9& vp = state_.viewport;
  uint32_t bits = 0;
  std::memcpy(&bits, &z, sizeof bits);
  const uint64_t words[] = {static_cast<uint64_t>(flags) << 32 | color, bits,
                            static_cast<uint64_t>(vp.X) << 32 | vp.Y, static_cast<uint64_t>(vp.Width) << 32 | vp.Height,
                            reinterpret_cast<uintptr_t>(renderTarget_), count};
  frame_.print = PrintBytes(frame_.print, words, sizeof words);
  if (count > 0) frame_.print = PrintBytes(frame_.print, rects, count * sizeof(D3DRECT));
}

bool Device::TakeFrame(uint64_t* print) {
  Image& back = backBuffer_->Pixels();
  *print = PrintWord(frame_.print, back.drawPrint);
  const bool whole = frame_.whole && back.version == frame_.backVersion;
  frame_ = FrameWatch{};
  back.drawPrint = 0;
  return whole;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND destWindowOverride, const void*) {
  if (CheckLoss()) return D3DERR_DEVICELOST;
  if (inScene_) return D3DERR_INVALIDCALL;
  if (!Renders()) return D3D_OK;
  HWND window = destWindowOverride ? destWindowOverride : window_;
  const Image& image = backBuffer_->Pixels();
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  uint64_t print = 0;
  const bool whole = TakeFrame(&print) && window == window_;
  const bool same = whole && shown_.whole && shown_.print == print;
  if (same) {
    DropQueuedDraws(&image);
  } else {
    RunQueuedDraws();
    for (int y = 0; y < height; ++y)
      ReadRow(image.format, image.Row(y), width, front_.data() + static_cast<size_t>(y) * image.width);
  }
  WaitForRefreshes(parameters_.PresentationInterval);
  // Movies play in video windows laid over the presented picture.
  bool laid = CompositeVideoWindows(window, front_.data(), width, height);
  laid = CompositeBrowserWindows(window, front_.data(), width, height) || laid;
  shown_ = ShownFrame{print, whole && !laid};
  if (!same || laid) CurrentHost().PresentFrame(window, front_.data(), width, height);
  return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                              IDirect3DSurface9** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (swapChain != 0 || backBuffer >= parameters_.BackBufferCount || type != D3DBACKBUFFER_TYPE_MONO)
    return D3DERR_INVALIDCALL;
  backBuffer_->AddRef();
  *surface = backBuffer_;
  return D3D_OK;
}

HRESULT Device::GetRasterStatus(UINT swapChain, D3DRASTER_STATUS* status) {
  if (swapChain != 0 || status == nullptr) return D3DERR_INVALIDCALL;
  *status = D3DRASTER_STATUS{FALSE, 0};
  return D3D_OK;
}

HRESULT Device::SetDialogBoxMode(BOOL enable) {
  const bool allowed = (parameters_.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) &&
                       parameters_.MultiSampleType == D3DMULTISAMPLE_NONE &&
                       parameters_.SwapEffect == D3DSWAPEFFECT_DISCARD &&
                       !(behavior_ & D3DCREATE_ADAPTERGROUP_DEVICE);
  if (enable && !allowed) return D3DERR_INVALIDCALL;
  dialogBoxMode_ = enable != FALSE;
  return D3D_OK;
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle) {
  if (texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  const D3DCAPS9 caps = DeviceCaps();
  if (sharedHandle != nullptr || width == 0 || height == 0 || width > caps.MaxTextureWidth ||
      height > caps.MaxTextureHeight || pool > D3DPOOL_SCRATCH)
    return D3DERR_INVALIDCALL;
  if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) || !IsColourFormat(format))
    return D3DERR_NOTAVAILABLE;
  if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  *texture = new Texture(this, width, height, levels, usage, format, pool);
  return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** vertexBuffer, HANDLE* sharedHandle) {
  if (vertexBuffer == nullptr) return D3DERR_INVALIDCALL;
  *vertexBuffer = nullptr;
  if (sharedHandle != nullptr || length == 0 || pool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
  *vertexBuffer = new VertexBuffer(this, length, usage, fvf, pool);
  return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** indexBuffer, HANDLE* sharedHandle) {
  if (indexBuffer == nullptr) return D3DERR_INVALIDCALL;
  *indexBuffer = nullptr;
  if (sharedHandle != nullptr || length == 0 || pool > D3DPOOL_SCRATCH ||
      (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
    return D3DERR_INVALIDCALL;
  *indexBuffer = new IndexBuffer(this, length, usage, format, pool);
  return D3D_OK;
}

HRESULT Device::CreateRenderTarget(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, DWORD, BOOL,
                                   IDirect3DSurface9** surface, HANDLE*) {
  if (surface) *surface = nullptr;
  return surface ? D3DERR_NOTAVAILABLE : D3DERR_INVALIDCALL;
}

HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                          D3DMULTISAMPLE_TYPE multiSample, DWORD, BOOL,
                                          IDirect3DSurface9** surface, HANDLE* sharedHandle) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (sharedHandle != nullptr || width == 0 || height == 0 || width > 8192 || height > 8192 ||
      multiSample != D3DMULTISAMPLE_NONE || !IsDepthFormat(format))
    return D3DERR_INVALIDCALL;
  *surface = new Surface(this, format, width, height, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, false, false);
  return D3D_OK;
}

HRESULT Device::GetFrontBufferData(UINT swapChain, IDirect3DSurface9* destSurface) {
  auto* dest = static_cast<Surface*>(destSurface);
  if (swapChain != 0 || dest == nullptr) return D3DERR_INVALIDCALL;
  RunQueuedDraws();
  Image& image = dest->Pixels();
  const UINT width = parameters_.BackBufferWidth, height = parameters_.BackBufferHeight;
  if (image.format != D3DFMT_A8R8G8B8 || image.width != width || image.height != height || dest->Locked())
    return D3DERR_INVALIDCALL;
  for (UINT y = 0; y < height; ++y) {
    for (UINT x = 0; x < width; ++x) {
      WritePixel(image.format, image.Row(static_cast<int>(y)) + x * 4, front_[y * width + x] | 0xFF000000u);
    }
  }
  image.MarkChanged();
  return D3D_OK;
}

HRESULT Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DSurface9** surface, HANDLE* sharedHandle) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (sharedHandle != nullptr || width == 0 || height == 0 || width > 8192 || height > 8192 ||
      pool == D3DPOOL_MANAGED || pool > D3DPOOL_SCRATCH)
    return D3DERR_INVALIDCALL;
  if (!IsColourFormat(format)) return D3DERR_NOTAVAILABLE;
  *surface = new Surface(this, format, width, height, 0, pool, true, false);
  return D3D_OK;
}

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* renderTarget) {
  if (index != 0 || renderTarget != backBuffer_) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** renderTarget) {
  if (renderTarget == nullptr) return D3DERR_INVALIDCALL;
  *renderTarget = nullptr;
  if (index != 0) return D3DERR_NOTFOUND;
  renderTarget_->AddRef();
  *renderTarget = renderTarget_;
  return D3D_OK;
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* newZStencil) {
  RunQueuedDraws();
  frame_.whole = false;  // the depth the frame's draws meet is not the cleared one
  auto* surface = static_cast<Surface*>(newZStencil);
  if (surface != nullptr) {
    const Image& image = surface->Pixels();
    const Image& target = renderTarget_->Pixels();
    if (image.depthMax == 0 || image.width < target.width || image.height < target.height)
      return D3DERR_INVALIDCALL;
    surface->Bind();
  }
  if (depthStencil_) depthStencil_->Unbind();
  depthStencil_ = surface;
  return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** zStencilSurface) {
  if (zStencilSurface == nullptr) return D3DERR_INVALIDCALL;
  *zStencilSurface = depthStencil_;
  if (depthStencil_ == nullptr) return D3DERR_NOTFOUND;
  depthStencil_->AddRef();
  return D3D_OK;
}

HRESULT Device::BeginScene() {
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

// The scene's draws wait for the present (or whatever needs their pixels
// first): a frame that draws what is shown is never drawn.
HRESULT Device::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD) {
  if ((count > 0 && rects == nullptr) || (flags & ~7u) || flags == 0) return D3DERR_INVALIDCALL;
  const bool hasStencil = depthStencil_ && depthStencil_->Pixels().format == D3DFMT_D24S8;
  if ((flags & D3DCLEAR_ZBUFFER) && depthStencil_ == nullptr) return D3DERR_INVALIDCALL;
  if ((flags & D3DCLEAR_STENCIL) && !hasStencil) return D3DERR_INVALIDCALL;
  if (CheckLoss() || !Renders()) return D3D_OK;
  RunQueuedDraws();
  WatchClear(count, rects, flags, color, z);
  Image* depth = (flags & D3DCLEAR_ZBUFFER) ? &depthStencil_->Pixels() : nullptr;
  const uint32_t depthValue =
      depth == nullptr ? 0
                       : static_cast<uint32_t>(std::clamp(z, 0.0f, 1.0f) * static_cast<double>(depth->depthMax) + 0.5);
  Image& target = renderTarget_->Pixels();
  // A frame's first clear waits with its draws: a frame that draws what is
  // shown clears nothing either.
  if (ClearsWholeBackBuffer(count, rects, flags)) {
    QueueWholeClear(&target, color, depth, depthValue);
    return D3D_OK;
  }
  const D3DVIEWPORT9& vp = state_.viewport;
  const D3DRECT whole{static_cast<LONG>(vp.X), static_cast<LONG>(vp.Y), static_cast<LONG>(vp.X + vp.Width),
                      static_cast<LONG>(vp.Y + vp.Height)};
  const DWORD areas = count == 0 ? 1 : count;
  for (DWORD i = 0; i < areas; ++i) {
    const D3DRECT& r = count == 0 ? whole : rects[i];
    const RECT area{std::max(r.x1, whole.x1), std::max(r.y1, whole.y1), std::min(r.x2, whole.x2),
                    std::min(r.y2, whole.y2)};
    if (area.left >= area.right || area.top >= area.bottom) continue;
    if (flags & D3DCLEAR_TARGET) target.Fill(area, color);
    if (depth != nullptr) depth->FillDepth(area, depthValue);
  }
  return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
  const int index = TransformIndex(type);
  if (matrix == nullptr || index < 0) return D3DERR_INVALIDCALL;
  if (Recording()) {
    recording_->Values().transforms[index] = *matrix;
    recording_->Mask().transforms.set(index);
    return D3D_OK;
  }
  state_.transforms[index] = *matrix;
  return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
  const int index = TransformIndex(type);
  if (matrix == nullptr || index < 0) return D3DERR_INVALIDCALL;
  *matrix = state_.transforms[index];
  return D3D_OK;
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
  const int index = TransformIndex(type);
  if (matrix == nullptr || index < 0) return D3DERR_INVALIDCALL;
  D3DMATRIX product;
  MultiplyMatrix(*matrix, state_.transforms[index], &product);
  return SetTransform(type, &product);
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
  if (viewport == nullptr) return D3DERR_INVALIDCALL;
  const Image& target = renderTarget_->Pixels();
  if (static_cast<uint64_t>(viewport->X) + viewport->Width > target.width ||
      static_cast<uint64_t>(viewport->Y) + viewport->Height > target.height)
    return D3DERR_INVALIDCALL;
  if (Recording()) {
    recording_->Values().viewport = *viewport;
    recording_->Mask().viewport = true;
    return D3D_OK;
  }
  state_.viewport = *viewport;
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
  if (viewport == nullptr) return D3DERR_INVALIDCALL;
  *viewport = state_.viewport;
  return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* material) {
  if (material == nullptr) return D3DERR_INVALIDCALL;
  state_.material = *material;
  return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* material) {
  if (material == nullptr) return D3DERR_INVALIDCALL;
  *material = state_.material;
  return D3D_OK;
}

HRESULT Device::SetLight(DWORD, const D3DLIGHT9* light) {
  return light ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::LightEnable(DWORD, BOOL) {
  return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  CountStateCall(true);
  const RenderStateInfo& info = RenderStateInfoOf(state);
  if (!info.defined) return D3DERR_INVALIDCALL;
  if (Recording()) {
    recording_->Values().render[state] = value;
    recording_->Mask().render.set(state);
    return D3D_OK;
  }
  DWORD& slot = state_.render[state];
  if (info.drawChecked && slot != value && !(info.Passes(slot) && info.Passes(value)))
    ForgetPixelStateCheck();
  slot = value;
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  CountStateCall(false);
  if (value == nullptr || !IsRenderState(state) || Pure()) return D3DERR_INVALIDCALL;
  *value = state_.render[state];
  return D3D_OK;
}

HRESULT Device::CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** stateBlock) {
  if (stateBlock == nullptr) return D3DERR_INVALIDCALL;
  *stateBlock = nullptr;
  if (type < D3DSBT_ALL || type > D3DSBT_VERTEXSTATE || Recording()) return D3DERR_INVALIDCALL;
  StateMask mask;
  mask.SetAll();
  auto* block = new StateBlock(this, mask);
  block->Capture();
  *stateBlock = block;
  return D3D_OK;
}

HRESULT Device::BeginStateBlock() {
  if (Recording()) return D3DERR_INVALIDCALL;
  recording_ = new StateBlock(this, StateMask{});
  return D3D_OK;
}

HRESULT Device::EndStateBlock(IDirect3DStateBlock9** stateBlock) {
  if (stateBlock == nullptr || !Recording()) return D3DERR_INVALIDCALL;
  *stateBlock = recording_;
  recording_ = nullptr;
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
  CountStateCall(false);
  if (texture == nullptr || stage >= kSamplers) return D3DERR_INVALIDCALL;
  *texture = state_.textures[stage];
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  CountStateCall(true);
  if (stage >= kSamplers) return D3DERR_INVALIDCALL;
  auto* ours = static_cast<Texture*>(texture);
  if (ours != nullptr &&
      (ours->OwnerDevice() != this || ours->Pool() == D3DPOOL_SYSTEMMEM || ours->Pool() == D3DPOOL_SCRATCH))
    return D3DERR_INVALIDCALL;
  if (Recording()) {
    Rebind(&recording_->Values().textures[stage], ours);
    recording_->Mask().textures.set(stage);
    return D3D_OK;
  }
  Texture*& slot = state_.textures[stage];
  if (slot == ours) return D3D_OK;
  // The draw's check asks only whether a texture is bound.
  if (stage == 0 && (slot == nullptr) != (ours == nullptr)) ForgetPixelStateCheck();
  Rebind(&slot, ours);
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  CountStateCall(false);
  if (value == nullptr || stage >= kStages || type >= kStageStates || Pure()) return D3DERR_INVALIDCALL;
  *value = state_.stage[stage][type];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  CountStateCall(true);
  if (stage >= kStages || type == 0 || type >= kStageStates) return D3DERR_INVALIDCALL;
  if (Recording()) {
    recording_->Values().stage[stage][type] = value;
    recording_->Mask().stage.set(stage * kStageStates + type);
    return D3D_OK;
  }
  // The check reads stage 0 and whether stage 1 is on.
  DWORD& slot = state_.stage[stage][type];
  if (stage <= 1 && slot != value) ForgetPixelStateCheck();
  slot = value;
  return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
  CountStateCall(false);
  if (value == nullptr || sampler >= kSamplers || type >= kSamplerStates || Pure()) return D3DERR_INVALIDCALL;
  *value = state_.sampler[sampler][type];
  return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  CountStateCall(true);
  if (sampler >= kSamplers || type == 0 || type >= kSamplerStates) return D3DERR_INVALIDCALL;
  if (Recording()) {
    recording_->Values().sampler[sampler][type] = value;
    recording_->Mask().sampler.set(sampler * kSamplerStates + type);
    return D3D_OK;
  }
  DWORD& slot = state_.sampler[sampler][type];
  if (sampler == 0 && slot != value) ForgetPixelStateCheck();
  slot = value;
  return D3D_OK;
}

HRESULT Device::SetPaletteEntries(UINT paletteNumber, const PALETTEENTRY* entries) {
  if (entries == nullptr || paletteNumber >= 0xFFFF) return D3DERR_INVALIDCALL;
  std::copy(entries, entries + 256, palettes_[paletteNumber].begin());
  return D3D_OK;
}

HRESULT Device::GetPaletteEntries(UINT paletteNumber, PALETTEENTRY* entries) {
  auto it = palettes_.find(paletteNumber);
  if (entries == nullptr || it == palettes_.end()) return D3DERR_INVALIDCALL;
  std::copy(it->second.begin(), it->second.end(), entries);
  return D3D_OK;
}

HRESULT Device::SetCurrentTexturePalette(UINT paletteNumber) {
  if (palettes_.count(paletteNumber) == 0) return D3DERR_INVALIDCALL;
  currentPalette_ = paletteNumber;
  return D3D_OK;
}

HRESULT Device::GetCurrentTexturePalette(UINT* paletteNumber) {
  if (paletteNumber == nullptr) return D3DERR_INVALIDCALL;
  *paletteNumber = currentPalette_;
  return D3D_OK;
}

HRESULT Device::SetFVF(DWORD fvf) {
  CountStateCall(true);
  if (Recording()) {
    recording_->Values().fvf = fvf;
    recording_->Mask().fvf = true;
    return D3D_OK;
  }
  state_.fvf = fvf;
  return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf) {
  CountStateCall(false);
  if (fvf == nullptr) return D3DERR_INVALIDCALL;
  *fvf = state_.fvf;
  return D3D_OK;
}

HRESULT Device::SetVertexShader(IDirect3DVertexShader9* shader) {
  return shader ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT Device::GetVertexShader(IDirect3DVertexShader9** shader) {
  if (shader == nullptr) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  return D3D_OK;
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9* shader) {
  return shader ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT Device::GetPixelShader(IDirect3DPixelShader9** shader) {
  if (shader == nullptr) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* data, UINT offset, UINT stride) {
  auto* buffer = static_cast<VertexBuffer*>(data);
  if (stream != 0 || (buffer != nullptr && buffer->OwnerDevice() != this)) return D3DERR_INVALIDCALL;
  if (Recording()) return D3DERR_INVALIDCALL;
  Rebind(&state_.stream, buffer);
  state_.streamOffset = offset;
  state_.streamStride = stride;
  return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** data, UINT* offset, UINT* stride) {
  if (stream != 0 || data == nullptr || offset == nullptr || stride == nullptr) return D3DERR_INVALIDCALL;
  *data = state_.stream;
  if (*data) (*data)->AddRef();
  *offset = state_.streamOffset;
  *stride = state_.streamStride;
  return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* indexData) {
  auto* buffer = static_cast<IndexBuffer*>(indexData);
  if (buffer != nullptr && buffer->OwnerDevice() != this) return D3DERR_INVALIDCALL;
  if (Recording()) return D3DERR_INVALIDCALL;
  Rebind(&state_.indices, buffer);
  return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** indexData) {
  if (indexData == nullptr) return D3DERR_INVALIDCALL;
  *indexData = state_.indices;
  if (*indexData) (*indexData)->AddRef();
  return D3D_OK;
}

HRESULT Device::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) {
  if (type != D3DQUERYTYPE_EVENT) return D3DERR_NOTAVAILABLE;
  if (query == nullptr) return D3D_OK;  // a support check
  *query = new Query(this, type);
  return D3D_OK;
}

void Device::ApplyState(const DeviceState& values, const StateMask& mask) {
  ForgetPixelStateCheck();
  for (int i = 0; i < kRenderStates; ++i) {
    if (mask.render.test(i)) state_.render[i] = values.render[i];
  }
  for (int i = 0; i < kSamplers * kSamplerStates; ++i) {
    if (mask.sampler.test(i))
      state_.sampler[i / kSamplerStates][i % kSamplerStates] =
          values.sampler[i / kSamplerStates][i % kSamplerStates];
  }
  for (int i = 0; i < kStages * kStageStates; ++i) {
    if (mask.stage.test(i))
      state_.stage[i / kStageStates][i % kStageStates] = values.stage[i / kStageStates][i % kStageStates];
  }
  for (int i = 0; i < kSamplers; ++i) {
    if (mask.textures.test(i)) Rebind(&state_.textures[i], values.textures[i]);
  }
  for (int i = 0; i < kTransforms; ++i) {
    if (mask.transforms.test(i)) state_.transforms[i] = values.transforms[i];
  }
  if (mask.fvf) state_.fvf = values.fvf;
  if (mask.viewport) state_.viewport = values.viewport;
  if (mask.material) state_.material = values.material;
}

// State blocks.

StateBlock::StateBlock(Device* device, const StateMask& mask)
    : DeviceChild(device, D3DPOOL_DEFAULT, false), mask_(mask) {
  std::memset(&values_, 0, sizeof(values_));
}

StateBlock::~StateBlock() {
  for (Texture*& texture : values_.textures) Device::Rebind(&texture, nullptr);
}

HRESULT StateBlock::QueryInterface(REFIID riid, void** object) {
  return AnswerQuery(this, riid, object, {&IID_IDirect3DStateBlock9});
}

HRESULT StateBlock::Capture() {
  const DeviceState& now = Owner()->CurrentState();
  Texture* keep[kSamplers];
  std::copy(std::begin(values_.textures), std::end(values_.textures), keep);
  VertexBuffer* stream = values_.stream;
  IndexBuffer* indices = values_.indices;
  std::memcpy(&values_, &now, sizeof(values_));
  std::copy(std::begin(keep), std::end(keep), values_.textures);
  values_.stream = stream;
  values_.indices = indices;
  for (int i = 0; i < kSamplers; ++i) {
    if (mask_.textures.test(i)) Device::Rebind(&values_.textures[i], now.textures[i]);
  }
  return D3D_OK;
}

HRESULT StateBlock::Apply() {
  Owner()->ApplyState(values_, mask_);
  return D3D_OK;
}

}  // namespace layer::d3d9
