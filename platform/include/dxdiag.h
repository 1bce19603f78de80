// The diagnostic provider: a tree of named containers with typed properties
// describing the machine, made through CoCreateInstance(CLSID_DxDiagProvider).
//
// On Linux the tree is filled from /proc/cpuinfo, /proc/meminfo, uname,
// /etc/os-release, /sys/class/dmi/id, the layer's Direct3D adapter and the
// host's audio devices. It holds the containers "DxDiag_SystemInfo",
// "DxDiag_DisplayDevices" (one child per adapter, each with a
// "DXVADeinterlaceCaps" child that has no children) and "DxDiag_DirectSound"
// with "DxDiag_SoundDevices" (one child per output device) and
// "DxDiag_SoundCaptureDevices" (none). Every property a Windows provider
// names for these containers exists; what Linux does not know is an empty
// text, 0 or false. Texts are in English; driver signatures are never checked.
#pragma once

#include <oleauto.h>
#include <unknwn.h>

// The header version a program built against the DirectX 9 interfaces passes.
#define DXDIAG_DX9_SDK_VERSION 111

typedef struct _DXDIAG_INIT_PARAMS {
  DWORD dwSize;
  DWORD dwDxDiagHeaderVersion;
  BOOL bAllowWHQLChecks;
  LPVOID pReserved;
} DXDIAG_INIT_PARAMS;

struct IDxDiagContainer : public IUnknown {
  STDMETHOD(GetNumberOfChildContainers)(DWORD* count) = 0;
  // The name of the child at the index, cut to the buffer; E_INVALIDARG past the last.
  STDMETHOD(EnumChildContainerNames)(DWORD index, LPWSTR name, DWORD nameSize) = 0;
  // A child by its name, or by a dotted path of names; E_INVALIDARG when there is none.
  STDMETHOD(GetChildContainer)(LPCWSTR name, IDxDiagContainer** container) = 0;
  STDMETHOD(GetNumberOfProps)(DWORD* count) = 0;
  STDMETHOD(EnumPropNames)(DWORD index, LPWSTR name, DWORD nameSize) = 0;
  // A copy of the property's value; E_INVALIDARG when there is none.
  STDMETHOD(GetProp)(LPCWSTR name, VARIANT* value) = 0;
};

struct IDxDiagProvider : public IUnknown {
  // Collects the machine's description; E_INVALIDARG for a wrong size or
  // header version or a second call.
  STDMETHOD(Initialize)(DXDIAG_INIT_PARAMS* params) = 0;
  // CO_E_NOTINITIALIZED before Initialize.
  STDMETHOD(GetRootContainer)(IDxDiagContainer** root) = 0;
};

#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0)

extern const CLSID CLSID_DxDiagProvider;
extern const IID IID_IDxDiagProvider;
extern const IID IID_IDxDiagContainer;
