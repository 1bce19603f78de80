// The battle action data of the sample world and of the loopback battle
// (resource/btlact.dat, version 2): 3 falling down, 100 a strike (a step
// forward, the strike's motion, an effect on the target and a sound), 101 a
// claw (the same from a monster, with a hop).
#pragma once

#include "ScratchFolder.h"

#include <cstdint>
#include <string>

namespace zorvtest {

constexpr uint32_t kSampleStrikeEffect = 1500210;
std::string SampleBtlActData();
void WriteSampleBtlActData(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
