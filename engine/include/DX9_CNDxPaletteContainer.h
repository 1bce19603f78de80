// The graphics object's table of palettes by number; it passes the device
// events on to every stored palette in number order.
#pragma once

#include "DX9_CNDxDeviceObjContainer.h"

#include <vector>

namespace qvk {

class CNDxPalette;

class CNDxPaletteContainer : public CNDxDeviceObjContainer {
 public:
  CNDxPaletteContainer() = default;
  // Asserts that every palette has left.
  ~CNDxPaletteContainer() override;
  // A table of nSize empty slots; the range (limited to the table) is kept
  // for callers when bSetRange is true.
  bool Init(int32_t nSize, bool bSetRange, bool bRangeFlag, int32_t nFirst, int32_t nRangeCount);
  // Only palettes register; number -1 registers without a slot.
  bool Register(CNDxDeviceObj* pObj) override;
  bool Unregister(CNDxDeviceObj* pObj) override;
  bool IsRegistered(CNDxDeviceObj* pObj) override;
  int32_t GetCount() override { return m_nRegistNum; }
  void ReportAll() override;
  HRESULT OnCreateDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnResetDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnLostDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnDestroyDevice(CNDxGraphics* pGraphics) override;

  int32_t GetTableSize() const { return static_cast<int32_t>(m_PaletteArray.size()); }
  bool GetRangeFlag() const { return m_bRange; }
  int32_t GetRangeFirst() const { return m_nFirst; }
  int32_t GetRangeCount() const { return m_nRangeCount; }
  int32_t GetNextIndex() const { return m_nNext; }

 private:
  // The palette, or null (with the assertion) for another kind of object.
  static CNDxPalette* AsPalette(CNDxDeviceObj* pObj);
  // Whether the number has a slot; asserts when not.
  bool InTable(int32_t nIndex) const;
  template <class Event>
  HRESULT Broadcast(Event event);

  std::vector<CNDxPalette*> m_PaletteArray;
  int32_t m_nRegistNum = 0;
  bool m_bRange = false;
  int32_t m_nFirst = 0;
  int32_t m_nRangeCount = 0;
  int32_t m_nNext = 0;
};

}  // namespace qvk
