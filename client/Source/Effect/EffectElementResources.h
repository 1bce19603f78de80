// The client's two element hooks: at an element's start it gets the images
// the element draws (from its effect's bank or from named image files) and
// its first colours; at every step it follows the image keys, ramps and
// keys the colours and scrolls the texture.
#pragma once

class CEffectObj;

void LoadElementResources(CEffectObj* pObj);
void StepElementResources(CEffectObj* pObj, float fStep);
