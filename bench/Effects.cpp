// The effect system's frame: 200 running effects with 10,000 live elements
// (sprites keeping their hit boxes, or every element family of the
// factory's table) stepped once with their start and step callbacks, and
// the sprites filed into the eight draw layers and drawn. The sprites have
// no image, so their draw handlers stop at the texture: the draw measures
// the passes and the handlers' gates, not the device.
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_Sprite.h"
#include "Effect/CEffectSystemCl.h"
#include "Effect/EffectElementTypes.h"

#include <DX9_CNZSortDrawList.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEffects = 200;
constexpr int kElementsEach = 50;

constexpr uint32_t kHitBox = 0x1000;

// Eight layers of sprites (types 1 and 9), 50 elements an effect.
std::unique_ptr<EffectElemList> SpriteList(bool bHitBoxes) {
  auto list = std::make_unique<EffectElemList>();
  for (int32_t layer = 0; layer < 8; ++layer) {
    auto* src = new CEffectSrcParam_Sprite;
    src->m_nType = layer % 2 == 0 ? 1 : 9;
    src->m_dwFlags = bHitBoxes ? kHitBox : 0;
    src->m_nDrawPriority = layer;
    src->m_afSize[0] = src->m_afSize[1] = 32;
    const int32_t count = layer < 2 ? 7 : 6;
    list->push_back({0, 0, count, 1, 1, 1, CEffectSrcParamRef(src)});
  }
  return list;
}

// One element of each of the 35 types with its class's defaults, keeping
// hit boxes, over the eight layers; the first fifteen types twice: 50
// elements an effect.
std::unique_ptr<EffectElemList> FamilyList() {
  auto list = std::make_unique<EffectElemList>();
  for (int32_t type = kEffectTypeMin; type <= kEffectTypeMax; ++type) {
    CEffectSrcParam* src = NewEffectSrcParam(type);
    src->m_dwFlags = kHitBox;
    src->m_nDrawPriority = type % 8;
    const int32_t count = type <= 15 ? 2 : 1;
    list->push_back({0, 0, count, 1, 1, 1, CEffectSrcParamRef(src)});
  }
  return list;
}

enum class Mix { Sprites, SpritesNoHitBoxes, Families };

class EffectScene {
 public:
  explicit EffectScene(Mix eMix = Mix::Sprites) {
    manager.Init(&system, &factory, 1, nullptr, nullptr, nullptr);
    factory.SetLinks(&system, &sources);
    factory.RegisterDrawHandlers();
    sources.Insert(1, eMix == Mix::Families ? FamilyList() : SpriteList(eMix == Mix::Sprites));
    for (int i = 0; i < kEffects; ++i) {
      const CEffectPosParamRef pos(new CEffectPosParamFixed({float(i * 4), 0, float(-i * 3)}, {}, 6));
      manager.StartEffect(1, pos, pos, 1, 0);
    }
    for (int frame = 0; frame < 10; ++frame) manager.Update();
  }

  CEffectSrcManager sources;
  CEffectSystemCl system;
  CEffectFactoryCl factory;
  CEffectManagerCl manager;
  CEffectView view;
};

void BM_EffectUpdate(benchmark::State& state) {
  EffectScene scene;
  const size_t objects = scene.system.GetCount();
  if (objects != kEffects * (kElementsEach + 1)) state.SkipWithError("the scene did not build");
  for (auto _ : state) scene.manager.Update();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * objects));
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_EffectUpdate);

// The running list's walk alone: the same scene without hit boxes.
void BM_EffectUpdateNoHitBoxes(benchmark::State& state) {
  EffectScene scene(Mix::SpritesNoHitBoxes);
  for (auto _ : state) scene.manager.Update();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * scene.system.GetCount()));
}
BENCHMARK(BM_EffectUpdateNoHitBoxes);

void BM_EffectDrawSorted(benchmark::State& state) {
  EffectScene scene;
  for (auto _ : state) {
    ZSortDrawListPool* pool = scene.manager.DrawSorted(nullptr, &scene.view);
    for (auto& list : *pool) list->Draw(0);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * scene.system.GetCount()));
}
BENCHMARK(BM_EffectDrawSorted);

// Update and draw: the effects' share of one field frame.
void BM_EffectFrame(benchmark::State& state) {
  EffectScene scene;
  for (auto _ : state) {
    scene.manager.Update();
    ZSortDrawListPool* pool = scene.manager.DrawSorted(nullptr, &scene.view);
    for (auto& list : *pool) list->Draw(0);
  }
}
BENCHMARK(BM_EffectFrame);

// The update with every element family in each effect. Not drawn: without a
// device some families' handlers do not stop at the texture.
void BM_EffectUpdateFamilies(benchmark::State& state) {
  EffectScene scene(Mix::Families);
  for (auto _ : state) scene.manager.Update();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * scene.system.GetCount()));
  state.counters["objects"] = static_cast<double>(scene.system.GetCount());
}
BENCHMARK(BM_EffectUpdateFamilies);

}  // namespace
