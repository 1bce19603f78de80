#include "SampleEffectFiles.h"

#include "BattleActFiles.h"
#include "BnkdWriter.h"
#include "SampleEffectFamilies.h"

#include <cmath>
#include <cstdio>

namespace zorvtest {

namespace {

constexpr uint16_t kGlowSize = 32;

// Every element draws the effect's one bank image: a soft white spot, its
// alpha falling from the middle to the rim, tinted by the element's colours.
void Glow(EfdElement* e) {
  e->params.push_back(EfdText(19, "glow"));
  e->params.push_back(EfdInts(12, {0, 0, kGlowSize, kGlowSize}));
  e->params.push_back(EfdWord(20, 1));  // additive, weighted by alpha
}

BnkdImage GlowImage() {
  BnkdImage image = BnkdSolid("glow", kGlowSize, kGlowSize, 0);
  image.pixels.clear();
  const float c = (kGlowSize - 1) / 2.0f;
  for (int y = 0; y < kGlowSize; ++y) {
    for (int x = 0; x < kGlowSize; ++x) {
      const float d = std::hypot(x - c, y - c) / c;
      const uint32_t a = d >= 1.0f ? 0 : static_cast<uint32_t>(255.0f * (1.0f - d * d));
      const uint32_t argb = a << 24 | 0xFFFFFF;
      for (int i = 0; i < 4; ++i) image.pixels += static_cast<char>(argb >> (8 * i));
    }
  }
  return image;
}

// A camera-facing flash that grows and fades out over its life.
EfdElement Flash(int32_t life, float size, uint32_t colour) {
  EfdElement e{1, life, 0, 0, 1, 0, {}};
  e.params = {EfdFloats(37, {size, size}),
              EfdWord(25, colour),
              EfdWord(26, colour),
              EfdWord(21, 5),
              EfdKeyV3(31, 0, 0.5f, 0.5f, 1.0f, true),
              EfdKeyV3(31, life, 1.5f, 1.5f, 1.0f, false),
              EfdKeyF(33, 0, 255.0f, true),
              EfdKeyF(33, life, 0.0f, false)};
  Glow(&e);
  return e;
}

// A ring on the ground that widens.
EfdElement Ring(int32_t life, float from, float to, uint32_t colour) {
  EfdElement e{2, life, 0, 0, 1, 0, {}};
  e.params = {EfdFloat(41, from),  EfdFloat(47, 6.0f),         EfdWord(25, colour),
              EfdWord(26, colour), EfdKeyF(52, 0, from, true), EfdKeyF(52, life, to, false)};
  Glow(&e);
  return e;
}

// Fading copies of the character the effect belongs to, from its poses of
// the last steps: four images, three steps apart.
EfdElement Afterimages(int32_t life) {
  return {26,
          life,
          0,
          0,
          1,
          0,
          {EfdWord(75, 4), EfdWord(76, 3), EfdWord(25, 0xA0B0C0FF), EfdWord(26, 0x20B0C0FF)}};
}

// Tints the battle background warm and adds a little red while it runs.
EfdElement BattleTint(int32_t life) {
  return {27, life, 0, 0, 1, 0, {EfdWord(77, 1), EfdWord(25, 0xFFFFC0A0), EfdWord(27, 0x00300000)}};
}

EfdEffect Water(uint32_t id, uint32_t colour) {
  return {id, {Ring(30, 4.0f, 28.0f, colour)}};
}

}  // namespace

void SampleGlow(EfdElement* e) {
  Glow(e);
}

std::vector<EfdEffect> SampleEffects() {
  EfdElement sparkles = Flash(20, 24.0f, 0xFFFFF0A0);
  sparkles.type = 8;
  sparkles.count = 3;
  sparkles.interval = 6;
  sparkles.params.push_back(EfdRange(114, -16.0f, 0.0f, 0.0f, 16.0f, 32.0f, 0.0f));
  EfdElement disc{12, 40, 0, 0, 1, 0, {EfdFloat(41, 30.0f), EfdWord(25, 0x80303030), EfdWord(21, 2)}};
  EfdElement column = Flash(40, 48.0f, 0xFFC0C0FF);
  column.type = 9;
  EfdElement glow{3,
                  60,
                  0,
                  2,
                  1,
                  60,
                  {EfdFloat(41, 40.0f), EfdFloat(44, 96.0f), EfdFloat(47, 40.0f), EfdWord(25, 0x6060A0FF),
                   EfdWord(26, 0x006060FF)}};
  Glow(&glow);
  // A sphere that swells and fades as an actor arrives.
  EfdElement burst{15,
                   24,
                   0,
                   0,
                   1,
                   0,
                   {EfdFloat(41, 8.0f), EfdFloat(42, 2.0f), EfdWord(25, 0xA0FFFFC0), EfdWord(26, 0x40FFE080),
                    EfdKeyF(33, 0, 160.0f, true), EfdKeyF(33, 24, 0.0f, false)}};
  Glow(&burst);
  std::vector<EfdEffect> effects{
      {1500200,
       {Flash(30, 64.0f, 0xFFFFFFFF), Ring(30, 8.0f, 48.0f, 0xFFFFE080), burst,
        Afterimages(90)}},  // an actor arrives
      {kSampleStrikeEffect,
       {Flash(30, 64.0f, 0xFFFFFFFF), Ring(30, 8.0f, 48.0f, 0xFFFFE080), BattleTint(12)}},
      {1501800, {column, disc}},  // an NPC vanishes
      {1501500, {sparkles}},      // the character state's sign
      {1501600, {sparkles}},
      Water(1500300, 0xC080C0FF),  // water under a runner, by ground
      Water(1500400, 0xC0A0E0FF),
      Water(1500500, 0xC060A0E0),
      Water(1500700, 0xC0C0C0C0),
      Water(1500800, 0xC0FFFFFF),
      {1500000, {glow}},  // a gate's glow, started over every 60 frames
  };
  for (SampleEffectFamily& family : SampleEffectFamilies()) effects.push_back(std::move(family.effect));
  return effects;
}

void WriteSampleEffects(const ScratchFolder& folder, const std::string& root) {
  WriteEffectFiles(folder, root, SampleEffects());
}

void WriteEffectFiles(const ScratchFolder& folder, const std::string& root, const std::vector<EfdEffect>& effects) {
  folder.Write(root + "/resource/Zorv.Efd", BuildEfdFile(effects));
  WriteSampleEffectAnim(folder, root);
  const std::string bank = BuildBnkd({GlowImage()});
  for (const EfdEffect& effect : effects) {
    char name[32];
    std::snprintf(name, sizeof(name), "ef%010u.bnd", effect.id);
    folder.Write(root + "/resource/" + name, bank);
  }
}

}  // namespace zorvtest
