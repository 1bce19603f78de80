#include "SampleEffectFamilies.h"

#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "SampleEffectFiles.h"

#include <utility>

namespace zorvtest {

namespace {

// Long enough for a screenshot after the walk that starts it has ended.
constexpr int32_t kLife = 240;
// The effect file's animation names lie below the effects' folder, which the
// client puts in front of them.
constexpr const char* kEffectFolder = "resource/";
constexpr const char* kAnimFile = "fxanim.amd";
constexpr const char* kAnimBank = "fxanim.bnd";
constexpr uint32_t kAnimColours[3] = {0xFFFF4040, 0xFFFFFF40, 0xFF40FFFF};

EfdElement Element(int32_t type, std::vector<EfdParam> params) {
  return {type, kLife, 0, 0, 1, 0, std::move(params)};
}

EfdElement Glowing(int32_t type, std::vector<EfdParam> params) {
  EfdElement e = Element(type, std::move(params));
  SampleGlow(&e);
  return e;
}

EfdParam Colour0(uint32_t argb) {
  return EfdWord(25, argb);
}
EfdParam Colour1(uint32_t argb) {
  return EfdWord(26, argb);
}

std::vector<EfdElement> Sprites() {
  EfdElement spin = Glowing(1, {EfdFloats(37, {96.0f, 96.0f}), EfdFloat(40, 0.05f), Colour0(0xFFFF60FF)});
  EfdElement column = Glowing(9, {EfdFloats(37, {40.0f, 120.0f}), Colour0(0xFF8080FF)});
  return {spin, column};
}

std::vector<EfdElement> Rings() {
  return {Glowing(2, {EfdFloat(41, 40.0f), EfdFloat(47, 16.0f), Colour0(0xFF40FF40), Colour1(0xFF40FF40)}),
          Element(12, {EfdFloat(41, 28.0f), Colour0(0x80FF8000), Colour1(0x80FF8000)})};
}

std::vector<EfdElement> Bodies() {
  return {Glowing(15, {EfdFloat(41, 36.0f), Colour0(0xC0FF4040), Colour1(0x60FF8080)})};
}

// Eight camera-facing rectangles on a turning ring.
std::vector<EfdElement> Trails() {
  return {Glowing(10, {EfdFloat(41, 56.0f), EfdFloat(44, 24.0f), EfdFloat(47, 24.0f), EfdWord(50, 8),
                       EfdFloats(5, {0.04f, 0.0f, 0.0f}), Colour0(0xFF40C0FF), Colour1(0xFF40C0FF)})};
}

// A square on the ground, yellow at one edge and orange at the other.
std::vector<EfdElement> Polys() {
  return {Glowing(4, {EfdFloats(55, {-56.0f, 0.0f, 56.0f}), EfdFloats(56, {56.0f, 0.0f, 56.0f}),
                      EfdFloats(57, {56.0f, 0.0f, -56.0f}), EfdFloats(58, {-56.0f, 0.0f, -56.0f}),
                      Colour0(0xFFFFFF40), Colour1(0xFFFF4000)})};
}

// Two tinted copies of the character either side of it and its afterimages.
std::vector<EfdElement> Characters() {
  return {Element(25, {EfdFloats(1, {-48.0f, 0.0f, 0.0f}), Colour0(0xC08080FF)}),
          Element(25, {EfdFloats(1, {48.0f, 0.0f, 0.0f}), Colour0(0xC0FF8080)}),
          Element(26, {EfdWord(75, 4), EfdWord(76, 3), Colour0(0xA0B0C0FF), Colour1(0x20B0C0FF)})};
}

std::vector<EfdElement> Animations() {
  return {Element(28, {EfdText(97, kAnimFile), EfdText(99, kAnimBank), EfdWord(100, 0xFFFFFFFF),
                       EfdFloats(7, {1.5f, 1.5f, 1.0f}), Colour0(0xFFFFFFFF)})};
}

// Glowing sparks rising from a square around the character.
std::vector<EfdElement> Particles() {
  EfdElement emitter = Glowing(20, {EfdWord(66, 2), EfdWord(67, 60), EfdWord(68, 40), EfdWord(69, 3),
                                    EfdFloats(70, {20.0f, 20.0f}), EfdFloats(72, {-48.0f, 0.0f, -48.0f, 0.0f}),
                                    EfdFloats(73, {48.0f, 32.0f, 48.0f, 0.0f}), EfdFloats(2, {0.0f, 1.5f, 0.0f}),
                                    Colour0(0xFFFFC040)});
  return {emitter};
}

}  // namespace

std::vector<SampleEffectFamily> SampleEffectFamilies() {
  const std::pair<const char*, std::vector<EfdElement>> families[kEffectFamilies] = {
      {"sprite", Sprites()}, {"ring", Rings()},       {"body", Bodies()},      {"trail", Trails()},
      {"poly", Polys()},     {"chara", Characters()}, {"anim", Animations()}, {"particle", Particles()}};
  std::vector<SampleEffectFamily> out;
  for (int i = 0; i < kEffectFamilies; ++i)
    out.push_back({families[i].first, {kFirstFamilyEffect + static_cast<uint32_t>(i), families[i].second}});
  return out;
}

void WriteSampleEffectAnim(const ScratchFolder& folder, const std::string& root) {
  // Three squares in turn, each a step further right.
  std::vector<AnmdCell> cells;
  std::vector<BnkdImage> images;
  for (uint16_t i = 0; i < 3; ++i) {
    cells.push_back({0, 0, {AnmdImagePart(static_cast<int16_t>(16 * i - 16), 0, 0, 0, 32, 32, i)}});
    images.push_back(BnkdSolid("fx" + std::to_string(i), 32, 32, kAnimColours[i]));
  }
  const std::string at = root + "/" + kEffectFolder;
  folder.Write(at + kAnimFile, BuildAnmdImage(cells, {{30, {{30, {{0, 0}, {10, 1}, {20, 2}}}}}}));
  folder.Write(at + kAnimBank, BuildBnkd(images));
}

}  // namespace zorvtest
