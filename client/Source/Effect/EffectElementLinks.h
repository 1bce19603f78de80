// The resources of the two special element classes: the linked character
// of types 25 and 26 (its copy and the character half of the afterimage
// ring) and the sprite animation of type 28.
#pragma once

#include <cstdint>

class CEffectObj;
class CEffectSystemCl;

// At the element's start, after its images and colours.
void LoadElementLinks(CEffectObj& obj, CEffectSystemCl& system);
// At the end of each visible step: t is the age read in this step, n its whole frames.
void StepElementLinks(CEffectObj& obj, int32_t t, int32_t n);
