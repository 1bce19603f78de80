// The sample data's effect file: a handful of effects the field starts (an
// actor's arrival, an NPC's vanish, the water a runner splashes, the
// character state's signs and a gate's glow), written with the effect file
// writer under <root>/resource/Zorv.Efd.
#pragma once

#include "EffectFileWriter.h"
#include "ScratchFolder.h"

#include <string>
#include <vector>

namespace zorvtest {

// With one effect of each element family at the end (SampleEffectFamilies.h).
std::vector<EfdEffect> SampleEffects();
// The element draws the effect's bank image, a soft white spot, additively.
void SampleGlow(EfdElement* e);
void WriteSampleEffects(const ScratchFolder& folder, const std::string& root);
// The effect file of the given effects, each effect's bank (the glow image)
// and the animation family's files, below <root>/resource/.
void WriteEffectFiles(const ScratchFolder& folder, const std::string& root, const std::vector<EfdEffect>& effects);

}  // namespace zorvtest
