/*
 * Init sets the defaults first, then the icon's texture and rectangle replace theirs; the casts
 * drop fractions, so an edge of 12.7 becomes 12.
 */
#include "IconSprite.h"

#include <DX9_CNDxStdTexture.h>

qvk::t_NSpriteParam IconSpriteParam(const qvk::t_IconImageInfo& icon) {
  qvk::t_NSpriteParam param;
  param.Init();
  param.m_pTexture = icon.m_pTexture;
  param.m_SrcRect[0] = static_cast<int32_t>(icon.m_fLeft);
  param.m_SrcRect[1] = static_cast<int32_t>(icon.m_fTop);
  param.m_SrcRect[2] = static_cast<int32_t>(icon.m_fRight);
  param.m_SrcRect[3] = static_cast<int32_t>(icon.m_fBottom);
  return param;
}
