// The framework's enumeration of adapters, modes and device combinations.
#include <d3dapp.h>

namespace {

constexpr D3DFORMAT kAdapterFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_A2R10G10B10};
constexpr D3DFORMAT kBackBufferFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A2R10G10B10,
                                            D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5};
constexpr D3DFORMAT kDepthFormats[] = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
constexpr D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF, D3DDEVTYPE_SW};

// Appends the adapter's modes to modes, format by format, and returns the formats that kept at
// least one. Modes narrower than 640 or lower than 400 are dropped, as are those the call fails
// on.
std::vector<D3DFORMAT> AdapterModes(IDirect3D9* direct3d, UINT adapter, std::vector<D3DDISPLAYMODE>& modes) {
  std::vector<D3DFORMAT> formats;
  for (D3DFORMAT format : kAdapterFormats) {
    UINT count = direct3d->GetAdapterModeCount(adapter, format);
    for (UINT i = 0; i < count; ++i) {
      D3DDISPLAYMODE mode{};
      if (FAILED(direct3d->EnumAdapterModes(adapter, format, i, &mode)) || mode.Width < 640 ||
          mode.Height < 400)
        continue;
      modes.push_back(mode);
      // Modes of one format arrive in a row, so comparing with the last entry is enough to list
      // each format once.
      if (formats.empty() || formats.back() != format) formats.push_back(format);
    }
  }
  return formats;
}

// Hardware pure, hardware, mixed, software: those the caps allow and the test accepts.
std::vector<DWORD> AcceptedBehaviours(const D3DCAPS9& caps, D3DFORMAT adapterFormat,
                                      D3DFORMAT backBufferFormat, D3DAppDeviceTest* test) {
  // The result keeps this order. With transform-and-light and pure caps there are four candidates,
  // with transform-and-light alone three, without it only software.
  std::vector<DWORD> candidates;
  if (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
    if (caps.DevCaps & D3DDEVCAPS_PUREDEVICE)
      candidates.push_back(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE);
    candidates.push_back(D3DCREATE_HARDWARE_VERTEXPROCESSING);
    candidates.push_back(D3DCREATE_MIXED_VERTEXPROCESSING);
  }
  candidates.push_back(D3DCREATE_SOFTWARE_VERTEXPROCESSING);
  std::vector<DWORD> accepted;
  for (DWORD behaviour : candidates) {
    if (test == nullptr || SUCCEEDED(test->ConfirmDevice(&caps, behaviour, adapterFormat, backBufferFormat)))
      accepted.push_back(behaviour);
  }
  return accepted;
}

// Reads only the device type and the two formats of combo, so AddCombos can call it before the
// combo is complete.
std::vector<D3DFORMAT> DepthFormats(IDirect3D9* direct3d, UINT adapter, const D3DAppDeviceCombo& combo) {
  std::vector<D3DFORMAT> formats;
  for (D3DFORMAT depth : kDepthFormats) {
    // The device must offer the depth format under this adapter format, and the depth format must
    // also work together with this back buffer.
    if (SUCCEEDED(direct3d->CheckDeviceFormat(adapter, combo.DevType, combo.AdapterFormat,
                                              D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depth)) &&
        SUCCEEDED(direct3d->CheckDepthStencilMatch(adapter, combo.DevType, combo.AdapterFormat,
                                                   combo.BackBufferFormat, depth)))
      formats.push_back(depth);
  }
  return formats;
}

// device.DevType and device.Caps must be filled before the call. Four adapter formats, six back
// buffer formats and two window states give at most 4 * 6 * 2 = 48 combos for a device.
void AddCombos(IDirect3D9* direct3d, UINT adapter, const std::vector<D3DFORMAT>& adapterFormats, bool depth,
               D3DAppDeviceTest* test, D3DAppDeviceInfo& device) {
  for (D3DFORMAT adapterFormat : adapterFormats) {
    for (D3DFORMAT backBuffer : kBackBufferFormats) {
      for (BOOL windowed : {FALSE, TRUE}) {
        if (FAILED(direct3d->CheckDeviceType(adapter, device.DevType, adapterFormat, backBuffer, windowed)))
          continue;
        D3DAppDeviceCombo combo{device.DevType, adapterFormat, backBuffer, windowed, {}, {}};
        combo.BehaviorFlags = AcceptedBehaviours(device.Caps, adapterFormat, backBuffer, test);
        if (depth) combo.DepthStencilFormats = DepthFormats(direct3d, adapter, combo);
        // A combo without an accepted behaviour, or without a depth format when depth is wanted,
        // is left out. When depth is not wanted, DepthStencilFormats stays empty.
        if (!combo.BehaviorFlags.empty() && (!depth || !combo.DepthStencilFormats.empty()))
          device.DeviceCombos.push_back(combo);
      }
    }
  }
}

}  // namespace

HRESULT D3DAppEnumeration::Enumerate() {
  IDirect3D9* direct3d = Direct3D;
  D3DAppDeviceTest* test = DeviceTest;
  // Cleared before the null check, so a failed call leaves an empty list and not an old one.
  AdapterInfoList.clear();
  if (direct3d == nullptr) return E_FAIL;
  for (UINT adapter = 0; adapter < direct3d->GetAdapterCount(); ++adapter) {
    D3DAppAdapterInfo info{};
    // Adapters without a usable device are left out below, so an index into the list can differ
    // from this ordinal.
    info.AdapterOrdinal = adapter;
    direct3d->GetAdapterIdentifier(adapter, 0, &info.AdapterIdentifier);
    std::vector<D3DFORMAT> formats = AdapterModes(direct3d, adapter, info.DisplayModes);
    for (D3DDEVTYPE type : kDeviceTypes) {
      D3DAppDeviceInfo device{};
      device.DevType = type;
      if (FAILED(direct3d->GetDeviceCaps(adapter, type, &device.Caps))) continue;
      AddCombos(direct3d, adapter, formats, AppUsesDepthBuffer, test, device);
      if (!device.DeviceCombos.empty()) info.Devices.push_back(device);
    }
    if (!info.Devices.empty()) AdapterInfoList.push_back(info);
  }
  // Also returned when nothing usable was found, so callers must look at the list.
  return S_OK;
}
