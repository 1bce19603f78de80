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

std::vector<EfdEffect> SampleEffects();
void WriteSampleEffects(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
