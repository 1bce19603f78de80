// One field frame of 200 actors walking on a floor: the floor's actor list
// updates them (movement along searched routes, fades, animation passes),
// the draw list is collected and sorted by depth, and each actor's layered
// character (a body and a head layer from palette images) steps and is drawn
// at its place through the field view. Idle walkers get a new route, as the
// server's moves would give them. The files are written with the
// test-support writers into a scratch folder and loaded through the file
// system. Headless host, one core, 32-bit 800x600 target, the game's 2D
// states; no clear or present.
#include <benchmark/benchmark.h>

#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CCharaDrawCl.h"
#include "CCharaResManager.h"
#include "CImageBankMap.h"
#include "CRouteMover.h"
#include "CRoutePath.h"
#include "DataImageWriter.h"
#include "LatticeMaps.h"
#include "t_ActorCreateInfo.h"
#include "t_FieldView.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNPkdFileMap.h>
#include <Sys_CustomAssert.h>
#include <layer/clock.h>
#include <layer/headless.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zorvtest;

constexpr int kActors = 200;
constexpr int kCellsX = 14, kCellsY = 20;  // 896 x 640 world units: the whole floor on screen
constexpr const char* kDirs[8] = {"D", "DL", "L", "UL", "U", "UR", "R", "DR"};

std::string Body(int dir, bool walking) {
  std::vector<AnmdCell> cells;
  for (int16_t step = 0; step < 4; ++step)
    cells.push_back({0,
                     static_cast<int16_t>(walking ? -step : 0),
                     {AnmdImagePart(0, -24, 0, 0, 32, 48, static_cast<uint16_t>(dir)),
                      AnmdNestPart(0, -52, 4, 0, 0, 0, 0)}});
  return BuildAnmdImage(cells, {{40, {{40, {{0, 0}, {10, 1}, {20, 2}, {30, 3}}, 0, 0, true}}}});
}

std::string Head() {
  return BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 0, 0, 24, 24, 8)}}}, {{40, {{40, {{0, 0}}}}}});
}

std::vector<uint32_t> Colours() {
  std::vector<uint32_t> colours(256, 0xFF000000);
  for (uint32_t i = 0; i < 9; ++i) colours[i] = 0xFF000000u | (0x3F1F7Fu * (i + 1));
  return colours;
}

bool LoadPalette(const qvk::CNFileSys*, qvk::CNPkdFileMap*, const char*, const char*,
                 std::vector<uint32_t>* pOut, qvk::CNPkdFileHandle**) {
  *pOut = Colours();
  return true;
}

struct Field {
  Field() {
    qvk::NSetAssertOptions(11);
    layer::UseTestClock(true);
    layer::SetTestClock(1000000);
    folder = std::filesystem::temp_directory_path() / ("bench_actorfield_" + std::to_string(getpid()));
    WriteFiles();
    fileSys = std::make_unique<qvk::CNFileSys>(0.6f, 0xC00000, 1024, 16, 180);
    if (fileSys->Create({}, folder.string().c_str(), nullptr) != 0) std::abort();
    pkdMap.Create(fileSys.get(), "bench");
    layer::headless::Reset();
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DefWindowProcA;
    info.lpszClassName = "BenchActorField";
    RegisterClassExA(&info);
    HWND window = CreateWindowExA(0, "BenchActorField", "", WS_OVERLAPPED, 0, 0, 800, 600, nullptr, nullptr,
                                  nullptr, nullptr);
    if (graphics.Create(nullptr, window, 800, 600, 32, 0, 1, 256) != S_OK || !qvk::NDxDrawInit(64))
      std::abort();
    device = graphics.m_pd3dDevice;
    qvk::NDxSetRenderState(device, D3DRS_LIGHTING, FALSE);
    qvk::NDxSetRenderState(device, D3DRS_CULLMODE, D3DCULL_NONE);
    qvk::NDxSetRenderState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    qvk::NDxSetRenderState(device, D3DRS_ALPHATESTENABLE, TRUE);
    qvk::NDxSetTextureStageState(device, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    banks.Init(fileSys.get(), &graphics);
    BindSet();
    map = fieldtest::MakeLattice(std::vector<std::string>(kCellsY, std::string(kCellsX, '.')));
    list.Init(7, map.get(), &actors);
    list.BuildQuadTree();
    view.m_nCellWidth = 64;
    view.m_nCellHeight = 32;
    view.m_nVisibleRight = kCellsX;
    view.m_nVisibleBottom = kCellsY;
    view.m_fDepthBase = 0.5f;
    Populate();
    for (int i = 0; i < 3; ++i) {
      Frame();
      fileSys->WaitAll(true);
    }
  }
  ~Field() {
    looks.clear();
    actors.DeleteAll();
    list.Clear();
    manager.Clear();
    qvk::NDxDrawTerm();
    graphics.Shutdown();
    fileSys->Destroy();
    std::filesystem::remove_all(folder);
    layer::UseTestClock(false);
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  void WriteFiles() const {
    std::vector<AtdDirection> wait, walk;
    for (int d = 0; d < 8; ++d) {
      wait.push_back({kDirs[d], "", "w" + std::to_string(d) + ".amd"});
      walk.push_back({kDirs[d], "", "k" + std::to_string(d) + ".amd"});
      Write("chr/hero/w" + std::to_string(d) + ".amd", Body(d, false));
      Write("chr/hero/k" + std::to_string(d) + ".amd", Body(d, true));
    }
    Write("chr/hero/hero.atd",
          BuildAtdt({{"F_WAIT", "", 0xFFFFFFFF, wait}, {"F_WALK", "", 0xFFFFFFFF, walk}}));
    CpdPart body{"BASE", "BODY", "", "", "pal", "", ""};
    body.bank0 = "chara.bnd";
    CpdPart head{"HEAD", "HEAD", "", "", "pal", "head.amd", ""};
    head.bank0 = "chara.bnd";
    Write("chr/hero/hero.cpd", BuildCpdt({body, head}));
    Write("chr/hero/head.amd", Head());
    std::vector<BnkdImage> images;
    for (uint8_t i = 0; i < 8; ++i)
      images.push_back(BnkdIndexed("body" + std::to_string(i), 32, 48, i, Colours()));
    images.push_back(BnkdIndexed("head", 24, 24, 8, Colours()));
    Write("chr/hero/chara.bnd", BuildBnkd(images));
  }
  void BindSet() {
    manager.Init(fileSys.get(), &pkdMap, LoadPalette);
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
    const int32_t y = static_cast<int32_t>(rng() % (2 * kCellsY - 1));
    int32_t x = static_cast<int32_t>(rng() % (2 * kCellsX - 1));
    if ((x ^ y) & 1) x = x > 0 ? x - 1 : x + 1;
    return {x, y};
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
      info.m_dwFloorId = 7;
      const POINT p = RandomPoint();
      info.m_nCellX = p.x;
      info.m_nCellY = p.y;
      info.m_nMotion = 1;
      CActorCl* actor = list.Create(info);
      actor->m_dwServerFlags |= 4;  // always near enough to be seen
      auto look = std::make_unique<CCharaDrawCl>();
      if (!look->Setup(&manager, &banks, 4, 0, -1, -1, -1, 0, 1)) std::abort();
      look->SetMotionDir(1, 0, true);
      looks[actor] = std::move(look);
      Route(*actor);
    }
    fileSys->WaitAll(true);
  }

  void Frame() {
    layer::AdvanceTestClock(16);
    for (auto& [actor, look] : looks)
      if (!actor->IsMoving()) Route(*actor);
    list.Update();
    list.CollectDrawList(drawList, {400, 300}, {0, 0},
                         {static_cast<float>(64 * kCellsX), static_cast<float>(32 * kCellsY)});
    device->BeginScene();
    for (CActorCl* actor : drawList) {
      CCharaDrawCl& look = *looks[actor];
      look.SetMotionDir(actor->IsMoving() ? 2 : 1, actor->GetDir(), false);
      look.StepMotion(true);
      look.DrawField(device, view, actor->GetWorldPos(), POINT{0, 0}, 0.0f, 0xFFFFFFFF, 0, 1.0f, false, 0);
    }
    device->EndScene();
  }

  std::filesystem::path folder;
  std::unique_ptr<qvk::CNFileSys> fileSys;
  qvk::CNPkdFileMap pkdMap;
  qvk::CNDxGraphics graphics;
  IDirect3DDevice9* device = nullptr;
  CImageBankMap banks;
  CCharaResManager manager;
  std::unique_ptr<CFieldMapData> map;
  CActorManagerCl actors;
  CActorListCl list;
  t_FieldView view;
  std::map<CActorCl*, std::unique_ptr<CCharaDrawCl>> looks;
  std::vector<CActorCl*> drawList;
  std::mt19937 rng{45};
};

void BM_ActorFieldFrame(benchmark::State& state) {
  static Field field;
  for (auto _ : state) field.Frame();
  state.SetItemsProcessed(state.iterations() * kActors);
}
BENCHMARK(BM_ActorFieldFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
