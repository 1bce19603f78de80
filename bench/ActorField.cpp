// One field frame of 200 actors walking on a floor: the floor's update runs
// its actor list (movement along searched routes, fades, animation passes),
// the field batch puts the view's tiles into the floor's draw lists and draws
// them, then the actors of the view are collected and sorted by depth and
// each one's layered character (a body and a head layer from palette images)
// steps (looping endlessly) and is drawn at its place through the floor's
// field view. Idle walkers get a new route, as the server's moves would give
// them. The floor is the field batch benchmark's; the character files are
// written with the test-support writers and loaded through the file system.
// Headless host, one core, 32-bit 800x600 target; no clear or present. The
// set-up checks that the characters draw pixels.
#include <benchmark/benchmark.h>

#include "BenchFloor.h"
#include "BenchPixels.h"
#include "BenchRoutes.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CCharaDrawCl.h"
#include "CCharaResManager.h"
#include "CFieldMapData.h"
#include "PaletteFile.h"
#include "WalkerCharaFiles.h"
#include "t_ActorCreateInfo.h"

#include <Gam_CNPkdFileMap.h>

#include <cstdio>
#include <map>

namespace {

using namespace zorvtest;

constexpr int kActors = 200;
constexpr uint32_t kClear = 0xFF000000;

// The world point shown at a screen point of the view.
qvk::CNVec2 WorldAt(const t_FieldView& view, float sx, float sy) {
  return {(sx - static_cast<float>(view.m_nOriginX)) / view.m_fZoom + view.m_fScrollX,
          (sy - static_cast<float>(view.m_nOriginY)) / view.m_fZoom + view.m_fScrollY};
}

struct ActorField {
  ActorField() : field(&actors, "BenchActorField") {
    WriteWalkerChara(field.folder, "data");
    BindSet();
    list = field.floor->m_pActorList.get();
    map = list->GetFieldMap();
    const t_FieldView& view = *field.view;
    // The lattice points of the view.
    routes.SetArea(map, map->WorldToLattice(WorldAt(view, 40.0f, 60.0f)),
                   map->WorldToLattice(WorldAt(view, 760.0f, 590.0f)));
    Populate();
    for (int i = 0; i < 3; ++i) {
      Frame();
      field.fileSys->WaitAll(true);
    }
    // Past the end of the first loop of every motion.
    for (int i = 0; i < 60; ++i) Frame();
    field.device->Clear(0, nullptr, D3DCLEAR_TARGET, kClear, 1.0f, 0);
    field.device->BeginScene();
    DrawActors();
    field.device->EndScene();
    actorPixels = PaintedPixels(field.device, kClear);
    if (actorPixels == 0) {
      std::fprintf(stderr, "bench_ActorField: the characters drew nothing\n");
      std::abort();
    }
  }
  ~ActorField() {
    looks.clear();
    actors.DeleteAll();
    manager.Clear();
  }

  void BindSet() {
    pkdMap.Create(field.fileSys.get(), "bench");
    manager.Init(field.fileSys.get(), &pkdMap, LoadCharaPaletteFile);
    if (!BindWalkerChara(manager, 4)) std::abort();
  }
  void Populate() {
    for (int i = 0; i < kActors; ++i) {
      t_ActorCreateInfo info;
      info.m_qwUid = 1000 + static_cast<uint64_t>(i);
      info.m_dwKind = i == 0 ? 1 : 2;
      info.m_byOwn = i == 0 ? 1 : 0;
      info.m_dwFloorId = field.floor->m_dwFloorId;
      const POINT p = routes.RandomPoint();
      info.m_nCellX = p.x;
      info.m_nCellY = p.y;
      info.m_nMotion = 1;
      CActorCl* actor = list->Create(info);
      if (actor == nullptr) std::abort();
      actor->m_dwServerFlags |= 4;  // always near enough to be seen
      auto look = std::make_unique<CCharaDrawCl>();
      if (!look->Setup(&manager, &field.banks, 4, 0, -1, -1, -1, 0, 1)) std::abort();
      looks[actor] = std::move(look);
      routes.Route(*actor);
    }
  }

  void DrawActors() {
    const t_FieldView& view = *field.view;
    list->CollectDrawList(drawList, WorldAt(view, 400.0f, 300.0f), WorldAt(view, 0.0f, 0.0f),
                          WorldAt(view, 800.0f, 600.0f));
    for (CActorCl* actor : drawList) {
      CCharaDrawCl& look = *looks[actor];
      // A new motion starts from its beginning; the same one runs on.
      look.SetMotionDir(actor->IsMoving() ? kWalkerWalk : kWalkerWait, actor->GetDir(), false);
      look.StepMotion(true);
      look.DrawField(field.device, view, actor->GetWorldPos(), POINT{0, 0}, 0.0f, 0xFFFFFFFF, 0, 1.0f, false,
                     0);
    }
  }

  void Frame() {
    for (auto& [actor, look] : looks)
      if (!actor->IsMoving()) routes.Route(*actor);
    field.floor->Update();
    field.Build();
    field.DrawLists();
    field.device->BeginScene();
    DrawActors();
    field.device->EndScene();
  }

  CActorManagerCl actors;
  benchfloor::Field field;
  qvk::CNPkdFileMap pkdMap;
  CCharaResManager manager;
  CActorListCl* list = nullptr;
  CFieldMapData* map = nullptr;
  std::map<CActorCl*, std::unique_ptr<CCharaDrawCl>> looks;
  std::vector<CActorCl*> drawList;
  BenchRoutes routes{45};
  uint32_t actorPixels = 0;
};

void BM_ActorFieldFrame(benchmark::State& state) {
  static ActorField world;
  for (auto _ : state) world.Frame();
  state.SetItemsProcessed(state.iterations() * kActors);
  state.counters["drawn"] = double(world.drawList.size());
  state.counters["actor_pixels"] = double(world.actorPixels);
}
BENCHMARK(BM_ActorFieldFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
