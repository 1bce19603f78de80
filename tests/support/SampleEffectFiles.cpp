#include "SampleEffectFiles.h"

namespace zorvtest {

namespace {

// A camera-facing flash that grows and fades out over its life.
EfdElement Flash(int32_t life, float size, uint32_t colour) {
  EfdElement e{1, life, 0, 0, 1, 0, {}};
  e.params = {EfdFloats(37, {size, size}),
              EfdWord(25, colour),
              EfdWord(26, colour),
              EfdWord(21, 5),
              EfdKeyV3(31, 0, 0.5f, 0.5f, 1.0f, true),
              EfdKeyV3(31, life, 1.5f, 1.5f, 1.0f, false),
              EfdKeyF(36, 0, 255.0f, true),
              EfdKeyF(36, life, 0.0f, false)};
  return e;
}

// A ring on the ground that widens.
EfdElement Ring(int32_t life, float from, float to, uint32_t colour) {
  EfdElement e{2, life, 0, 0, 1, 0, {}};
  e.params = {EfdFloat(41, from),  EfdFloat(47, 6.0f),         EfdWord(25, colour),
              EfdWord(26, colour), EfdKeyF(52, 0, from, true), EfdKeyF(52, life, to, false)};
  return e;
}

EfdEffect Water(uint32_t id, uint32_t colour) {
  return {id, {Ring(30, 4.0f, 28.0f, colour)}};
}

}  // namespace

std::vector<EfdEffect> SampleEffects() {
  EfdElement sparkles = Flash(20, 24.0f, 0xFFFFF0A0);
  sparkles.type = 8;
  sparkles.count = 3;
  sparkles.interval = 6;
  sparkles.params.push_back(EfdRange(114, -16.0f, 0.0f, 0.0f, 16.0f, 32.0f, 0.0f));
  EfdElement disc{12, 40, 0, 0, 1, 0, {EfdFloat(41, 30.0f), EfdWord(25, 0x80303030), EfdWord(21, 2)}};
  EfdElement column = Flash(40, 48.0f, 0xFFC0C0FF);
  column.type = 9;
  EfdElement glow{3, 60, 0, 2, 1, 60, {EfdFloat(41, 40.0f), EfdFloat(44, 96.0f), EfdWord(25, 0x6060A0FF)}};
  return {
      {1500200, {Flash(30, 64.0f, 0xFFFFFFFF), Ring(30, 8.0f, 48.0f, 0xFFFFE080)}},  // an actor arrives
      {1501800, {column, disc}},                                                     // an NPC vanishes
      {1501500, {sparkles}},  // the character state's sign
      {1501600, {sparkles}},
      Water(1500300, 0xC080C0FF),  // water under a runner, by ground
      Water(1500400, 0xC0A0E0FF),
      Water(1500500, 0xC060A0E0),
      Water(1500700, 0xC0C0C0C0),
      Water(1500800, 0xC0FFFFFF),
      {1500000, {glow}},  // a gate's glow, started over every 60 frames
  };
}

void WriteSampleEffects(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/resource/Zorv.Efd", BuildEfdFile(SampleEffects()));
}

}  // namespace zorvtest
