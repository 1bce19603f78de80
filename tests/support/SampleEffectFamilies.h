// One sample effect for each family of effect elements, so that each can be
// seen in the running client: the loopback game server starts them in turn
// on the own character (loopback/EffectShowcase.h) and the Xvfb effects
// test keeps a picture of each.
#pragma once

#include "EffectFileWriter.h"
#include "ScratchFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

// The families' effects are numbered from this id on, in the showcase's order.
constexpr uint32_t kFirstFamilyEffect = 1509101;
constexpr int kEffectFamilies = 8;

struct SampleEffectFamily {
  const char* name;  // the screenshot's name: artifacts/e2e-effect-<name>.png
  EfdEffect effect;
};

// In the order the showcase plays them.
std::vector<SampleEffectFamily> SampleEffectFamilies();
// The sprite animation the animation family plays: its file and image bank
// below <root>.
void WriteSampleEffectAnim(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
