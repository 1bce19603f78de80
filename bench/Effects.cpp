// The effect system's frame: 200 running effects with 10,000 live elements
// (sprites keeping their hit boxes, or every element family of the
// factory's table) stepped once with their start and step callbacks, and
// the sprites filed into the eight draw layers and drawn. The sprites have
// no image, so their draw handlers stop at the texture: the draw measures
// the passes and the handlers' gates, not the device.
// The drawn frame (BM_EffectFrameDrawn) runs every element family from the
// effect file on the software device, with their images, banks, animation
// and a linked character: it measures the device's fill too. The same frame
// on the null reference device (BM_EffectFrameNullDevice) is the effect
// system's whole work: update, filing and every element's draw building its
// vertices and handing them to a device that rasterises nothing.
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_ParticleSG.h"
#include "Effect/CEffectSrcParam_Sprite.h"
#include "Effect/CEffectSystemCl.h"
#include "Effect/EffectElementTypes.h"

#include "Battle/CBtlView.h"
#include "BenchPixels.h"
#include "BenchRasterSplit.h"
#include "BenchWindow.h"
#include "CCharaDrawCl.h"
#include "CCharaResManager.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "CharaPictureFiles.h"
#include "Effect/EffectElementResources.h"
#include "Effect/LoadEffectData.h"
#include "FileSysInterface.h"
#include "SampleEffectFamilies.h"
#include "SampleEffectFiles.h"
#include "ScratchFolder.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_CNZSortDrawList.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Gam_CNPkdFileMap.h>
#include <Sys_CNEtc.h>
#include <Sys_CustomAssert.h>
#include <ZivA_CNImageMap.h>
#include <d3dx9math.h>
#include <layer/d3d9_control.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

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
  explicit EffectScene(Mix eMix = Mix::Sprites, int nEffects = kEffects) {
    manager.Init(&system, &factory, 1, nullptr, nullptr, nullptr);
    factory.SetLinks(&system, &sources);
    factory.RegisterDrawHandlers();
    sources.Insert(1, eMix == Mix::Families ? FamilyList() : SpriteList(eMix == Mix::Sprites));
    for (int i = 0; i < nEffects; ++i) {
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

// The same update with four effects (204 objects, about 250 KB): the scene
// stays in the core's caches, so this measures the steps' own work, and the
// gap to BM_EffectUpdate what memory adds.
void BM_EffectUpdateInCache(benchmark::State& state) {
  constexpr int kFew = 4;
  EffectScene scene(Mix::Sprites, kFew);
  const size_t objects = scene.system.GetCount();
  if (objects != kFew * (kElementsEach + 1)) state.SkipWithError("the scene did not build");
  for (auto _ : state) scene.manager.Update();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * objects));
}
BENCHMARK(BM_EffectUpdateInCache);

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

// ---- Every element family drawn on the software device.

// Each family's sample effect again under its own id from here, its
// elements kept for good (life 0) and spawned a frame apart so that each
// effect holds about 50 objects.
constexpr uint32_t kFirstDrawnEffect = 1509900;
constexpr int kEveryFamily = -1;
constexpr int kWarmUpFrames = 60;
constexpr uint32_t kClear = 0xFF000000;
constexpr float kPi = 3.14159265f;
// The sample's families, then beams and keyed quads, which the sample lacks.
constexpr int kDrawnFamilies = zorvtest::kEffectFamilies + 2;
constexpr int kKeyedQuads = kDrawnFamilies - 1;

enum class DeviceKind { Software, NullReference };

zorvtest::EfdElement GlowingElement(int32_t type, std::vector<zorvtest::EfdParam> params) {
  zorvtest::EfdElement e{type, 0, 0, 0, 1, 0, std::move(params)};
  zorvtest::SampleGlow(&e);
  return e;
}

// A straight beam and one along a curve, both on the upright plane through
// the character.
zorvtest::SampleEffectFamily Beams() {
  using zorvtest::EfdFloat, zorvtest::EfdFloats, zorvtest::EfdWord;
  const zorvtest::EfdParam colours[2] = {EfdWord(25, 0xFFFFE080), EfdWord(26, 0x80FF8040)};
  zorvtest::EfdElement straight =
      GlowingElement(17, {EfdFloats(55, {-64.0f, 16.0f, 0.0f}), EfdFloats(56, {64.0f, 16.0f, 0.0f}),
                          EfdFloat(63, 6.0f), colours[0], colours[1]});
  zorvtest::EfdElement curved =
      GlowingElement(18, {EfdFloats(55, {-64.0f, 48.0f, 0.0f}), EfdFloats(56, {-16.0f, 112.0f, 0.0f}),
                          EfdFloats(57, {16.0f, 112.0f, 0.0f}), EfdFloats(58, {64.0f, 48.0f, 0.0f}),
                          EfdFloat(63, 4.0f), EfdWord(65, 8), colours[0], colours[1]});
  return {"beam", {0, {straight, curved}}};
}

// A quad whose size, turn and colour come from its key tracks (given after
// loading: the file has no kind for them).
zorvtest::SampleEffectFamily KeyedQuads() {
  return {"keyed", {0, {GlowingElement(19, {zorvtest::EfdWord(25, 0xFFFFFFFF)})}}};
}

std::vector<zorvtest::SampleEffectFamily> DrawnFamilies() {
  std::vector<zorvtest::SampleEffectFamily> families = zorvtest::SampleEffectFamilies();
  families.push_back(Beams());
  families.push_back(KeyedQuads());
  return families;
}

// The keyed quads' tracks: a 48-unit quad that shrinks to 24, turns once
// and goes from orange to cyan over 120 frames.
void GiveKeyedQuadsTracks(const CEffectSrcManager& sources) {
  const EffectElemList* list = sources.Find(kFirstDrawnEffect + kKeyedQuads);
  if (list == nullptr) std::abort();
  for (const t_EffectElemEntry& entry : *list) {
    auto* quad = dynamic_cast<CEffectSrcParam_ParticleSG*>(entry.m_refSrc.Get());
    if (quad == nullptr) std::abort();
    quad->m_lstSGV2 = {{0, {48.0f, 48.0f}, 1}, {120, {24.0f, 24.0f}, 0}};
    quad->m_lstSGF0 = {{0, 0.0f, 1}, {120, 2.0f * kPi, 0}};
    quad->m_lstSGV4b = {{0, {255.0f, 160.0f, 64.0f, 255.0f}, 1}, {120, {64.0f, 255.0f, 255.0f, 160.0f}, 0}};
  }
}

// Spawns of each of a family's elements: about 50 objects an effect. An
// emitter keeps about 13 particles alive (one every third frame, each for
// 40 frames) and never runs out.
int32_t Spawns(const zorvtest::SampleEffectFamily& family, const zorvtest::EfdElement& e) {
  if (e.type == 20) return 4;
  const int32_t n = static_cast<int32_t>(family.effect.elements.size());
  return (kElementsEach + n - 1) / n;
}

std::vector<zorvtest::EfdEffect> DrawnEffects() {
  std::vector<zorvtest::EfdEffect> out;
  for (const zorvtest::SampleEffectFamily& family : DrawnFamilies()) {
    zorvtest::EfdEffect effect{kFirstDrawnEffect + static_cast<uint32_t>(out.size()), {}};
    for (zorvtest::EfdElement e : family.effect.elements) {
      e.life = 0;
      e.count = Spawns(family, e);
      e.interval = 1;
      if (e.type == 20) e.params.push_back(zorvtest::EfdWord(67, 0xFFFFFFFF));
      effect.elements.push_back(std::move(e));
    }
    out.push_back(std::move(effect));
  }
  return out;
}

// The device, the file system on a scratch folder holding the effect file,
// the banks, the animation and the characters' pictures, and the effect
// system started as the client starts it. The camera looks down at 45
// degrees, so that both the ground's and the upright planes show, through an
// orthographic projection `zoom` times 800 x 600 wide: the world point
// (x, 0, z) lands at (400 + x / zoom, 300 - 0.71 z / zoom); the character
// copies stand in battle pixels around (400, 300).
class DrawnEffectScene {
 public:
  // The 200 effects are of one family, or of every family in turn.
  DrawnEffectScene(float fZoom, int nFamily, DeviceKind eDevice = DeviceKind::Software) : m_eDevice(eDevice) {
    qvk::NSetAssertOptions(11);
    zorvtest::WriteEffectFiles(m_Folder, "data", DrawnEffects());
    zorvtest::WriteCharaPictures(m_Folder, "data");
    m_Files = std::make_unique<FileSysInterface>((m_Folder.Path() / "data").string().c_str());
    if (m_Graphics.Create(nullptr, MakeBenchWindow("BenchEffects"), 800, 600, 32, 0, 1, 256) != S_OK ||
        (eDevice == DeviceKind::NullReference && !UseNullDevice()) || !qvk::NDxDrawInit(64))
      std::abort();
    device = m_Graphics.m_pd3dDevice;
    m_Images.Init(&m_Graphics, m_Files->m_pFileSys);
    m_Banks.Init(m_Files->m_pFileSys, &m_Graphics);
    m_Game.m_pFileSys = m_Files->m_pFileSys;
    m_Game.m_pImageBankMap = &m_Banks;
    g_pGameInterface = &m_Game;
    MakeCharacter();
    MakeView(fZoom);
    StartEffects(nFamily);
  }
  ~DrawnEffectScene() {
    manager.Term();
    if (m_Link != nullptr) m_Link->Release();
    m_Chara.reset();
    m_Sets.Clear();
    m_Images.Term();
    g_pGameInterface = nullptr;
    m_Game.m_pFileSys = nullptr;
    m_Game.m_pImageBankMap = nullptr;
    m_Files.reset();
    qvk::NDxDrawTerm();
    if (m_eDevice == DeviceKind::NullReference) {
      // Resources made for the swapped-in device are not the graphics object's to free.
      m_Graphics.ReleaseDeviceResources();
      m_Graphics.DestroyDeviceResources();
    }
    m_Graphics.Shutdown();
  }

  void Frame() {
    manager.Update();
    Draw(0);
  }

  // The pixels that the objects of the family's effect paint alone.
  uint32_t FamilyPixels(int nFamily) {
    Draw(kFirstDrawnEffect + static_cast<uint32_t>(nFamily));
    return PaintedPixels(device, kClear);
  }

  // The device states that the objects of the family's effect set when
  // drawn alone (the draws of the null reference device leave no pixels).
  int FamilyStateSets(int nFamily) {
    Draw(kFirstDrawnEffect + static_cast<uint32_t>(nFamily));
    return m_nOnlyStateSets;
  }

  IDirect3DDevice9* device = nullptr;
  CEffectSrcManager sources;
  CEffectSystemCl system;
  CEffectFactoryCl factory;
  CEffectManagerCl manager;

 private:
  // Every object through the draw layers, or (id above 0) those of one effect id alone.
  void Draw(uint32_t uOnly) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kClear, 1.0f, 0);
    device->BeginScene();
    SetStates();
    ZSortDrawListPool* pool = manager.DrawSorted(device, &m_View);
    if (uOnly == 0) {
      for (auto& list : *pool) list->Draw(reinterpret_cast<uintptr_t>(device));
    } else {
      const int before = layer::d3d9control::CountedStateCalls().sets;
      for (const CEffectObjRef& obj : system.GetRunning())
        if (obj && obj->m_uEffectId == uOnly) obj->Draw(device, system.GetDrawView());
      m_nOnlyStateSets = layer::d3d9control::CountedStateCalls().sets - before;
    }
    device->EndScene();
  }

  // The graphics object's device and its resources swapped for a null
  // reference device made with the same parameters.
  bool UseNullDevice() {
    const DWORD flags = m_Graphics.m_dwBehaviorFlags;
    m_Graphics.Cleanup3DEnvironment();
    if (FAILED(m_Graphics.m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_NULLREF,
                                               m_Graphics.m_d3dpp.hDeviceWindow, flags, &m_Graphics.m_d3dpp,
                                               &m_Graphics.m_pd3dDevice)))
      return false;
    qvk::NDxStateCacheAttach(m_Graphics.m_pd3dDevice, !(flags & D3DCREATE_PUREDEVICE));
    return SUCCEEDED(m_Graphics.CreateDeviceResources()) && SUCCEEDED(m_Graphics.ResetDeviceResources());
  }

  void SetStates() {
    qvk::NDxSetRenderState(device, D3DRS_LIGHTING, FALSE);
    qvk::NDxSetRenderState(device, D3DRS_SPECULARENABLE, TRUE);
    qvk::NDxSetRenderState(device, D3DRS_CULLMODE, D3DCULL_NONE);
    qvk::NDxSetRenderState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    qvk::NDxSetRenderState(device, D3DRS_ALPHATESTENABLE, TRUE);
    qvk::NDxSetRenderState(device, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    qvk::NDxSetTextureStageState(device, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTransform(D3DTS_VIEW, &m_View.m_matView);
    device->SetTransform(D3DTS_PROJECTION, &m_View.m_matProj);
  }

  // The test pictures' hero standing, which the character elements copy.
  void MakeCharacter() {
    using P = zorvtest::CharaPictures;
    m_Pkd.Create(m_Files->m_pFileSys, "bench");
    m_Sets.Init(m_Files->m_pFileSys, &m_Pkd, nullptr);
    if (!RegisterCharaResources(m_Sets, false)) std::abort();
    m_Sets.RegisterPartIdName(1, "BODY");
    m_Sets.RegisterPartIdName(11, "HEAD1");
    m_Sets.RegisterPartIdName(static_cast<int>(P::kPlainDress), "DRESS");
    if (!m_Sets.CreateSet(1, "chr/hero/", "hero.atd", "hero.cpd", nullptr)) std::abort();
    m_Chara = std::make_unique<CCharaDrawCl>();
    if (!m_Chara->Setup(&m_Sets, &m_Banks, 1, 1, -1, -1, -1, 0, 1)) std::abort();
    m_Chara->SetPart(1, P::kPlainDress, 0, 1);
    m_Chara->SetMotionDir(1, 2, true);
    for (int i = 0; i < 50 && !m_Chara->IsReady(); ++i) FinishLoads();
    m_Link = new qvk::TNsync_ref_object<CCharaDrawCl>(m_Chara.get());
  }

  void MakeView(float fZoom) {
    D3DXMatrixRotationX(reinterpret_cast<D3DXMATRIX*>(&m_View.m_matView), -kPi / 4);
    m_View.m_matView._43 = 500.0f;
    CEffectView::MakeBillboard(&m_View.m_matBillboard, m_View.m_matView);
    D3DXMatrixOrthoLH(reinterpret_cast<D3DXMATRIX*>(&m_View.m_matProj), 800.0f * fZoom, 600.0f * fZoom, 1.0f,
                      10000.0f);
    m_Battle.fOriginX = 400.0f;
    m_Battle.fOriginY = 300.0f;
    m_Battle.fOriginDepth = 0.5f;
    m_View.m_pBtlViewParam = &m_Battle;
    m_View.m_bClip = 0;
  }

  // 200 effects on a 20 x 10 grid over the screen at zoom 1, then run until
  // every object has spawned and loaded.
  void StartEffects(int nFamily) {
    if (!manager.Init(&system, &factory, 1, &m_Images, LoadElementResources, StepElementResources))
      std::abort();
    sources.m_strBasePath0 = (m_Folder.Path() / "data" / "resource").string() + "/";
    sources.m_strBasePath1 = sources.m_strBasePath2 = "resource/";
    sources.m_nBankMode = 1;
    if (!factory.SetLinks(&system, &sources) || !factory.RegisterDrawHandlers()) std::abort();
    LoadEffectData(&sources);
    GiveKeyedQuadsTracks(sources);
    for (int i = 0; i < kEffects; ++i) {
      const float x = float(i % 20) * 40.0f - 380.0f, z = 270.0f - float(i / 20) * 60.0f;
      const CEffectPosParamRef pos(new CEffectPosParamFixed({x, 0.0f, z}, {}, 6));
      pos->SetHeight(80.0f);
      pos->SetLink(m_Link);
      const int f = nFamily == kEveryFamily ? i % kDrawnFamilies : nFamily;
      manager.StartEffect(kFirstDrawnEffect + static_cast<uint32_t>(f), pos, pos, 1, 0);
    }
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
      Frame();
      FinishLoads();
    }
  }

  void FinishLoads() {
    m_Files->m_pFileSys->WaitAll(true);
    m_Files->m_pFileSys->Update();
  }

  DeviceKind m_eDevice;
  int m_nOnlyStateSets = 0;
  ScratchFolder m_Folder;
  std::unique_ptr<FileSysInterface> m_Files;
  qvk::CNDxGraphics m_Graphics;
  qvk::CNImageMap m_Images;
  CImageBankMap m_Banks;
  CGameInterfaceCl m_Game;
  qvk::CNPkdFileMap m_Pkd;
  CCharaResManager m_Sets;
  std::unique_ptr<CCharaDrawCl> m_Chara;
  qvk::TNsync_ref_object<CCharaDrawCl>* m_Link = nullptr;
  t_BtlViewParam m_Battle;
  CEffectView m_View;
};

// Update and draw with every family's pixels. Arguments: the zoom, 1 at the
// sample's sizes (the fill dominates) or 8 with every element an eighth as
// wide and high; the family of all 200 effects, or -1 for every family in
// turn; and the raster threads (0: the default). The set-up checks that each family of the scene paints pixels
// when drawn alone.
void BM_EffectFrameDrawn(benchmark::State& state) {
  UseBenchRasterThreads(state.range(2));
  const int nFamily = static_cast<int>(state.range(1));
  DrawnEffectScene scene(static_cast<float>(state.range(0)), nFamily);
  for (int f = 0; f < kDrawnFamilies; ++f) {
    if ((nFamily == kEveryFamily || nFamily == f) && scene.FamilyPixels(f) == 0)
      state.SkipWithError(("the family " + std::string(DrawnFamilies()[f].name) + " paints nothing").c_str());
  }
  // The same frames give the same pixels: the digests of three frames after
  // the set-up let a change to the drawing be checked against the code
  // before it (once for each argument pair and count of raster threads).
  static std::set<std::array<int64_t, 3>> s_told;
  if (s_told.insert({state.range(0), state.range(1), state.range(2)}).second) {
    for (int frame = 0; frame < 3; ++frame) {
      scene.Frame();
      std::fprintf(stderr, "BM_EffectFrameDrawn/%d/%d (%d raster threads): frame %d %016llx\n",
                   static_cast<int>(state.range(0)), nFamily, layer::d3d9control::RasterThreadCount(), frame,
                   static_cast<unsigned long long>(BackBufferDigest(scene.device)));
    }
  }
  RasterSplit raster;
  raster.Begin();
  for (auto _ : state) scene.Frame();
  raster.End();
  raster.Tell(state);
  state.counters["objects"] = static_cast<double>(scene.system.GetCount());
}
BENCHMARK(BM_EffectFrameDrawn)
    ->ArgNames({"zoom", "family", "threads"})
    ->ArgsProduct({{1, 8}, {kEveryFamily}, {1, 2, 8}})
    ->ArgsProduct({{8}, benchmark::CreateDenseRange(0, kDrawnFamilies - 1, 1), {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();  // the raster threads draw too

// The frame of BM_EffectFrameDrawn at the sample's sizes, every family in
// turn, on the null reference device: what the effect system asks of the
// processor in a frame, the card's rasterisation left out. The set-up checks
// that each family's draw reaches the device.
void BM_EffectFrameNullDevice(benchmark::State& state) {
  DrawnEffectScene scene(1.0f, kEveryFamily, DeviceKind::NullReference);
  for (int f = 0; f < kDrawnFamilies; ++f) {
    if (scene.FamilyStateSets(f) == 0)
      state.SkipWithError(("the family " + std::string(DrawnFamilies()[f].name) + " sets no state").c_str());
  }
  for (auto _ : state) scene.Frame();
  state.counters["objects"] = static_cast<double>(scene.system.GetCount());
}
BENCHMARK(BM_EffectFrameNullDevice)->Unit(benchmark::kMillisecond);

// The update alone of that scene: the rest of its frame is the filing and the draw.
void BM_EffectUpdateNullDevice(benchmark::State& state) {
  DrawnEffectScene scene(1.0f, kEveryFamily, DeviceKind::NullReference);
  for (auto _ : state) scene.manager.Update();
  state.counters["objects"] = static_cast<double>(scene.system.GetCount());
}
BENCHMARK(BM_EffectUpdateNullDevice)->Unit(benchmark::kMillisecond);

}  // namespace
