/*
 * Forwards each call to the children in the order they were added, and for drawing hands them a
 * shifted origin and a multiplied alpha.
 */
#include "CTtlLayer.h"

void CTtlLayer::Start(int a, int b) {
  for (auto& pChild : m_Children) pChild->Start(a, b);
}

void CTtlLayer::Update(int time) {
  for (auto& pChild : m_Children) pChild->Update(time);
}

void CTtlLayer::Draw(IDirect3DDevice9* pDevice, const float camera[3], const RECT& clip, float alpha) {
  float origin[3];
  // At scale 0.5 a camera x of -800 moves the children by -400, half as far as at scale 1.
  for (int i = 0; i < 3; ++i) origin[i] = m_fPos[i] + m_fScale[i] * camera[i];
  for (auto& pChild : m_Children) pChild->Draw(pDevice, origin, clip, alpha * m_fAlpha);
}

bool CTtlLayer::IsLoaded() {
  for (auto& pChild : m_Children)
    if (!pChild->IsLoaded()) return false;
  return true;
}
