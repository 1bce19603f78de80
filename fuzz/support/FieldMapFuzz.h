// What the two field-map targets share: a field map loaded from a map data
// file and a map image info file as a floor loads it (a file system on the run
// folder, the shared-file map, an image bank), built, and then asked what the
// route search, the drawing and the actors ask of it. Each target fuzzes one
// file; the other is a fixed companion whose indexes reach into the first.
#pragma once

#include "FuzzFiles.h"

#include "CFieldLayerBuckets.h"
#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "CFieldView.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "CMapImageInfo.h"
#include "Gam_CNFileSys.h"
#include "Gam_CNSharedFileMap.h"
#include "Sys_CustomAssert.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace fuzzsupport {

inline void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}

// A MAPD of 4 x 4 cells of 64 x 32: a tile layer, a scrolling layer and an
// object layer whose cells name indexes 0 to 15, chunks 2 and 4.
inline std::string CompanionMapd() {
  std::string out("MAPD\x03\x00\x00\x00\x00\x00\x00\x00\x40\x00\x20\x00", 16);
  for (uint32_t v : {4u, 4u, 3u, 2u}) Put32(out, v);
  const uint32_t blockSize = 28 + 4 * 16;
  for (uint32_t i = 0; i < 5; ++i) Put32(out, 52 + i * blockSize);
  for (uint32_t id : {0u, 3u, 1u, 2u, 4u}) {
    for (uint32_t v : {id, 6u, 0u, 4u, 4u, 0x41200000u, 0xC1000000u}) Put32(out, v);  // speeds 10, -8
    for (uint32_t i = 0; i < 16; ++i) Put32(out, id == 2 ? i % 2 : id == 4 ? i << 3 : (i * 7) % 16);
  }
  return out;
}

// A MAPI with two tiles (the second blocking and animated) and one object of
// a base and an overlay part.
inline std::string CompanionMapi() {
  std::string out("MAPI\x05\x00\x00\x00\x00\x00\x00\x00\x08\x00\x00\x00", 16);
  for (uint32_t v : {2u, 36u, 1u, 100u, 144u})
    Put32(out, v);  // tiles at 36, animations at 100, object at 144
  for (uint32_t t = 0; t < 2; ++t) {
    for (uint32_t v : {t, 0u, 0u, t == 1 ? 0u : 0xFFFFFFFFu, t, 0xFFu, 0u, 0u}) Put32(out, v);
  }
  // The table at 100, its record at 108: 200 ms, tile 0 from 0, tile 1 from 100.
  for (uint32_t v : {1u, 108u, 2u, 200u, 0u, 0u, 0u, 0u, 1u, 0u, 100u}) Put32(out, v);
  // The object at 144: two parts of 60 bytes after its 32-byte head.
  for (uint32_t v : {0u, 2u, 0xFFFFFFFFu, 0xFFFFFFFFu, 2u, 2u, 32u, 92u}) Put32(out, v);
  for (uint32_t type : {0u, 1u}) {
    for (uint32_t v : {type, 0u, 1u, 2u, 0x00010000u}) Put32(out, v);  // 1 x 2, anchor (0, 1)
    for (int cell = 0; cell < 2; ++cell)
      for (uint32_t v : {uint32_t(cell), 0x00070003u, 0xFFu, 5u, 0u}) Put32(out, v);
  }
  return out;
}

// Loads the two files, builds the map and asks it everything.
inline void RunFieldMap(const uint8_t* mapd, size_t mapdSize, const uint8_t* mapi, size_t mapiSize) {
  qvk::NSetAssertOptions(11);
  static qvk::CNFileSys* fileSys = [] {
    auto* fs = new qvk::CNFileSys(0.6f, 0xC00000, 1024, 16, 180);
    fs->Create({}, RunFolder().string().c_str(), nullptr);
    return fs;
  }();
  static qvk::CNSharedFileMap shared;
  static CImageBankMap banks;
  static CGameInterfaceCl* game = [] {
    shared.Create(fileSys);
    banks.Init(nullptr, nullptr);
    // A bank (version 1) of one 1 x 1 A8R8G8B8 image.
    std::string bank("BNKD\x01\x00\x00\x00", 8);
    for (uint32_t v : {1u, 28u, 20u, 0x00010001u, 0u, 21u, 4u, 0u, 0u, 0xFF808080u}) Put32(bank, v);
    WriteInputFile("bank.bnd", reinterpret_cast<const uint8_t*>(bank.data()), bank.size());
    auto* g = new CGameInterfaceCl;
    g->m_pImageBankMap = &banks;
    SetGameInterface(g);
    return g;
  }();
  (void)game;
  WriteInputFile("map.mpd", mapd, mapdSize);
  WriteInputFile("map.mpi", mapi, mapiSize);
  CFieldMapCl map;
  map.Load(&shared, "map.mpd", "map.mpi", (RunFolder() / "bank.bnd").c_str(), 0);
  if (map.PollLoad() != 1 || !map.Build()) return;
  CFieldMapData& data = *map.GetMapData();
  const CMapImageInfo& info = *map.GetImageInfo();
  const int32_t lw = data.GetLatticeWidth(), lh = data.GetLatticeHeight();
  for (int32_t y = -1; y <= lh && y < 64; ++y) {
    for (int32_t x = -1; x <= lw && x < 64; ++x) {
      data.GetRegion(x, y);
      data.IsBlocked(x, y);
      data.FindOpenPointToward({x, y}, {lw - 1 - x, lh / 2});
    }
  }
  const qvk::CNVec2 far(static_cast<float>(data.GetPixelWidth()), static_cast<float>(data.GetPixelHeight()));
  data.IsLineClear({1.0f, 1.0f}, far);
  data.IsShadedAt({far.x * 0.5f, far.y * 0.5f});
  data.UpdateLayerScroll();
  const uint8_t runs[] = {1, 3, 0, 7};
  data.ApplyNodeRuns(runs, sizeof runs, 2);
  t_LayerCellSet objects;
  for (int32_t i = 0; i < data.GetLayerCount(); ++i)
    CFieldLayerBuckets::Collect(objects, data.GetLayer(i)->GetBuckets(), {0, 0, 1 << 20, 1 << 20});
  for (int32_t a = 0; a < info.GetAnimCount() && a < 16; ++a) info.GetAnimTile(a, 12345);
  CFieldView view;
  SetFieldView(view, map, {far.x * 0.5f, far.y * 0.5f}, 1.0f, {0, 0, 800, 600}, {400, 300}, 0, 0);
}

}  // namespace fuzzsupport
