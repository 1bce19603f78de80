// What the debug overlays (FPS and network) share: the states they turn off
// before drawing, and one line of their text.
#pragma once

#include <d3d9.h>

#include <string>

// Specular, lighting, depth test and depth writes off.
void PrepareOverlayStates(IDirect3DDevice9* pDevice);
// The text in font 5, white, at the pixel.
void DrawOverlayText(IDirect3DDevice9* pDevice, int x, int y, const std::u16string& text);
