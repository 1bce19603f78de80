// The benches' floor: a 48 x 40 map of 64 x 32 cells whose 800x600 view is
// all tiles (a ground layer of eight tiles from one image, a second tile
// layer of half-transparent patches on a third of its cells, and an object
// layer of two-part trees every few cells), written with the test-support
// writers into a scratch folder and built as the game builds a floor, with
// the software device of the headless host and the field batch of its view.
#pragma once

#include "BenchWindow.h"
#include "CFieldView.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "FieldMapWriter.h"
#include "ScratchFolder.h"
#include "t_FloorDesc.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNSharedFileMap.h>
#include <Sys_CustomAssert.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class CActorManagerCl;

namespace benchfloor {

using namespace zorvtest;

constexpr int32_t kWidth = 48, kHeight = 40;
constexpr int32_t kGroundImages = 8;

MapdFile Mapd() {
  MapdFile file;
  file.gridWidth = kWidth;
  file.gridHeight = kHeight;
  MapdBlock ground = MapdGridBlock(0, kWidth, kHeight, 0);
  MapdBlock patches = MapdGridBlock(0, kWidth, kHeight, -1);
  MapdBlock objects = MapdGridBlock(1, kWidth, kHeight, -1);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const int32_t i = y * kWidth + x;
      ground.cells[i] = (x * 7 + y * 3) % kGroundImages;
      if ((x + y) % 3 == 0) patches.cells[i] = kGroundImages;
      if (x % 5 == 2 && y % 4 == 3) objects.cells[i] = 0;
    }
  }
  file.layers = {ground, patches, objects};
  return file;
}

// Ground tiles 0-7 side by side in image 0, the patch in image 1, the tree in image 2.
MapiFile Mapi() {
  MapiFile file;
  file.bandWidth = 16;
  for (int32_t t = 0; t < kGroundImages; ++t) file.tiles.push_back({0, static_cast<uint16_t>(64 * t), 0});
  file.tiles.push_back({1, 0, 0, 0, -1, 0, 0x80});
  file.tiles.push_back({2});
  const MapiPart trunk{0, 1, 1, 0, 0, {{kGroundImages + 1}}};
  const MapiPart crown{1, 3, 2, 1, 2, std::vector<MapiPartCell>(6, {kGroundImages + 1, 0, 0, 0xC0})};
  file.objects = {{-1, -2, 2, 1, {trunk, crown}}};
  return file;
}

std::vector<BnkdImage> Images() {
  return {BnkdSolid("ground", 64 * kGroundImages, 32, 0xFF3C8C32), BnkdSolid("patch", 64, 32, 0xFF8C8C82),
          BnkdSolid("tree", 64, 32, 0xFF1E6414)};
}

struct Field {
  // The floor's actors belong to the actor manager given, if any.
  explicit Field(CActorManagerCl* pActors = nullptr, const char* pszWindowClass = "BenchFieldBatch") {
    qvk::NSetAssertOptions(11);
    WriteFieldMapFiles(folder, "data/map/bench", Mapd(), Mapi(), Images());
    fileSys = std::make_unique<qvk::CNFileSys>(0.6f, 0xC00000, 1024, 16, 180);
    if (fileSys->Create({}, "data", nullptr) != 0) std::abort();
    shared.Create(fileSys.get());
    HWND window = MakeBenchWindow(pszWindowClass);
    if (graphics.Create(nullptr, window, 800, 600, 32, 0, 1, 256) != S_OK || !qvk::NDxDrawInit(64))
      std::abort();
    device = graphics.m_pd3dDevice;
    qvk::NDxSetRenderState(device, D3DRS_LIGHTING, FALSE);
    qvk::NDxSetRenderState(device, D3DRS_CULLMODE, D3DCULL_NONE);
    qvk::NDxSetRenderState(device, D3DRS_ALPHATESTENABLE, TRUE);
    qvk::NDxSetRenderState(device, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    banks.Init(fileSys.get(), &graphics);
    game.m_pFileSys = fileSys.get();
    game.m_pGraphics = &graphics;
    game.m_pImageBankMap = &banks;
    SetGameInterface(&game);
    t_FloorDesc desc;
    desc.pFileSys = fileSys.get();
    desc.pGraphics = &graphics;
    desc.pSharedFileMap = &shared;
    desc.pImageBankMap = &banks;
    desc.pActorManager = pActors;
    desc.dwFloorId = 1;
    desc.strMapData = "map/bench.mpd";
    desc.strImageInfo = "map/bench.mpi";
    desc.strImageBank = "map/bench.bnd";
    floor = manager.CreateFloor(desc);
    if (!floor) std::abort();
    view = &floor->m_DrawCtx.m_FieldView;
    SetFieldView(*view, *floor->m_FieldMap, {1500.0f, 640.0f}, 1.0f, {0, 0, 800, 600}, {400, 300}, 0xFFFFFFFF,
                 0);
    floor->m_DrawCtx.m_DrawBatch.BuildFromMap(*view, *floor->m_FieldMap, true);
    fileSys->WaitAll(true);
  }
  ~Field() {
    manager.DeleteAllFloors();
    manager.ClearMapCache();
    SetGameInterface(nullptr);
    game.m_pFileSys = nullptr;  // the game interface deletes what it holds
    game.m_pGraphics = nullptr;
    game.m_pImageBankMap = nullptr;
    qvk::NDxDrawTerm();
    graphics.Shutdown();
    shared.Destroy();
    fileSys->Destroy();
  }

  // One frame's packets in the floor's draw lists.
  void Build() {
    ClearZSortDrawLists(floor->m_DrawCtx.m_ListsA);
    floor->m_DrawCtx.m_DrawBatch.ResetFrame();
    floor->m_DrawCtx.m_DrawBatch.Draw(floor->m_DrawCtx.m_ListsA, *view, *floor->m_FieldMap, 0, 0);
  }
  void DrawLists() {
    device->BeginScene();
    for (auto& list : floor->m_DrawCtx.m_ListsA) {
      list->Sort();
      list->Draw(reinterpret_cast<uintptr_t>(device));
    }
    device->EndScene();
  }

  ScratchFolder folder;
  std::unique_ptr<qvk::CNFileSys> fileSys;
  qvk::CNSharedFileMap shared;
  qvk::CNDxGraphics graphics;
  IDirect3DDevice9* device = nullptr;
  CImageBankMap banks;
  CGameInterfaceCl game;
  CFloorManagerCl manager;
  CFloorCl* floor = nullptr;
  CFieldView* view = nullptr;
};

}  // namespace benchfloor
