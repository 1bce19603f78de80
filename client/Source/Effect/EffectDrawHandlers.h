// The draw handler of each element type that shows something: each builds
// its geometry from the element's values of this frame and draws it through
// the effect render helpers. 0, or the result of the last draw call.
#pragma once

#include <cstdint>

// Gives the element draw functions one common signature, so a single function pointer type fits
// them all. The types are used through pointers alone, so forward declarations are enough and the
// header pulls in neither Direct3D nor the effect classes. A result of 0 does not tell a refused
// draw from a successful one, as Direct3D's success code is 0 too.
struct IDirect3DDevice9;
class CEffectObj;
class CEffectView;

// Camera-facing quads.
int32_t EffectDrawSprite1(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawSprite8(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawSprite9(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawSprite29(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawCircle22(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawParticleSG19(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// Rings and discs.
int32_t EffectDrawCircle2(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawCircle11(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawCircle12(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawCircle31(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawCircle32(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawCircle33(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// Bodies of revolution.
int32_t EffectDrawCircle3(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// The upper half of a sphere, with its height set apart from its radius.
int32_t EffectDrawCircle5(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// A half-ring collar, highest in the middle.
int32_t EffectDrawCircle6(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// A sphere under the billboard matrix; the next two build the same vertices and differ in placing
// alone.
int32_t EffectDrawCircle15(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawCircle30(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// Shifts the sphere by an offset taken from the rotation angles, without turning it.
int32_t EffectDrawCircle34(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// Sprite rings and trails.
int32_t EffectDrawCircle10(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawCircle13(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
int32_t EffectDrawCircle14(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// Polygons and beams.
int32_t EffectDrawPoly4(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// Two nested untextured squares facing the camera.
int32_t EffectDrawPoly16(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// A straight beam between the first two points.
int32_t EffectDrawPoly17(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// A beam along a Hermite curve, submitted segment by segment.
int32_t EffectDrawPoly18(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// One triangle through points 3, 0 and 2; point 1 is not read.
int32_t EffectDrawPoly21(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// A beam through stored vertices, each after the first shifted along x.
int32_t EffectDrawPoly24(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// Like 17, but with its end point moved by an offset that depends on the draw position.
int32_t EffectDrawPoly35(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// A linked character's copy and a sprite animation.
int32_t EffectDrawSystem25(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// Draws from the newest recorded step back to older ones and stops at the first step without a
// usable record. It returns 0 whatever the draws gave.
int32_t EffectDrawSystem26(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
// Draws nothing until the animation is ready and has been started.
int32_t EffectDrawSprAnim28(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj);
