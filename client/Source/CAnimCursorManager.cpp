/*
 * Keeps one cursor animation playing for the current id, loading it when the id changes or, if
 * there is none yet, on the next Update.
 */
#include "CAnimCursorManager.h"

bool CAnimCursorManager::Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap) {
  if (!m_Shapes.Init(pFileSys, pPkdMap, pBankMap)) return false;
  // The id is set without loading anything, which leaves time to register the shapes before the
  // first Update.
  m_dwCursorId = 1;
  return true;
}

void CAnimCursorManager::SetCursor(uint32_t dwId) {
  if (dwId == m_dwCursorId) return;
  m_dwCursorId = dwId;
  m_Shapes.Show(static_cast<int32_t>(dwId));
}

void CAnimCursorManager::Update() {
  if (m_dwCursorId != 0 && !m_Shapes.GetInstance()) m_Shapes.Show(static_cast<int32_t>(m_dwCursorId));
  m_Shapes.Update();
}

void CAnimCursorManager::Draw(IDirect3DDevice9* pDevice, int32_t x, int32_t y) {
  CSprAnim* shape = m_Shapes.GetInstance();
  if (!shape || m_dwCursorId == 0) return;
  const float pos[3] = {static_cast<float>(x), static_cast<float>(y), 1.0f};
  const float unit[2] = {1.0f, 1.0f};
  shape->Draw(pDevice, pos, unit, 0xFFFFFFFF, 0, SPRANIM_KEEP_DEPTH);
}
