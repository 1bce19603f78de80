// The device choice for windowed mode and for full screen.
#pragma once

#include <d3d9.h>

namespace qvk {

// Keeps two parallel sets of device options, and one flag picks the set that the accessors report.
// Flipping the flag changes neither set, so each mode keeps its own choice.
struct t_NDxEnumAdapterInfo;
struct t_NDxEnumDeviceInfo;
struct t_NDxEnumDeviceCombo;

struct t_NDxDeviceSettings {
  bool IsWindowed = true;

  // Plain pointers that this struct never frees; a copy of the settings points to the same
  // records, which must outlive both.
  t_NDxEnumAdapterInfo* pWindowed_AdapterInfo = nullptr;
  t_NDxEnumDeviceInfo* pWindowed_DeviceInfo = nullptr;
  t_NDxEnumDeviceCombo* pWindowed_DeviceCombo = nullptr;
  D3DDISPLAYMODE Windowed_DisplayMode{};
  D3DFORMAT Windowed_DepthStencilBufferFormat = D3DFMT_UNKNOWN;
  D3DMULTISAMPLE_TYPE Windowed_MultisampleType = D3DMULTISAMPLE_NONE;
  DWORD Windowed_MultisampleQuality = 0;
  int Windowed_VertexProcessingType = 0;  // 0 software, 1 mixed, 2 hardware, 3 pure hardware
  // 0 is D3DPRESENT_INTERVAL_DEFAULT.
  UINT Windowed_PresentInterval = 0;
  // This flag and the size below have no full-screen twin and no accessor, so IsWindowed does not
  // affect them.
  bool bDeviceClip = false;
  int Windowed_Width = 0;
  int Windowed_Height = 0;

  t_NDxEnumAdapterInfo* pFullscreen_AdapterInfo = nullptr;
  t_NDxEnumDeviceInfo* pFullscreen_DeviceInfo = nullptr;
  t_NDxEnumDeviceCombo* pFullscreen_DeviceCombo = nullptr;
  D3DDISPLAYMODE Fullscreen_DisplayMode{};
  D3DFORMAT Fullscreen_DepthStencilBufferFormat = D3DFMT_UNKNOWN;
  D3DMULTISAMPLE_TYPE Fullscreen_MultisampleType = D3DMULTISAMPLE_NONE;
  DWORD Fullscreen_MultisampleQuality = 0;
  // Must use the same 0 to 3 codes as the windowed field, because VertexProcessingType() returns
  // either one without saying which.
  int Fullscreen_VertexProcessingType = 0;
  UINT Fullscreen_PresentInterval = 0;

  // The current choice: windowed or full-screen by IsWindowed.
  t_NDxEnumAdapterInfo* AdapterInfo() const {
    return IsWindowed ? pWindowed_AdapterInfo : pFullscreen_AdapterInfo;
  }
  t_NDxEnumDeviceInfo* DeviceInfo() const {
    return IsWindowed ? pWindowed_DeviceInfo : pFullscreen_DeviceInfo;
  }
  t_NDxEnumDeviceCombo* DeviceCombo() const {
    return IsWindowed ? pWindowed_DeviceCombo : pFullscreen_DeviceCombo;
  }
  // Returns a reference, so writing through it edits the selected set; one taken before IsWindowed
  // flips still refers to the earlier mode.
  D3DDISPLAYMODE& DisplayMode() { return IsWindowed ? Windowed_DisplayMode : Fullscreen_DisplayMode; }
  D3DFORMAT DepthStencilBufferFormat() const {
    return IsWindowed ? Windowed_DepthStencilBufferFormat : Fullscreen_DepthStencilBufferFormat;
  }
  D3DMULTISAMPLE_TYPE MultisampleType() const {
    return IsWindowed ? Windowed_MultisampleType : Fullscreen_MultisampleType;
  }
  DWORD MultisampleQuality() const {
    return IsWindowed ? Windowed_MultisampleQuality : Fullscreen_MultisampleQuality;
  }
  int VertexProcessingType() const {
    return IsWindowed ? Windowed_VertexProcessingType : Fullscreen_VertexProcessingType;
  }
  // Returns a copy, so a change has to go to the field of the intended mode.
  UINT PresentInterval() const { return IsWindowed ? Windowed_PresentInterval : Fullscreen_PresentInterval; }
};

}  // namespace qvk
