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

#include "AnmdWriter.h"
#include "BenchFloor.h"
#include "BnkdWriter.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CCharaDrawCl.h"
#include "CCharaResManager.h"
#include "CFieldMapData.h"
#include "CRouteMover.h"
#include "CRoutePath.h"
#include "DataImageWriter.h"
#include "t_ActorCreateInfo.h"

#include <Gam_CNPkdFileMap.h>

#include <cstdio>
#include <map>
#include <random>

namespace {

using namespace zorvtest;

constexpr int kActors = 200;
constexpr const char* kDirs[8] = {"D", "DL", "L", "UL", "U", "UR", "R", "DR"};
constexpr uint32_t kClear = 0xFF000000;

// A 32 x 64 body of image dir (walking: image dir + 8) with the head layer
// on top; a walk of four frames bobbing by a pixel. Images are powers of two
// on each side, as the device's textures must be.
std::string Body(int dir, bool walking) {
  std::vector<AnmdCell> cells;
  const auto image = static_cast<uint16_t>(dir + (walking ? 8 : 0));
  for (int16_t step = 0; step < 4; ++step)
    cells.push_back({0,
                     static_cast<int16_t>(walking ? -(step & 1) : 0),
                     {AnmdImagePart(0, -32, 0, 0, 32, 64, image), AnmdNestPart(0, -72, 4, 0, 0, 0, 0)}});
  return BuildAnmdImage(cells, {{40, {{40, {{0, 0}, {10, 1}, {20, 2}, {30, 3}}}}}});
}

std::string Head() {
  return BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 0, 0, 32, 32, 16)}}}, {{40, {{40, {{0, 0}}}}}});
}

// Palette indexes 0-15 the bodies, 16 the head.
std::vector<uint32_t> Colours() {
  std::vector<uint32_t> colours(256, kClear);
  for (uint32_t i = 0; i < 17; ++i) colours[i] = 0xFF204060u + 0x000A0604u * i;
  return colours;
}

bool LoadPalette(const qvk::CNFileSys*, qvk::CNPkdFileMap*, const char*, const char*,
                 std::vector<uint32_t>* pOut, qvk::CNPkdFileHandle**) {
  *pOut = Colours();
  return true;
}

// The world point shown at a screen point of the view.
qvk::CNVec2 WorldAt(const t_FieldView& view, float sx, float sy) {
  return {(sx - static_cast<float>(view.m_nOriginX)) / view.m_fZoom + view.m_fScrollX,
          (sy - static_cast<float>(view.m_nOriginY)) / view.m_fZoom + view.m_fScrollY};
}

// Pixels of the back buffer other than the clear colour.
uint32_t PaintedPixels(IDirect3DDevice9* device) {
  IDirect3DSurface9* back = nullptr;
  uint32_t n = 0;
  if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return 0;
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    for (UINT y = 0; y < 600; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                          size_t(y) * locked.Pitch);
      for (UINT x = 0; x < 800; ++x) n += row[x] != kClear;
    }
    back->UnlockRect();
  }
  back->Release();
  return n;
}

struct ActorField {
  ActorField() : field(&actors, "BenchActorField") {
    WriteFiles();
    BindSet();
    list = field.floor->m_pActorList.get();
    map = list->GetFieldMap();
    const t_FieldView& view = *field.view;
    // The lattice points of the view.
    lo = map->WorldToLattice(WorldAt(view, 40.0f, 60.0f));
    hi = map->WorldToLattice(WorldAt(view, 760.0f, 590.0f));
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
    actorPixels = PaintedPixels(field.device);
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

  void WriteFiles() {
    std::vector<AtdDirection> wait, walk;
    for (int d = 0; d < 8; ++d) {
      wait.push_back({kDirs[d], "", "w" + std::to_string(d) + ".amd"});
      walk.push_back({kDirs[d], "", "k" + std::to_string(d) + ".amd"});
      field.folder.Write("data/chr/hero/w" + std::to_string(d) + ".amd", Body(d, false));
      field.folder.Write("data/chr/hero/k" + std::to_string(d) + ".amd", Body(d, true));
    }
    field.folder.Write("data/chr/hero/hero.atd",
                       BuildAtdt({{"F_WAIT", "", 0xFFFFFFFF, wait}, {"F_WALK", "", 0xFFFFFFFF, walk}}));
    CpdPart body{"BASE", "BODY", "", "", "pal", "", ""};
    body.bank0 = "chara.bnd";
    CpdPart head{"HEAD", "HEAD", "", "", "pal", "head.amd", ""};
    head.bank0 = "chara.bnd";
    field.folder.Write("data/chr/hero/hero.cpd", BuildCpdt({body, head}));
    field.folder.Write("data/chr/hero/head.amd", Head());
    const std::vector<uint32_t> grey(256, 0xFF808080);
    std::vector<BnkdImage> images;
    for (uint8_t i = 0; i < 16; ++i)
      images.push_back(BnkdIndexed("body" + std::to_string(i), 32, 64, i, grey));
    images.push_back(BnkdIndexed("head", 32, 32, 16, grey));
    field.folder.Write("data/chr/hero/chara.bnd", BuildBnkd(images));
  }
  void BindSet() {
    pkdMap.Create(field.fileSys.get(), "bench");
    manager.Init(field.fileSys.get(), &pkdMap, LoadPalette);
    manager.RegisterMotionName(1, "F_WAIT");
    manager.RegisterMotionName(2, "F_WALK");
    for (int d = 0; d < 8; ++d) manager.RegisterDirName(d, kDirs[d]);
    manager.RegisterPartKindName(6 << 16 | 1, "BASE");
    manager.RegisterPartKindName(5 << 16 | 7, "HEAD");
    manager.RegisterPartIdName(1, "BODY");
    manager.RegisterPartIdName(10, "HEAD");
    if (!manager.CreateSet(4, "chr/hero/", "hero.atd", "hero.cpd", nullptr)) std::abort();
  }
  POINT RandomPoint() {
    for (;;) {
      const int32_t y = lo.y + static_cast<int32_t>(rng() % static_cast<uint32_t>(hi.y - lo.y));
      int32_t x = lo.x + static_cast<int32_t>(rng() % static_cast<uint32_t>(hi.x - lo.x));
      if ((x ^ y) & 1) ++x;
      if (!map->IsBlocked(x, y)) return {x, y};
    }
  }
  void Route(CActorCl& actor) {
    CWorldPath path;
    if (actor.SearchWorldPath(actor.GetCellPos(), RandomPoint(), ROUTE_FLAG_NO_SLICE, &path))
      actor.GetMover()->SetPath(path);
  }
  void Populate() {
    for (int i = 0; i < kActors; ++i) {
      t_ActorCreateInfo info;
      info.m_qwUid = 1000 + static_cast<uint64_t>(i);
      info.m_dwKind = i == 0 ? 1 : 2;
      info.m_byOwn = i == 0 ? 1 : 0;
      info.m_dwFloorId = field.floor->m_dwFloorId;
      const POINT p = RandomPoint();
      info.m_nCellX = p.x;
      info.m_nCellY = p.y;
      info.m_nMotion = 1;
      CActorCl* actor = list->Create(info);
      if (actor == nullptr) std::abort();
      actor->m_dwServerFlags |= 4;  // always near enough to be seen
      auto look = std::make_unique<CCharaDrawCl>();
      if (!look->Setup(&manager, &field.banks, 4, 0, -1, -1, -1, 0, 1)) std::abort();
      looks[actor] = std::move(look);
      Route(*actor);
    }
  }

  void DrawActors() {
    const t_FieldView& view = *field.view;
    list->CollectDrawList(drawList, WorldAt(view, 400.0f, 300.0f), WorldAt(view, 0.0f, 0.0f),
                          WorldAt(view, 800.0f, 600.0f));
    for (CActorCl* actor : drawList) {
      CCharaDrawCl& look = *looks[actor];
      // A new motion starts from its beginning; the same one runs on.
      look.SetMotionDir(actor->IsMoving() ? 2 : 1, actor->GetDir(), false);
      look.StepMotion(true);
      look.DrawField(field.device, view, actor->GetWorldPos(), POINT{0, 0}, 0.0f, 0xFFFFFFFF, 0, 1.0f, false,
                     0);
    }
  }

  void Frame() {
    for (auto& [actor, look] : looks)
      if (!actor->IsMoving()) Route(*actor);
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
  POINT lo{}, hi{};
  std::map<CActorCl*, std::unique_ptr<CCharaDrawCl>> looks;
  std::vector<CActorCl*> drawList;
  std::mt19937 rng{45};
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
