// A device palette as a device object: 256 entries written under its number
// whenever the device is created or reset.
#pragma once

#include "DX9_CNDxDeviceObj.h"

namespace qvk {

class CNDxPalette : public CNDxDeviceObj {
 public:
  CNDxPalette(CNDxGraphics* pGraphics, int32_t nIndex) : CNDxDeviceObj(pGraphics), m_nIndex(nIndex) {}
  const char* GetTypeName() const override { return "Palette"; }
  HRESULT OnCreateDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnResetDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnLostDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnDestroyDevice(CNDxGraphics* pGraphics) override;
  void Destroy() override;

  // Copies 256 entries.
  void SetEntries(const PALETTEENTRY* pPalette);
  // Writes the entries into the device under the number: E_FAIL without a
  // device, S_OK without writing for a number outside 0..65534.
  HRESULT Apply();

  int32_t GetIndex() const { return m_nIndex; }
  int32_t GetAppliedIndex() const { return m_nApplied; }

 private:
  PALETTEENTRY m_Entries[256] = {};
  int32_t m_nApplied = -1;
  int32_t m_nIndex;
};

}  // namespace qvk
