// A sprite of one icon of an icon set: the draw parameters with the icon's
// page texture and its rectangle on the page, the rest at their defaults.
#pragma once

#include <DX9_CNSprite.h>
#include <ZivA_CNIconSet.h>

qvk::t_NSpriteParam IconSpriteParam(const qvk::t_IconImageInfo& icon);
