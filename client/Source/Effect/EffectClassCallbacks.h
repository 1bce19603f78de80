// The start and step callbacks of each element class: the common start or
// step first, then what the class itself moves (a quad's size and angle, a
// circle's radius, height, width, spin and trail, a poly's points, value
// and jittered curve, a keyed quad's tracks).
#pragma once

class CEffectObj;

bool InitSprite(CEffectObj* pObj);
void UpdateSprite(CEffectObj* pObj, float fStep);
bool InitCircle(CEffectObj* pObj);
void UpdateCircle(CEffectObj* pObj, float fStep);
bool InitPoly(CEffectObj* pObj);
void UpdatePoly(CEffectObj* pObj, float fStep);
bool InitParticleSG(CEffectObj* pObj);
void UpdateParticleSG(CEffectObj* pObj, float fStep);
// The System and sprite-animation classes: the common start and step only.
bool InitSystem(CEffectObj* pObj);
void UpdateSystem(CEffectObj* pObj, float fStep);
bool InitSprAnim(CEffectObj* pObj);
void UpdateSprAnim(CEffectObj* pObj, float fStep);
