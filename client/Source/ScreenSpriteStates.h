// The device states screen sprites are drawn with: no blending, wrapped and
// linearly filtered textures, no alpha test, specular, culling of clockwise
// faces or depth.
#pragma once

#include <d3d9.h>

void SetScreenSpriteStates(IDirect3DDevice9* pDevice);
