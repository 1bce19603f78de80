// The game's mouse cursor: looping sprite animations registered under ids,
// the current one drawn at the mouse position. It changes shape only when
// the id changes.
#pragma once

#include "CSprAnimIdMap.h"

#include <d3d9.h>

class CAnimCursorManager {
 public:
  // False without a file system or a bank map; otherwise cursor 1, no shapes.
  bool Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap);
  // False for an id registered already; flip bit 0 mirrors the shape horizontally, bit 1 vertically.
  bool Register(int32_t nId, const char* pszArchive, const char* pszAnim, const char* pszBank,
                uint32_t dwFlip) {
    return m_Shapes.Register(nId, pszArchive, pszAnim, pszBank, dwFlip);
  }
  // Loads the id's shape unless it is the current one already.
  void SetCursor(uint32_t dwId);
  uint32_t GetCursor() const { return m_dwCursorId; }
  // Loads the current shape the first time, then steps it.
  void Update();
  // The shape at the mouse, leaving the depth states alone.
  void Draw(IDirect3DDevice9* pDevice, int32_t x, int32_t y);
  void Release() { m_Shapes.Release(); }

 private:
  CSprAnimIdMap m_Shapes;
  uint32_t m_dwCursorId = 0;
};
