// The software Direct3D 9 device.
#pragma once

#include "Com.h"
#include "Raster.h"
#include "Resources.h"
#include "State.h"
#include "VertexLayout.h"

#include <layer/d3d9_control.h>

#include <array>
#include <map>
#include <type_traits>
#include <vector>

namespace layer::d3d9 {

class StateBlock;

// The caps the layer reports for its HAL device, or for a null reference
// device (the same, marked as rendering nothing).
D3DCAPS9 DeviceCaps(D3DDEVTYPE type = D3DDEVTYPE_HAL);
bool PureDeviceSupported();
// The test control's side: a device going away, and a Reset failure on demand
// (S_OK when none is due).
void ForgetDevice(Device* device);
HRESULT TakeResetFailure();
// The texture memory the devices report as available, in bytes.
UINT AvailableTextureMem();
// The test control's count of state sets and reads: every state call
// counts, so the count is inline.
extern layer::d3d9control::StateCalls g_stateCalls;
inline void CountStateCall(bool set) {
  ++(set ? g_stateCalls.sets : g_stateCalls.gets);
}

class Device final : public Counted<IDirect3DDevice9> {
 public:
  Device(IDirect3D9* d3d, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
         const D3DPRESENT_PARAMETERS& parameters);
  ~Device() override;

  // Checks present parameters and fills in the defaults (zero sizes take the
  // window's client size, UNKNOWN format the desktop's in windowed mode).
  static HRESULT Validate(HWND focusWindow, D3DPRESENT_PARAMETERS* parameters);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override;
  UINT STDMETHODCALLTYPE GetAvailableTextureMem() override;
  HRESULT STDMETHODCALLTYPE EvictManagedResources() override { return D3D_OK; }
  HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D9** d3d) override;
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS9* caps) override;
  HRESULT STDMETHODCALLTYPE GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
  HRESULT STDMETHODCALLTYPE GetCreationParameters(void* parameters) override;
  HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT xHotSpot, UINT yHotSpot,
                                                IDirect3DSurface9* bitmap) override;
  void STDMETHODCALLTYPE SetCursorPosition(int x, int y, DWORD flags) override;
  BOOL STDMETHODCALLTYPE ShowCursor(BOOL show) override;
  HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT STDMETHODCALLTYPE Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                                    const void* dirtyRegion) override;
  HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                          IDirect3DSurface9** surface) override;
  HRESULT STDMETHODCALLTYPE GetRasterStatus(UINT swapChain, D3DRASTER_STATUS* status) override;
  HRESULT STDMETHODCALLTYPE SetDialogBoxMode(BOOL enable) override;
  HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                          D3DPOOL pool, IDirect3DTexture9** texture,
                                          HANDLE* sharedHandle) override;
  HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                               IDirect3DVertexBuffer9** vertexBuffer,
                                               HANDLE* sharedHandle) override;
  HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                              IDirect3DIndexBuffer9** indexBuffer,
                                              HANDLE* sharedHandle) override;
  HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                               D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL lockable,
                                               IDirect3DSurface9** surface, HANDLE* sharedHandle) override;
  HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                      D3DMULTISAMPLE_TYPE multiSample, DWORD quality,
                                                      BOOL discard, IDirect3DSurface9** surface,
                                                      HANDLE* sharedHandle) override;
  HRESULT STDMETHODCALLTYPE GetFrontBufferData(UINT swapChain, IDirect3DSurface9* destSurface) override;
  HRESULT STDMETHODCALLTYPE CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format,
                                                        D3DPOOL pool, IDirect3DSurface9** surface,
                                                        HANDLE* sharedHandle) override;
  HRESULT STDMETHODCALLTYPE SetRenderTarget(DWORD index, IDirect3DSurface9* renderTarget) override;
  HRESULT STDMETHODCALLTYPE GetRenderTarget(DWORD index, IDirect3DSurface9** renderTarget) override;
  HRESULT STDMETHODCALLTYPE SetDepthStencilSurface(IDirect3DSurface9* newZStencil) override;
  HRESULT STDMETHODCALLTYPE GetDepthStencilSurface(IDirect3DSurface9** zStencilSurface) override;
  HRESULT STDMETHODCALLTYPE BeginScene() override;
  HRESULT STDMETHODCALLTYPE EndScene() override;
  HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                                  DWORD stencil) override;
  HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT9* viewport) override;
  HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL9* material) override;
  HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL9* material) override;
  HRESULT STDMETHODCALLTYPE SetLight(DWORD index, const D3DLIGHT9* light) override;
  HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, BOOL enable) override;
  HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE type,
                                             IDirect3DStateBlock9** stateBlock) override;
  HRESULT STDMETHODCALLTYPE BeginStateBlock() override;
  HRESULT STDMETHODCALLTYPE EndStateBlock(IDirect3DStateBlock9** stateBlock) override;
  HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
  HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                 DWORD* value) override;
  HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                 DWORD value) override;
  HRESULT STDMETHODCALLTYPE GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
  HRESULT STDMETHODCALLTYPE SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT paletteNumber, const PALETTEENTRY* entries) override;
  HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT paletteNumber, PALETTEENTRY* entries) override;
  HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT paletteNumber) override;
  HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT* paletteNumber) override;
  HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex,
                                          UINT primitiveCount) override;
  HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex,
                                                 UINT minVertexIndex, UINT numVertices, UINT startIndex,
                                                 UINT primitiveCount) override;
  HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data,
                                            UINT stride) override;
  HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex,
                                                   UINT numVertices, UINT primitiveCount,
                                                   const void* indexData, D3DFORMAT indexFormat,
                                                   const void* data, UINT stride) override;
  HRESULT STDMETHODCALLTYPE SetFVF(DWORD fvf) override;
  HRESULT STDMETHODCALLTYPE GetFVF(DWORD* fvf) override;
  HRESULT STDMETHODCALLTYPE SetVertexShader(IDirect3DVertexShader9* shader) override;
  HRESULT STDMETHODCALLTYPE GetVertexShader(IDirect3DVertexShader9** shader) override;
  HRESULT STDMETHODCALLTYPE SetStreamSource(UINT stream, IDirect3DVertexBuffer9* data, UINT offset,
                                            UINT stride) override;
  HRESULT STDMETHODCALLTYPE GetStreamSource(UINT stream, IDirect3DVertexBuffer9** data, UINT* offset,
                                            UINT* stride) override;
  HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer9* indexData) override;
  HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer9** indexData) override;
  HRESULT STDMETHODCALLTYPE SetPixelShader(IDirect3DPixelShader9* shader) override;
  HRESULT STDMETHODCALLTYPE GetPixelShader(IDirect3DPixelShader9** shader) override;
  HRESULT STDMETHODCALLTYPE CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;

  // Children report here.
  void NoteDefaultPoolChild(int change) { liveDefault_ += change; }
  // State blocks: the device's whole state, and applying recorded values.
  const DeviceState& CurrentState() const { return state_; }
  void ApplyState(const DeviceState& values, const StateMask& mask);
  // Texture bindings counted on the textures (state blocks hold them too).
  template <class Child>
  static void Rebind(Child** slot, std::type_identity_t<Child>* object) {
    if (object) object->Bind();
    if (*slot) (*slot)->Unbind();
    *slot = object;
  }
  bool Pure() const { return (behavior_ & D3DCREATE_PUREDEVICE) != 0; }
  // Loss from the test control.
  void Lose() { loss_ = Loss::kLost; }
  void EndLossCause() {
    if (loss_ == Loss::kLost) loss_ = Loss::kNotReset;
  }
  // The host lost the window's picture: the next present shows its frame
  // even when that frame draws what was shown.
  void ForgetShownFrame(HWND window) {
    if (window == window_) shown_.whole = false;
  }

 private:
  enum class Loss { kNone, kLost, kNotReset };

  void BuildSwapChain();
  void DropSwapChain();
  void UnbindAll();
  // A windowed device is lost only by the test control: every draw asks.
  bool CheckLoss() { return parameters_.Windowed ? loss_ != Loss::kNone : CheckFullScreenLoss(); }
  bool CheckFullScreenLoss();
  bool Recording() const { return recording_ != nullptr; }
  // A null reference device accepts draws, clears and presents and does none.
  bool Renders() const { return type_ != D3DDEVTYPE_NULLREF; }
  // The layout of the current vertex format; null when it has none. Decoded
  // again only when the format changes.
  const VertexLayout* Layout() {
    if (state_.fvf != layoutFvf_) DecodeLayout();
    return layoutValid_ ? &layout_ : nullptr;
  }
  void DecodeLayout();
  // What in the state asks for something the rasteriser does not draw, or
  // null when nothing does.
  const char* PixelStateRefusal() const;
  // False (and a log line) when the state is refused. An accepted state is
  // remembered until a value the check reads changes.
  bool PixelStateAccepted() { return pixelStateAccepted_ || CheckPixelState(); }
  bool CheckPixelState();
  // The state is accepted before the pixel state of a draw is read.
  void ReadPixelState(PixelState* pixels);
  // A state the pixel-state check reads changes.
  void ForgetPixelStateCheck() { pixelStateAccepted_ = false; }
  HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const uint8_t* vertices, size_t vertexBytes,
               UINT stride, const void* indices, UINT indexBytes, UINT indexBase, UINT vertexLimit);
  // The checked draw's primitives into the scene's queue or onto the target.
  void Rasterise(D3DPRIMITIVETYPE type, UINT primitiveCount, const VertexLayout& layout,
                 const uint8_t* vertices, UINT stride, const void* indices, UINT indexBytes, UINT indexBase);

  IDirect3D9* d3d_;
  D3DDEVTYPE type_;
  HWND window_;
  DWORD behavior_;
  D3DPRESENT_PARAMETERS parameters_;
  Surface* backBuffer_ = nullptr;
  Surface* autoDepth_ = nullptr;
  Surface* renderTarget_ = nullptr;
  Surface* depthStencil_ = nullptr;
  DeviceState state_;
  bool pixelStateAccepted_ = false;
  // The layout last decoded, for the format it was decoded from (format 0
  // has none).
  DWORD layoutFvf_ = 0;
  bool layoutValid_ = false;
  VertexLayout layout_;
  StateBlock* recording_ = nullptr;
  int liveDefault_ = 0;
  std::map<UINT, std::array<PALETTEENTRY, 256>> palettes_;
  UINT currentPalette_ = 0xFFFF;
  // A frame (what the back buffer gets between two presents) is whole when
  // it begins with a clear of the whole back buffer (and of its depth) and
  // then only clears and queued draws change it: its print then says all it
  // shows. A present of a whole frame of the shown print shows nothing new,
  // so it draws and presents nothing and only waits for the refresh.
  struct FrameWatch {
    uint64_t print = 0;        // the clears'; the draws' gather on the back buffer
    uint64_t backVersion = 0;  // the back buffer's version at the first clear
    bool whole = false;
  };
  struct ShownFrame {
    uint64_t print = 0;
    bool whole = false;  // a whole frame of that print, nothing laid over it
  };
  void WatchClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z);
  bool ClearsWholeBackBuffer(DWORD count, const D3DRECT* rects, DWORD flags) const;
  // Takes the frame's print and whether the frame was whole, and starts the next.
  bool TakeFrame(uint64_t* print);
  FrameWatch frame_;
  ShownFrame shown_;
  Loss loss_ = Loss::kNone;
  bool inScene_ = false;
  bool cursorShown_ = false;
  bool dialogBoxMode_ = false;
  std::vector<uint32_t> front_;  // the last presented frame, X8R8G8B8
};

class StateBlock final : public DeviceChild<IDirect3DStateBlock9> {
 public:
  StateBlock(Device* device, const StateMask& mask);
  ~StateBlock() override;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** device) override { return GiveDevice(device); }
  HRESULT STDMETHODCALLTYPE Capture() override;
  HRESULT STDMETHODCALLTYPE Apply() override;

  // Recording: the values set between BeginStateBlock and EndStateBlock.
  DeviceState& Values() { return values_; }
  StateMask& Mask() { return mask_; }

 private:
  Device* Owner() { return device_; }
  DeviceState values_;
  StateMask mask_;
};

}  // namespace layer::d3d9
