// The Direct3D object: one adapter, its fixed mode list, caps and format
// checks; device creation; the test controls.
#include "Device.h"
#include "RasterQueue.h"
#include "RasterWorkers.h"

#include <layer/d3d9_control.h>
#include <layer/host.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// Interface identities of the layer's own (nothing outside the program compares them).
const IID IID_IDirect3D9 = {0x7a3c1e09, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x10}};
// These identities share all but the last byte, which runs on by one per interface; a new
// interface needs a value not used here, or a query for it would match another one.
const IID IID_IDirect3DDevice9 = {0x7a3c1e09, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x11}};
const IID IID_IDirect3DResource9 = {0x7a3c1e09, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x12}};
const IID IID_IDirect3DBaseTexture9 = {0x7a3c1e09, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x13}};
const IID IID_IDirect3DTexture9 = {0x7a3c1e09, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x14}};
const IID IID_IDirect3DSurface9 = {0x7a3c1e09, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x15}};
const IID IID_IDirect3DVertexBuffer9 = {0x7a3c1e09, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x16}};
const IID IID_IDirect3DIndexBuffer9 = {0x7a3c1e09, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x17}};
const IID IID_IDirect3DStateBlock9 = {0x7a3c1e09, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x18}};
const IID IID_IDirect3DQuery9 = {0x7a3c1e09, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x19}};

namespace layer::d3d9 {
namespace {

// 256u << 20 is 268435456 bytes, 256 MiB. It is both the starting value and what Clear puts back.
constexpr UINT kDefaultTextureMem = 256u << 20;

// The settings shared by the test control, the Direct3D object and the free functions below. They
// are global rather than per object, so a setting made before Direct3DCreate9 still applies to
// devices created later.
struct Control {
  bool failCreate9 = false;
  bool pure = true;
  // A create fails on demand only when its behaviour has all of these bits; 0 matches every
  // behaviour.
  DWORD failFlags = 0;
  // Failures still due. CreateDevice takes one off for each failure it gives, and 0 turns the rule
  // off.
  int failCount = 0;
  HRESULT failResult = D3DERR_NOTAVAILABLE;
  int resetFailCount = 0;
  HRESULT resetFailResult = D3DERR_DEVICELOST;
  UINT textureMem = kDefaultTextureMem;
  // Plain pointers with no reference held. CreateDevice adds each device, and ForgetDevice has to
  // take it out before its memory goes, because the loss functions call through every entry.
  std::vector<Device*> devices;
} g_control;

const UINT kModeSizes[][2] = {{640, 480},   {800, 600},  {1024, 768}, {1280, 720},
                              {1280, 1024}, {1600, 900}, {1920, 1080}};

// Also the test for adapter formats and for render target formats in the checks below, so a format
// added here widens those answers too.
bool IsModeFormat(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5;
}

// The fixed sizes plus the desktop's, in ascending order.
std::vector<D3DDISPLAYMODE> Modes(D3DFORMAT format) {
  std::vector<D3DDISPLAYMODE> modes;
  // An empty list makes GetAdapterModeCount answer 0 for a format without modes.
  if (!IsModeFormat(format)) return modes;
  const RECT desktop = CurrentHost().DesktopRect();
  const UINT dw = static_cast<UINT>(desktop.right - desktop.left),
             dh = static_cast<UINT>(desktop.bottom - desktop.top);
  for (const auto& size : kModeSizes) modes.push_back(D3DDISPLAYMODE{size[0], size[1], 60, format});
  // The desktop's size is added only when the table lacks it, so no size appears twice: a
  // 1920x1080 desktop gives 7 modes, a 1366x768 one gives 8.
  if (std::none_of(modes.begin(), modes.end(),
                   [&](const D3DDISPLAYMODE& m) { return m.Width == dw && m.Height == dh; }))
    modes.push_back(D3DDISPLAYMODE{dw, dh, 60, format});
  // The desktop's mode was put at the end, so it has to be sorted into place: 1366x768 lands
  // between 1280x1024 and 1600x900. Equal widths go by height, so 1280x720 comes before 1280x1024.
  std::sort(modes.begin(), modes.end(), [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    return a.Width != b.Width ? a.Width < b.Width : a.Height < b.Height;
  });
  return modes;
}

class Direct3D final : public Counted<IDirect3D9> {
 public:
  // Direct3DCreate9 hands the new object out without an AddRef, so the count given here has to
  // cover the caller's reference.
  Direct3D() : Counted(1) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    return AnswerQuery(this, riid, object, {&IID_IDirect3D9});
  }
  UINT STDMETHODCALLTYPE GetAdapterCount() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* id) override {
    if (adapter != 0 || id == nullptr) return D3DERR_INVALIDCALL;
    // Fields not written below, such as the vendor and device ids, read as zero.
    std::memset(id, 0, sizeof(*id));
    std::snprintf(id->Driver, sizeof(id->Driver), "layer");
    std::snprintf(id->Description, sizeof(id->Description), "Software rasteriser");
    std::snprintf(id->DeviceName, sizeof(id->DeviceName), "\\\\.\\DISPLAY1");
    return D3D_OK;
  }
  UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    // Counts the same list EnumAdapterModes indexes, so each index below this count is valid while
    // the desktop's size stays the same.
    return adapter == 0 ? static_cast<UINT>(Modes(format).size()) : 0;
  }
  HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                             D3DDISPLAYMODE* out) override {
    if (adapter != 0 || out == nullptr) return D3DERR_INVALIDCALL;
    // Tested before the index, so an unsupported format answers D3DERR_NOTAVAILABLE rather than
    // the D3DERR_INVALIDCALL of an index past the end.
    if (!IsModeFormat(format)) return D3DERR_NOTAVAILABLE;
    std::vector<D3DDISPLAYMODE> modes = Modes(format);
    if (mode >= modes.size()) return D3DERR_INVALIDCALL;
    *out = modes[mode];
    return D3D_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    if (adapter != 0 || mode == nullptr) return D3DERR_INVALIDCALL;
    const RECT desktop = CurrentHost().DesktopRect();
    *mode = D3DDISPLAYMODE{static_cast<UINT>(desktop.right - desktop.left),
                           static_cast<UINT>(desktop.bottom - desktop.top), 60, D3DFMT_X8R8G8B8};
    return D3D_OK;
  }
  HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                            D3DFORMAT backBufferFormat, BOOL windowed) override {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL || !IsModeFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
    // A windowed device shares the desktop's format, which GetAdapterDisplayMode reports as
    // X8R8G8B8; R5G6B5 is therefore a full-screen adapter format only.
    if (windowed && adapterFormat != D3DFMT_X8R8G8B8) return D3DERR_NOTAVAILABLE;
    // Full screen needs a back buffer of exactly the adapter's format, so R5G6B5 on an X8R8G8B8
    // mode is refused. In a window the two may differ.
    if (backBufferFormat != adapterFormat && !(windowed && IsColourFormat(backBufferFormat)))
      return D3DERR_NOTAVAILABLE;
    return D3D_OK;
  }
  HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                              DWORD usage, D3DRESOURCETYPE resourceType,
                                              D3DFORMAT format) override {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL || !IsModeFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
    // Depth usage is decided first, whatever the resource type, and it wins when the render target
    // flag is set as well.
    if (usage & D3DUSAGE_DEPTHSTENCIL) return IsDepthFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_RENDERTARGET) {
      // Only plain surfaces can be render targets; a texture asked for with this usage is refused
      // in any format.
      return resourceType == D3DRTYPE_SURFACE && IsModeFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    if (resourceType != D3DRTYPE_TEXTURE && resourceType != D3DRTYPE_SURFACE) return D3DERR_NOTAVAILABLE;
    return IsColourFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, BOOL,
                                                       D3DMULTISAMPLE_TYPE multiSampleType,
                                                       DWORD* levels) override {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL || multiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
    // The level count is optional for the caller and is written only on success.
    if (levels) *levels = 1;
    return D3D_OK;
  }
  HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                                   D3DFORMAT renderTargetFormat,
                                                   D3DFORMAT depthFormat) override {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL || !IsModeFormat(adapterFormat) || !IsColourFormat(renderTargetFormat) ||
        !IsDepthFormat(depthFormat))
      return D3DERR_NOTAVAILABLE;
    return D3D_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    if (adapter != 0 || caps == nullptr) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    *caps = DeviceCaps();
    return D3D_OK;
  }
  HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT adapter) override {
    // A fixed non-null token, not a handle obtained from the system.
    return adapter == 0 ? reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(1)) : nullptr;
  }
  HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behavior,
                                         D3DPRESENT_PARAMETERS* parameters,
                                         IDirect3DDevice9** device) override {
    // The result is nulled before the remaining checks, so each later failure leaves the caller
    // with a null device.
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != 0 || parameters == nullptr) return D3DERR_INVALIDCALL;
    // No reference rasteriser is installed: a null reference device takes
    // resources and calls but renders nothing.
    if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_NULLREF) return D3DERR_NOTAVAILABLE;
    const DWORD processing =
        behavior & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                    D3DCREATE_MIXED_VERTEXPROCESSING);
    // Exactly one vertex processing flag must be set. Subtracting 1 and masking clears the lowest
    // set bit, so anything left means two or more: software with hardware is 0x60, and 0x60 & 0x5F
    // leaves 0x40.
    if (processing == 0 || (processing & (processing - 1)) != 0) return D3DERR_INVALIDCALL;
    if ((behavior & D3DCREATE_PUREDEVICE) &&
        (!g_control.pure || !(behavior & D3DCREATE_HARDWARE_VERTEXPROCESSING)))
      return D3DERR_INVALIDCALL;
    // Comes after the argument checks, so a malformed call does not use up a failure that is due.
    // With D3DCREATE_PUREDEVICE and a count of 2, the next two valid pure creates fail while
    // others go on unharmed.
    if (g_control.failCount > 0 && (behavior & g_control.failFlags) == g_control.failFlags) {
      --g_control.failCount;
      return g_control.failResult;
    }
    // Validate fills in defaults on a copy. The caller's structure is changed only once validation
    // succeeds, and then shows the sizes and format really used.
    D3DPRESENT_PARAMETERS wanted = *parameters;
    if (HRESULT hr = Device::Validate(focusWindow, &wanted); FAILED(hr)) return hr;
    *parameters = wanted;
    auto* created = new Device(this, type, focusWindow, behavior, wanted);
    g_control.devices.push_back(created);
    *device = created;
    return D3D_OK;
  }
};

}  // namespace

layer::d3d9control::StateCalls g_stateCalls;

void ForgetDevice(Device* device) {
  auto& devices = g_control.devices;
  // Only compares the pointer and never follows it, so a device may call this while being
  // destroyed. A device not in the list changes nothing.
  devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
}

HRESULT TakeResetFailure() {
  if (g_control.resetFailCount == 0) return S_OK;
  --g_control.resetFailCount;
  return g_control.resetFailResult;
}

bool PureDeviceSupported() {
  return g_control.pure;
}

UINT AvailableTextureMem() {
  return g_control.textureMem;
}

// Builds the caps anew on each call. The type changes only DeviceType and the null reference bit;
// all other values are the same for both kinds of device.
D3DCAPS9 DeviceCaps(D3DDEVTYPE type) {
  D3DCAPS9 caps;
  // Whatever is not set below is thereby reported as unsupported.
  std::memset(&caps, 0, sizeof(caps));
  caps.DeviceType = type;
  caps.Caps3 = D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD;
  caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  caps.CursorCaps = D3DCURSORCAPS_COLOR;
  // Follows the test control's current setting, the same one CreateDevice checks, so the caps and
  // device creation agree.
  caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | (g_control.pure ? D3DDEVCAPS_PUREDEVICE : 0);
  caps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                           D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_CLIPTLVERTS |
                           D3DPMISCCAPS_BLENDOP |
                           (type == D3DDEVTYPE_NULLREF ? D3DPMISCCAPS_NULLREFERENCE : 0);
  caps.RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST;
  caps.ZCmpCaps = caps.AlphaCmpCaps = D3DPCMPCAPS_ALL;
  // Ten bits, 0 to 9; the next one, D3DPBLENDCAPS_SRCALPHASAT at 0x400, is left out.
  caps.SrcBlendCaps = caps.DestBlendCaps = 0x3FF;  // ZERO .. INVDESTCOLOR
  caps.ShadeCaps =
      D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND;
  // POW2 without NONPOW2CONDITIONAL tells programs that texture sizes must be powers of two.
  caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_ALPHA;
  caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                           D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
  caps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                            D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_MIRRORONCE;
  caps.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP;
  caps.MaxTextureWidth = caps.MaxTextureHeight = 2048;
  caps.MaxTextureRepeat = 8192;
  caps.MaxTextureAspectRatio = 2048;
  caps.MaxAnisotropy = 1;
  caps.MaxVertexW = 1e10f;
  caps.GuardBandLeft = caps.GuardBandTop = -8192.0f;
  caps.GuardBandRight = caps.GuardBandBottom = 8192.0f;
  // The low 16 bits hold the number of texture coordinate sets a vertex format may carry, here 8,
  // though only one texture can be bound at a time.
  caps.FVFCaps = 8;
  caps.TextureOpCaps =
      D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 | D3DTEXOPCAPS_MODULATE;
  caps.MaxTextureBlendStages = 2;
  caps.MaxSimultaneousTextures = 1;
  caps.MaxPointSize = 1.0f;
  caps.MaxPrimitiveCount = 0xFFFFF;
  // A limit above 0xFFFF tells programs that 32-bit indices are supported.
  caps.MaxVertexIndex = 0xFFFFFF;
  caps.MaxStreams = 1;
  caps.MaxStreamStride = 255;
  caps.VertexShaderVersion = D3DVS_VERSION(2, 0);
  caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
  caps.NumberOfAdaptersInGroup = 1;
  caps.NumSimultaneousRTs = 1;
  return caps;
}

}  // namespace layer::d3d9

IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION || layer::d3d9::g_control.failCreate9) return nullptr;
  return new layer::d3d9::Direct3D();
}

namespace layer::d3d9control {

using d3d9::g_control;

void LoseDevices() {
  for (d3d9::Device* device : g_control.devices) device->Lose();
}

void EndDeviceLoss() {
  // Moves lost devices to the not-reset state, not back to normal, so a windowed device's
  // CheckLoss goes on reporting a loss.
  for (d3d9::Device* device : g_control.devices) device->EndLossCause();
}

void ForgetShownFrames(HWND window) {
  for (d3d9::Device* device : g_control.devices) device->ForgetShownFrame(window);
}

// Replaces any earlier rule, including failures still due from it.
void FailCreateDevice(DWORD flags, int count, HRESULT result) {
  g_control.failFlags = flags;
  g_control.failCount = count;
  g_control.failResult = result;
}

void FailReset(int count, HRESULT result) {
  g_control.resetFailCount = count;
  g_control.resetFailResult = result;
}

void FailDirect3DCreate(bool fail) {
  g_control.failCreate9 = fail;
}

void SetPureDeviceSupported(bool supported) {
  g_control.pure = supported;
}

void Clear() {
  // Ends the loss only; the devices stay in the list, since they are still alive.
  EndDeviceLoss();
  g_control.failCreate9 = false;
  g_control.pure = true;
  // A count of zero is enough to switch a failure off, so the flags and results may keep their old
  // values.
  g_control.failCount = 0;
  g_control.resetFailCount = 0;
  g_control.textureMem = d3d9::kDefaultTextureMem;
  d3d9::g_stateCalls = StateCalls{};
  d3d9::EnableFastSpans(true);
  d3d9::EnableAvx2(true);
  UseRasterThreads(0);
}

void SetAvailableTextureMem(UINT bytes) {
  g_control.textureMem = bytes;
}

StateCalls CountedStateCalls() {
  // Returns a copy, so a caller can take one before and one after some work and compare them.
  return d3d9::g_stateCalls;
}

void UseFastSpans(bool use) {
  d3d9::EnableFastSpans(use);
}

void UseAvx2(bool use) {
  d3d9::EnableAvx2(use);
}

void UseRasterThreads(int threads, bool splitEveryScene) {
  // Draws already queued are run before the thread settings change.
  d3d9::RunQueuedDraws();
  d3d9::SetRasterThreads(threads);
  d3d9::SplitEveryScene(splitEveryScene);
}

int RasterThreadCount() {
  return d3d9::RasterThreads();
}

RasterTimes CountedRasterTimes() {
  return d3d9::QueueTimes();
}

std::vector<uint32_t> DepthValues(IDirect3DSurface9* surface) {
  // Queued draws may still have depths to write, so they are run before the values are read.
  d3d9::RunQueuedDraws();
  // The cast is unchecked: the surface must be non-null and one of the layer's own.
  return static_cast<d3d9::Surface*>(surface)->Pixels().Depths();
}

int LiveDevices() {
  return static_cast<int>(g_control.devices.size());
}

}  // namespace layer::d3d9control
