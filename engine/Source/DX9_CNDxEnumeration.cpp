/*
 * Builds the tree of Direct3D 9 adapters, device types and format combinations that meet the
 * application's limits. Enumerate gathers display formats for each adapter, EnumerateDevices tries
 * each device type on them, and EnumerateCombos tests every pairing of display and back buffer
 * format, full screen and windowed. A branch that ends up with no usable entry is dropped, so an
 * adapter in the list has at least one device with at least one combination. The App limits, the
 * Direct3D object and the acceptance callback must be set before Enumerate runs.
 */
#include "DX9_CNDxEnumeration.h"

#include <algorithm>

namespace qvk {
namespace {

const D3DFORMAT kAdapterFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_A2R10G10B10};
const D3DFORMAT kBackBufferFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A2R10G10B10,
                                        D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5};
// The order of these tables carries over into the result lists, so 16-bit depth is listed ahead of
// the deeper formats.
const D3DFORMAT kDepthFormats[] = {D3DFMT_D16,   D3DFMT_D15S1,   D3DFMT_D24X8,
                                   D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32};
const D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF};
const UINT kPresentIntervals[] = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                  D3DPRESENT_INTERVAL_ONE, D3DPRESENT_INTERVAL_TWO};

// Gives the narrowest colour channel, so R5G6B5 counts as 5 although green has 6. An unlisted
// format gives 0 and fails any minimum above that.
UINT ColorChannelBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 8;
    case D3DFMT_A2R10G10B10:
      return 10;
    case D3DFMT_R5G6B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5:
      return 5;
    default:
      return 0;
  }
}

// Formats with an X channel report 0 here, because those bits hold no alpha.
UINT AlphaChannelBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      return 8;
    case D3DFMT_A2R10G10B10:
      return 2;
    case D3DFMT_A1R5G5B5:
      return 1;
    default:
      return 0;
  }
}

UINT DepthBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D16:
      return 16;
    case D3DFMT_D15S1:
      return 15;
    case D3DFMT_D32:
      return 32;
    // Covers the three D24 formats of kDepthFormats; a format added to that table with another
    // depth needs its own case.
    default:
      return 24;
  }
}

UINT StencilBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D15S1:
      return 1;
    case D3DFMT_D24S8:
      return 8;
    case D3DFMT_D24X4S4:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

// Rebuilds the list from scratch, so pointers into an earlier result become invalid. Without a
// Direct3D object it fails before clearing, and the old list stays.
HRESULT CNDxEnumeration::Enumerate() {
  if (m_pD3D == nullptr) return E_FAIL;
  m_AdapterInfoList.clear();
  const UINT adapters = m_pD3D->GetAdapterCount();
  for (UINT ordinal = 0; ordinal < adapters; ++ordinal) {
    auto pAdapter = std::make_unique<t_NDxEnumAdapterInfo>();
    pAdapter->AdapterOrdinal = ordinal;
    m_pD3D->GetAdapterIdentifier(ordinal, 0, &pAdapter->AdapterIdentifier);
    std::vector<D3DFORMAT> adapterFormats;
    for (D3DFORMAT format : kAdapterFormats) {
      const UINT modes = m_pD3D->GetAdapterModeCount(ordinal, format);
      for (UINT i = 0; i < modes; ++i) {
        D3DDISPLAYMODE mode;
        if (FAILED(m_pD3D->EnumAdapterModes(ordinal, format, i, &mode))) continue;
        // The size and colour limits apply to full-screen modes only; a mode below them neither
        // enters the list nor brings in its format.
        if (mode.Width < AppMinFullscreenWidth || mode.Height < AppMinFullscreenHeight ||
            ColorChannelBits(mode.Format) < AppMinColorChannelBits)
          continue;
        pAdapter->DisplayModeList.push_back(mode);
        // Many modes share one format, so it is added once; a duplicate would repeat all its
        // combinations later.
        if (std::find(adapterFormats.begin(), adapterFormats.end(), format) == adapterFormats.end())
          adapterFormats.push_back(format);
      }
    }
    D3DDISPLAYMODE desktop;
    // The desktop format is added even when no full-screen mode passed the limits, since a window
    // is shown in that format.
    if (SUCCEEDED(m_pD3D->GetAdapterDisplayMode(ordinal, &desktop)) &&
        std::find(adapterFormats.begin(), adapterFormats.end(), desktop.Format) == adapterFormats.end())
      adapterFormats.push_back(desktop.Format);
    EnumerateDevices(pAdapter.get(), adapterFormats);
    if (!pAdapter->DeviceInfoList.empty()) m_AdapterInfoList.push_back(std::move(pAdapter));
  }
  return m_AdapterInfoList.empty() ? E_FAIL : S_OK;
}

void CNDxEnumeration::EnumerateDevices(t_NDxEnumAdapterInfo* pAdapter,
                                       const std::vector<D3DFORMAT>& adapterFormats) {
  for (D3DDEVTYPE type : kDeviceTypes) {
    auto pDevice = std::make_unique<t_NDxEnumDeviceInfo>();
    pDevice->AdapterOrdinal = pAdapter->AdapterOrdinal;
    pDevice->DevType = type;
    // A device type that is not available on this adapter fails here and is left out.
    if (FAILED(m_pD3D->GetDeviceCaps(pAdapter->AdapterOrdinal, type, &pDevice->Caps))) continue;
    EnumerateCombos(pDevice.get(), adapterFormats);
    if (!pDevice->DeviceComboList.empty()) pAdapter->DeviceInfoList.push_back(std::move(pDevice));
  }
}

void CNDxEnumeration::EnumerateCombos(t_NDxEnumDeviceInfo* pDevice,
                                      const std::vector<D3DFORMAT>& adapterFormats) {
  for (D3DFORMAT adapterFormat : adapterFormats) {
    for (D3DFORMAT backBufferFormat : kBackBufferFormats) {
      if (AlphaChannelBits(backBufferFormat) < AppMinAlphaChannelBits ||
          ColorChannelBits(backBufferFormat) < AppMinColorChannelBits)
        continue;
      // Full screen is tried first, so for the same pair of formats its combination precedes the
      // windowed one.
      for (bool windowed : {false, true}) {
        if ((!windowed && AppRequiresWindowed) || (windowed && AppRequiresFullscreen)) continue;
        if (FAILED(m_pD3D->CheckDeviceType(pDevice->AdapterOrdinal, pDevice->DevType, adapterFormat,
                                           backBufferFormat, windowed)))
          continue;
        auto pCombo = std::make_unique<t_NDxEnumDeviceCombo>();
        pCombo->AdapterOrdinal = pDevice->AdapterOrdinal;
        pCombo->DevType = pDevice->DevType;
        pCombo->AdapterFormat = adapterFormat;
        pCombo->BackBufferFormat = backBufferFormat;
        pCombo->IsWindowed = windowed;
        if (AppUsesDepthBuffer) {
          BuildDepthStencilList(pCombo.get());
          // Leaving the loop body early also frees pCombo, which is owned by the device list only
          // after the push at the end.
          if (pCombo->DepthStencilFormatList.empty()) continue;
        }
        DWORD qualities = 0;
        if (SUCCEEDED(m_pD3D->CheckDeviceMultiSampleType(pDevice->AdapterOrdinal, pDevice->DevType,
                                                         backBufferFormat, windowed, D3DMULTISAMPLE_NONE,
                                                         &qualities))) {
          // Types and qualities are parallel lists, so both must grow together. Only the type
          // without multisampling is tested.
          pCombo->MultiSampleTypeList.push_back(D3DMULTISAMPLE_NONE);
          pCombo->MultiSampleQualityList.push_back(qualities);
        }
        BuildVertexProcessingList(*pDevice, pCombo.get());
        if (pCombo->VertexProcessingTypeList.empty()) continue;
        for (UINT interval : kPresentIntervals) {
          // Windowed presentation in Direct3D 9 does not support an interval of two.
          if (windowed && interval == D3DPRESENT_INTERVAL_TWO) continue;
          // D3DPRESENT_INTERVAL_DEFAULT is 0, so the bit test could never accept it and it needs a
          // check of its own.
          if (interval == D3DPRESENT_INTERVAL_DEFAULT || (pDevice->Caps.PresentationIntervals & interval))
            pCombo->PresentIntervalList.push_back(interval);
        }
        pDevice->DeviceComboList.push_back(std::move(pCombo));
      }
    }
  }
}

void CNDxEnumeration::BuildDepthStencilList(t_NDxEnumDeviceCombo* pCombo) {
  for (D3DFORMAT depth : kDepthFormats) {
    if (DepthBits(depth) < AppMinDepthBits || StencilBits(depth) < AppMinStencilBits) continue;
    // Two separate questions: whether the device can make such a depth surface in this display
    // format, and whether it works together with this back buffer format.
    if (SUCCEEDED(m_pD3D->CheckDeviceFormat(pCombo->AdapterOrdinal, pCombo->DevType, pCombo->AdapterFormat,
                                            D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depth)) &&
        SUCCEEDED(m_pD3D->CheckDepthStencilMatch(pCombo->AdapterOrdinal, pCombo->DevType,
                                                 pCombo->AdapterFormat, pCombo->BackBufferFormat, depth)))
      pCombo->DepthStencilFormatList.push_back(depth);
  }
}

// Pure hardware first, then hardware, mixed and software, each when the
// device can and the acceptance callback agrees.
void CNDxEnumeration::BuildVertexProcessingList(const t_NDxEnumDeviceInfo& device,
                                                t_NDxEnumDeviceCombo* pCombo) {
  // The codes are those BehaviorFlagsOf decodes: 3 pure hardware, 2 hardware, 1 mixed, 0 software.
  // A device with hardware transform but no pure support gives 2, 1, 0 when mixed is allowed; one
  // without hardware transform gives just 0.
  std::vector<int> candidates;
  if (device.Caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
    if (device.Caps.DevCaps & D3DDEVCAPS_PUREDEVICE) candidates.push_back(3);
    candidates.push_back(2);
    if (AppUsesMixedVP) candidates.push_back(1);
  }
  candidates.push_back(0);
  for (int type : candidates) {
    // Without a callback each candidate is taken. If the callback refuses them all,
    // EnumerateCombos drops the combination.
    if (m_pfnAccept == nullptr ||
        m_pfnAccept(&device.Caps, type, pCombo->AdapterFormat, pCombo->BackBufferFormat, m_pAcceptContext))
      pCombo->VertexProcessingTypeList.push_back(type);
  }
}

}  // namespace qvk
