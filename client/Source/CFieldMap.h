// The base of a field map: it ties the map data and the map image info of one
// field together and builds, from the two loaded images, the cell records,
// the route lattice, the layers, the extra grids and the regions that the
// rest of the field uses. A derived class creates, loads and polls the parts.
#pragma once

#include <cstdint>

class CFieldMapData;
class CMapImageInfo;
namespace qvk {
class CNSharedFileMap;
}

class CFieldMap {
 public:
  CFieldMap() = default;
  virtual ~CFieldMap() = default;
  CFieldMap(const CFieldMap&) = delete;
  CFieldMap& operator=(const CFieldMap&) = delete;

  virtual bool IsError() { return m_bError; }
  virtual bool IsReady() { return m_bReady; }
  // -1 error, 0 pending, 1 ready.
  virtual int32_t PollLoad() = 0;
  // Fills the map data from the two images once ready; false before that.
  virtual bool Build();

  CFieldMapData* GetMapData() const { return m_pMapData; }
  CMapImageInfo* GetImageInfo() const { return m_pImageInfo; }
  bool IsBuilt() const { return m_bBuilt; }

 protected:
  CFieldMapData* m_pMapData = nullptr;    // created and deleted by the derived class
  CMapImageInfo* m_pImageInfo = nullptr;  // likewise
  qvk::CNSharedFileMap* m_pSharedFileMap = nullptr;
  bool m_bReady = false;
  bool m_bBuilt = false;
  bool m_bError = false;

 private:
  void ScanLayerMarks(int32_t* pObjectLayerPos, int32_t* pLastMark2, int32_t* pLastMark4) const;
  void ApplyChunks();
  void BuildGrids();
  void BuildLayer(int32_t nIndex);
  // The parts of an object standing in layer cell (x, y) mark the cells they cover.
  void ApplyObject(int32_t nObject, int32_t x, int32_t y);
  void ApplyOpenOverride();
};
