/*
 * Places the selected animation in two settings: by field position, through the view's visibility,
 * screen and depth conversions, or by battle position, through an orientation matrix. GetInstance
 * is null while nothing is shown, and both draws then do nothing.
 */
#include "CSprAnimTable.h"

#include "t_FieldView.h"

#include <Sys_CNEtc.h>

int CSprAnimTable::DrawInField(IDirect3DDevice9* pDevice, const float pos[2], const t_FieldView& view) {
  CSprAnim* anim = GetInstance();
  if (!anim || !view.IsVisible(pos[0], pos[1])) return 0;
  const float sy = view.ScreenY(pos[1]);
  const float screen[3] = {view.ScreenX(pos[0]), sy, view.DepthAt(sy, 0.0f)};
  const float scale[2] = {view.m_fZoom, view.m_fZoom};
  anim->Draw(pDevice, screen, scale, 0xFFFFFFFF, 0, 0);
  return 0;
}

int CSprAnimTable::DrawInBattle(IDirect3DDevice9* pDevice, const float pos[3]) {
  CSprAnim* anim = GetInstance();
  // A quarter turn about X lays the sprite flat. The doubling is uniform, so its order against the
  // turn does not matter; the scale passed stays 1 because the matrix already holds it.
  if (!anim) return 0;
  D3DMATRIX turn, doubled, orientation;
  qvk::NMatRotationX(&turn, 1.5707964f);
  qvk::NMatScaling(&doubled, 2.0f, 2.0f, 2.0f);
  qvk::NMatMultiply(&orientation, &turn, &doubled);
  const float at[3] = {pos[0], pos[1] + 2.0f, pos[2]};
  const float unit[2] = {1.0f, 1.0f};
  anim->DrawOriented(pDevice, at, unit, &orientation, 0xFFFFFFFF, 0, 0);
  return 0;
}
