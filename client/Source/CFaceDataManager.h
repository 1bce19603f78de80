// The face part manager: reads the part table "resource/facedata.bcv",
// registers every exported part under its key, loads a part's animation and
// bank (or still image) on first use, and hands out part instances that it
// advances every frame and draws for the portraits. Main thread only.
#pragma once

#include "t_FacePartData.h"

#include <d3d9.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>

class CFaceClutData;
class CImageBankMap;
class CSprAnimMap;
namespace qvk {
class CNFileSys;
class CNImageMap;
class CNPkdFileMap;
}  // namespace qvk

class CFaceDataManager {
 public:
  CFaceDataManager();
  ~CFaceDataManager();
  CFaceDataManager(const CFaceDataManager&) = delete;
  CFaceDataManager& operator=(const CFaceDataManager&) = delete;

  // False without a file system or bank map; otherwise true, also when the
  // table is missing (no part exists then). Throws -1 when the animation
  // cache cannot be set up. The image map is the game interface's.
  bool Load(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap);
  // Where the instances find their palettes (the game context's).
  void SetClutData(const CFaceClutData* pClutData) { m_pClutData = pClutData; }

  // A new instance of the registered part, or null.
  t_FacePartData* CreatePart(uint32_t dwKey, uint32_t dwColour);
  t_FacePartData* CreatePartFor(int32_t sexSel, uint32_t part, int32_t sizeSel, uint32_t expression,
                                int32_t style, uint32_t dwColour);
  // Destroys a live instance (its sprite animation first) and takes it off the list.
  void ReleasePart(t_FacePartData* pPart);
  // Advances every live animated instance.
  void Update();
  void DrawPart(const t_FacePartData* pPart, IDirect3DDevice9* pDevice, float x, float y, D3DCOLOR colour);
  // Every instance, the registry and the animation cache go.
  void Clear();

  size_t GetPartCount() const { return m_Parts.size(); }
  size_t GetLiveCount() const { return m_Live.size(); }
  const t_FacePartData* FindPart(uint32_t dwKey) const;
  qvk::CNFileSys* GetFileSys() const { return m_pFileSys; }

 private:
  // The exported rows of the part table, names as the table gives them.
  void ReadFaceDataTable(std::list<std::unique_ptr<t_FacePartData>>& records) const;
  // The first record of a key, with its resource paths; draw kind 0 is not kept.
  void RegisterPartData(std::unique_ptr<t_FacePartData> record);
  bool LoadPartResources(uint32_t dwKey);
  void FindPalette(t_FacePartData& part) const;
  void StartAnimation(t_FacePartData& part) const;
  void UpdatePart(t_FacePartData& part) const;

  qvk::CNFileSys* m_pFileSys = nullptr;
  qvk::CNPkdFileMap* m_pPkdMap = nullptr;
  CImageBankMap* m_pBankMap = nullptr;
  qvk::CNImageMap* m_pImageMap = nullptr;
  const CFaceClutData* m_pClutData = nullptr;
  std::unique_ptr<CSprAnimMap> m_pAnimCache;
  std::map<uint32_t, std::unique_ptr<t_FacePartData>> m_Parts;
  std::list<std::unique_ptr<t_FacePartData>> m_Live;
};
