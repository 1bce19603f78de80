// The sound cues of an element: at their frames they start a sound effect
// of table 0 (positional sounds at a fixed place or following the element)
// or stop the sounds of an id the element started.
#pragma once

#include <cstdint>

class CEffectObj;
struct t_EffectKeySound;
namespace qvk {
class CNSeManager2;
}

// The sound-cue callback of every element: fires the cues that are due,
// then moves the following sounds and sets every playing sound's volume.
void PlayEffectSoundCues(CEffectObj* pObj);
void StartSoundCue(qvk::CNSeManager2* pSe, t_EffectKeySound& cue, CEffectObj& obj);
void StopSoundCue(CEffectObj& obj, const t_EffectKeySound& cue);
