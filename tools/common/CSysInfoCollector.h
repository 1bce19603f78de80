// Reads the machine's description from the diagnostic provider into plain
// records and appends the system, display-device and sound-device sections
// to the report.
#pragma once

#include <dxdiag.h>

#include "SysInfoRecords.h"

class CSysInfoCollector {
 public:
  CSysInfoCollector() = default;
  // Reads from the root container given (one reference taken) instead of a
  // provider's; Init is not called then.
  explicit CSysInfoCollector(IDxDiagContainer* root);
  // Releases the root container and the provider; ends COM when Init began it.
  ~CSysInfoCollector();
  CSysInfoCollector(const CSysInfoCollector&) = delete;
  CSysInfoCollector& operator=(const CSysInfoCollector&) = delete;

  // Starts COM, creates and initialises the provider, takes its root container.
  HRESULT Init(bool allowDriverSignatureChecks);
  // Hands a zero-filled record to the caller at once, then fills it up to the first failing read.
  HRESULT GetSystemInfo(std::unique_ptr<t_SysInfo>* info);
  HRESULT GetDisplayInfo(std::vector<std::unique_ptr<t_DisplayInfo>>& list);
  HRESULT GetDxvaCaps(IDxDiagContainer* device, std::vector<std::unique_ptr<t_DxvaDeinterlaceCaps>>& list);
  HRESULT GetSoundInfo(std::vector<std::unique_ptr<t_SoundInfo>>& sounds,
                       std::vector<std::unique_ptr<t_SoundCaptureInfo>>& captures);
  // Reads everything and appends the report sections; fails only without a provider.
  HRESULT WriteReport();

  // Property readers: the provider's failure unchanged, E_INVALIDARG for a
  // value of another type (nothing stored).
  static HRESULT ReadStringProp(IDxDiagContainer* container, LPCWSTR name, char* buffer, size_t capacity);
  static HRESULT ReadUIntProp(IDxDiagContainer* container, LPCWSTR name, DWORD* value);
  static HRESULT ReadIntProp(IDxDiagContainer* container, LPCWSTR name, int32_t* value);
  static HRESULT ReadBoolProp(IDxDiagContainer* container, LPCWSTR name, BOOL* value);
  static HRESULT ReadInt64Prop(IDxDiagContainer* container, LPCWSTR name, int64_t* value);

 private:
  void WriteSystemSection() const;
  void WriteDisplaySection(int position, const t_DisplayInfo& info) const;
  void WriteSoundSection(int position, const t_SoundInfo& info) const;

  IDxDiagProvider* m_pProvider = nullptr;
  IDxDiagContainer* m_pRoot = nullptr;
  bool m_bCoInitialized = false;
  std::unique_ptr<t_SysInfo> m_pSysInfo;
  std::vector<std::unique_ptr<t_DisplayInfo>> m_displays;
  std::vector<std::unique_ptr<t_SoundInfo>> m_sounds;
  std::vector<std::unique_ptr<t_SoundCaptureInfo>> m_captures;
};
