// One frame of 500 animated layered characters on the software device: each
// character's motion clock (CCharaSprAnim) and its drawing animation
// (CSprAnim, a base animation whose cells place five part layers) are
// updated, the two clocks synchronised, and every character drawn inside one
// scene. The files are written with the test-support writers into a scratch
// folder and loaded through the file system as the game loads them.
// Headless host, one core, 32-bit 800x600 target, alpha test on as in the
// game's 2D passes; no clear or present.
#include <benchmark/benchmark.h>

#include "AnmdWriter.h"
#include "BenchWindow.h"
#include "BnkdWriter.h"
#include "CCharaResManager.h"
#include "CCharaSprAnim.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnim.h"
#include "DataImageWriter.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNPkdFileMap.h>
#include <Sys_CustomAssert.h>

#include <unistd.h>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zorvtest;

constexpr int kCharacters = 500;
constexpr int kMotion = 1;
constexpr int kLayers = 5;
// Part images (width, height) of the five layers: body, head, arm, weapon, feet.
constexpr std::array<std::array<uint16_t, 2>, kLayers> kPartSize = {
    {{32, 40}, {24, 24}, {16, 16}, {24, 32}, {24, 16}}};

// The base animation of a direction: four walk keys over 40 frames, each
// cell placing the five layers (the order turned round facing up) and a hit box.
std::string Base(bool facingUp) {
  std::vector<AnmdCell> cells;
  for (int16_t step = 0; step < 4; ++step) {
    AnmdCell cell{0, static_cast<int16_t>(-step), {}};
    for (uint16_t i = 0; i < kLayers; ++i) {
      const uint16_t layer = facingUp ? kLayers - 1 - i : i;
      cell.parts.push_back(AnmdNestPart(static_cast<int16_t>(layer * 3 - 6), static_cast<int16_t>(-layer * 8),
                                        layer, 1, 0, 0, 0));
    }
    cell.parts.push_back(AnmdHitPart(1, -16, -48, 32, 48));
    cells.push_back(cell);
  }
  return BuildAnmdImage(cells, {{40, {{40, {{0, 0}, {10, 1}, {20, 2}, {30, 3}}, 0, 0, true}}}});
}

// A part: four keys of its one image, swaying.
std::string Part(uint16_t layer) {
  std::vector<AnmdCell> cells;
  for (int16_t step = 0; step < 4; ++step)
    cells.push_back({static_cast<int16_t>(step - 2),
                     0,
                     {AnmdImagePart(0, 0, 0, 0, kPartSize[layer][0], kPartSize[layer][1], layer)}});
  return BuildAnmdImage(cells, {{40, {{40, {{0, 0}, {10, 1}, {20, 2}, {30, 3}}, 0, 0, true}}}});
}

// Opaque texels with a transparent border row, as character images have.
BnkdImage PartImage(uint16_t layer) {
  BnkdImage image =
      BnkdSolid("part" + std::to_string(layer), 64, 64, 0xFF000000u | (0x3F1F7Fu * (layer + 1)));
  std::fill(image.pixels.begin(), image.pixels.begin() + 64 * 4, '\0');
  return image;
}

struct Crowd {
  Crowd() {
    qvk::NSetAssertOptions(11);
    folder = std::filesystem::temp_directory_path() / ("bench_spranim_" + std::to_string(getpid()));
    WriteFiles();
    fileSys = std::make_unique<qvk::CNFileSys>(0.6f, 0xC00000, 1024, 16, 180);
    if (fileSys->Create({}, folder.string().c_str(), nullptr) != 0) std::abort();
    pkdMap.Create(fileSys.get(), "bench");
    HWND window = MakeBenchWindow("BenchSprAnim");
    if (graphics.Create(nullptr, window, 800, 600, 32, 0, 1, 256) != S_OK || !qvk::NDxDrawInit(64))
      std::abort();
    device = graphics.m_pd3dDevice;
    // The states of the game's 2D passes.
    qvk::NDxSetRenderState(device, D3DRS_LIGHTING, FALSE);
    qvk::NDxSetRenderState(device, D3DRS_CULLMODE, D3DCULL_NONE);
    qvk::NDxSetRenderState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    qvk::NDxSetRenderState(device, D3DRS_ALPHATESTENABLE, TRUE);
    qvk::NDxSetTextureStageState(device, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    banks.Init(fileSys.get(), &graphics);
    banks.Open(&bank, "chara.bnd", false, false, true, true);
    Bind();
  }
  ~Crowd() {
    charas.clear();
    anims.clear();
    manager.Clear();
    if (bank) bank->Release();
    qvk::NDxDrawTerm();
    graphics.Shutdown();
    fileSys->Destroy();
    std::filesystem::remove_all(folder);
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  void WriteFiles() const {
    std::vector<AtdDirection> dirs;
    for (int d = 0; d < 8; ++d) {
      const bool up = d >= 3 && d <= 5;
      dirs.push_back({kAtdDirNames[d], "", up ? "base_u.amd" : "base_d.amd", d >= 5 ? 1u : 0u});
    }
    Write("chr/hero/hero.atd", BuildAtdt({{"F_WALK", "", 0xFFFFFFFF, dirs}}));
    std::vector<CpdPart> parts;
    for (int i = 0; i < kLayers; ++i)
      parts.push_back(
          {"BODY", "PART_" + std::to_string(i), "", "", "", "part" + std::to_string(i) + ".amd", ""});
    Write("chr/hero/hero.cpd", BuildCpdt(parts));
    Write("chr/hero/base_d.amd", Base(false));
    Write("chr/hero/base_u.amd", Base(true));
    std::vector<BnkdImage> images;
    for (uint16_t i = 0; i < kLayers; ++i) {
      Write("chr/hero/part" + std::to_string(i) + ".amd", Part(i));
      images.push_back(PartImage(i));
    }
    Write("chara.bnd", BuildBnkd(images));
  }

  CSprAnimData* Cached(const std::string& name) {
    CSprAnimData* data = nullptr;
    manager.FindSet(4)->m_AnimMap.Get(&data, ("chr/hero/" + name).c_str(), nullptr, true);
    return data;
  }
  void Bind() {
    manager.Init(fileSys.get(), &pkdMap, nullptr);
    manager.RegisterMotionName(kMotion, "F_WALK");
    for (int d = 0; d < 8; ++d) manager.RegisterDirName(d, kAtdDirNames[d]);
    // Part i + 10 sits in slot i + 1 (Init puts part 10 into slot 5 itself).
    for (int i = 0; i < kLayers; ++i)
      manager.RegisterPartIdName(10 + i, ("PART_" + std::to_string(i)).c_str());
    if (!manager.CreateSet(4, "chr/hero/", "hero.atd", "hero.cpd", nullptr)) std::abort();
    uint32_t seed = 2024;
    for (int c = 0; c < kCharacters; ++c) {
      auto chara = std::make_unique<CCharaSprAnim>();
      chara->Init(&manager, 4, 0);
      for (uint32_t slot = 1; slot <= kLayers; ++slot) chara->SetPart(slot, 9 + slot, 0);
      const int dir = c % 8;
      chara->SetMotion(kMotion, dir, true);
      fileSys->WaitAll(true);
      auto anim = std::make_unique<CSprAnim>();
      CSprAnimData* base = Cached(dir >= 3 && dir <= 5 ? "base_u.amd" : "base_d.amd");
      anim->SetAnim(base, bank, nullptr);
      base->Release();
      for (int i = 0; i < kLayers; ++i) {
        CSprAnimData* part = Cached("part" + std::to_string(i) + ".amd");
        anim->SetLayerResource(i, part, bank, nullptr, true);
        part->Release();
      }
      anim->SetLoop(-1);
      anim->SetTime(c % 40);
      seed = seed * 1103515245u + 12345u;
      positions.push_back({float(16 + (seed >> 8) % 768), float(48 + (seed >> 4) % 552), 1.0f});
      charas.push_back(std::move(chara));
      anims.push_back(std::move(anim));
    }
    fileSys->WaitAll(true);
    // The first frames queue the image reads; the worker hands them over.
    for (int i = 0; i < 3; ++i) {
      Frame();
      fileSys->WaitAll(true);
    }
  }

  // The directions whose records mirror the base animation draw mirrored, or none does.
  void Mirror(bool bRecords) {
    for (int c = 0; c < kCharacters; ++c) anims[c]->m_dwFlip = bRecords && c % 8 >= 5 ? 1 : 0;
  }

  void Frame() {
    for (int c = 0; c < kCharacters; ++c) {
      anims[c]->Update(1);
      anims[c]->CheckLoaded();
      charas[c]->SyncAnimTime(anims[c].get());
      charas[c]->Update(1.0f);
    }
    device->BeginScene();
    const float scale[2] = {1.0f, 1.0f};
    for (int c = 0; c < kCharacters; ++c)
      anims[c]->Draw(device, positions[c].data(), scale, 0xFFFFFFFF, 0, 0);
    device->EndScene();
  }

  std::filesystem::path folder;
  std::unique_ptr<qvk::CNFileSys> fileSys;
  qvk::CNPkdFileMap pkdMap;
  qvk::CNDxGraphics graphics;
  IDirect3DDevice9* device = nullptr;
  CImageBankMap banks;
  CImageBankHandle* bank = nullptr;
  CCharaResManager manager;
  std::vector<std::unique_ptr<CCharaSprAnim>> charas;
  std::vector<std::unique_ptr<CSprAnim>> anims;
  std::vector<std::array<float, 3>> positions;
};

// Argument 1: three directions of eight mirrored, as their records say; 0: none mirrored.
void BM_LayeredCharactersFrame(benchmark::State& state) {
  static Crowd crowd;
  crowd.Mirror(state.range(0) != 0);
  for (auto _ : state) crowd.Frame();
  state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_LayeredCharactersFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
