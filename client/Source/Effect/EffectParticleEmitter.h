// The particle emitter's start and step: its emission area follows its
// vectors or tracks, and at its interval it makes particles (template
// elements or whole effects) at random points of the area, aimed by its
// direction mode, until its limit; it finishes once its last particle has.
#pragma once

class CEffectObj;

bool InitParticle(CEffectObj* pObj);
void UpdateParticle(CEffectObj* pObj, float fStep);
