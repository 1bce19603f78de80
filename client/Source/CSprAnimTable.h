// Sprite animations by id, one shown at a time and looping: the target
// marks drawn at field positions or laid flat in the battle scene.
#pragma once

#include "CSprAnimIdMap.h"

#include <d3d9.h>

struct t_FieldView;

class CSprAnimTable {
 public:
  // False without a file system or a bank map; otherwise empty and ready.
  bool Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap) {
    return m_Anims.Init(pFileSys, pPkdMap, pBankMap);
  }
  // False for an id registered already.
  bool Register(int32_t nId, const char* pszArchive, const char* pszAnim, const char* pszBank) {
    return m_Anims.Register(nId, pszArchive, pszAnim, pszBank, 0);
  }
  // Shows the id from time 0; false (nothing shown) for an unknown id or a missing bank or file.
  bool Select(int32_t nId) { return m_Anims.Show(nId); }
  void Update() { m_Anims.Update(); }
  // Shows none until the next Select.
  void Clear() { m_Anims.Hide(); }
  // At a field position when its cell is on screen, scaled by the zoom. 0.
  int DrawInField(IDirect3DDevice9* pDevice, const float pos[2], const t_FieldView& view);
  // Laid into the ground plane of the battle scene and doubled. 0.
  int DrawInBattle(IDirect3DDevice9* pDevice, const float pos[3]);
  void Release() { m_Anims.Release(); }
  CSprAnim* GetInstance() const { return m_Anims.GetInstance(); }

 private:
  CSprAnimIdMap m_Anims;
};

using CSprHolder = CSprAnimTable;
