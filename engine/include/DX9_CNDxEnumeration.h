// The device enumeration: adapters, their display modes and device types, and
// for each device type the usable combinations of adapter and back-buffer
// format, each with its preference lists (the first entry is preferred).
#pragma once

#include <d3d9.h>

#include <memory>
#include <vector>

namespace qvk {

struct t_NDxEnumDeviceCombo {
  UINT AdapterOrdinal = 0;
  D3DDEVTYPE DevType = D3DDEVTYPE_HAL;
  D3DFORMAT AdapterFormat = D3DFMT_UNKNOWN;
  D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
  bool IsWindowed = false;
  std::vector<D3DFORMAT> DepthStencilFormatList;
  std::vector<D3DMULTISAMPLE_TYPE> MultiSampleTypeList;
  std::vector<DWORD> MultiSampleQualityList;
  std::vector<int> VertexProcessingTypeList;  // 0 software, 1 mixed, 2 hardware, 3 pure hardware
  std::vector<UINT> PresentIntervalList;
};

struct t_NDxEnumDeviceInfo {
  UINT AdapterOrdinal = 0;
  D3DDEVTYPE DevType = D3DDEVTYPE_HAL;
  D3DCAPS9 Caps{};
  std::vector<std::unique_ptr<t_NDxEnumDeviceCombo>> DeviceComboList;
};

struct t_NDxEnumAdapterInfo {
  UINT AdapterOrdinal = 0;
  D3DADAPTER_IDENTIFIER9 AdapterIdentifier{};
  std::vector<D3DDISPLAYMODE> DisplayModeList;
  std::vector<std::unique_ptr<t_NDxEnumDeviceInfo>> DeviceInfoList;
};

class CNDxEnumeration {
 public:
  // Whether a combination is usable with a vertex-processing type.
  using AcceptCallback = bool (*)(const D3DCAPS9* pCaps, int vertexProcessingType, D3DFORMAT adapterFormat,
                                  D3DFORMAT backBufferFormat, void* pContext);

  // Lists everything; E_FAIL when no adapter has a usable combination.
  HRESULT Enumerate();

  IDirect3D9* m_pD3D = nullptr;
  AcceptCallback m_pfnAccept = nullptr;
  void* m_pAcceptContext = nullptr;
  UINT AppMinFullscreenWidth = 640;
  UINT AppMinFullscreenHeight = 480;
  UINT AppMinColorChannelBits = 5;
  UINT AppMinAlphaChannelBits = 0;
  UINT AppMinDepthBits = 15;
  UINT AppMinStencilBits = 0;
  bool AppUsesDepthBuffer = false;
  bool AppUsesMixedVP = false;
  bool AppRequiresWindowed = false;
  bool AppRequiresFullscreen = false;

  std::vector<std::unique_ptr<t_NDxEnumAdapterInfo>> m_AdapterInfoList;

 private:
  void EnumerateDevices(t_NDxEnumAdapterInfo* pAdapter, const std::vector<D3DFORMAT>& adapterFormats);
  void EnumerateCombos(t_NDxEnumDeviceInfo* pDevice, const std::vector<D3DFORMAT>& adapterFormats);
  void BuildDepthStencilList(t_NDxEnumDeviceCombo* pCombo);
  void BuildVertexProcessingList(const t_NDxEnumDeviceInfo& device, t_NDxEnumDeviceCombo* pCombo);
};

}  // namespace qvk
