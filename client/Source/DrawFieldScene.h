// The play screen of the field, drawn by the field's render packet: the
// floor's layers in their thirteen passes with the characters among them,
// then the play-screen windows.
#pragma once

#include <win32.h>

#include <cstddef>
#include <cstdint>

namespace qvk {
class CNRenderIfaceBase;
}
class CFloorCl;
struct IDirect3DDevice9;

// The floor the play session names, when it is built; null otherwise.
CFloorCl* FindCurrentFloor();
// The render packet's callback; the payload is {task, run flag, 0}.
int32_t DrawFieldScene(int32_t nArg, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload);
// The decorative frame round the view rectangle: eight images of the image
// source registry (ids 1-8: corners, top and bottom, sides) at depth 1.
void DrawFieldViewFrame(IDirect3DDevice9* pDevice, const RECT& rc);
// The field scene's render states, for whatever draws as the scene does:
// before the floor (depth, alpha cut at 0x80, point filtering, clamped),
// before each of the floor's 13 layers (its lists' filtering and depth
// rules), and over the characters (no depth, no alpha test, filtered).
void SetFieldBaseStates(IDirect3DDevice9* pDevice);
void SetFieldLayerStates(IDirect3DDevice9* pDevice, size_t nLayer);
void SetFieldOverheadStates(IDirect3DDevice9* pDevice);
