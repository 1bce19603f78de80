// Stopping the sound cues an element has playing.
#pragma once

class CEffectObj;
namespace qvk {
class CNSeManager2;
}

// The game's sound-effect manager; null without the game's sound.
qvk::CNSeManager2* EffectSeManager();

// Stops every cue of the element (or only those whose cue flags have bit 0
// or bit 12) through the game's sound-effect manager and drops them from its
// list; nothing without parameters.
void StopEffectSoundCues(CEffectObj& obj, bool bFlaggedOnly);
