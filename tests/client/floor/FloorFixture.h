// A floor's world for the tests: the software device, a data folder with the
// sample town and the engine services a floor description points at, a game
// interface holding them and the game options, and a floor manager.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "DataFolder.h"
#include "GameOptions.h"
#include "GraphicsFixture.h"
#include "SampleTown.h"
#include "t_FloorDesc.h"

#include <DX9_NDxDraw.h>
#include <Gam_CNGameProperty.h>
#include <Gam_CNSharedFileMap.h>

namespace floortest {

class FloorFixture : public GraphicsFixture, protected zorvtest::DataFolder {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    ASSERT_TRUE(qvk::NDxDrawInit(64));
    shared.Create(fileSys.get());
    banks.Init(fileSys.get(), &graphics_);
    RegisterGameOptions(options);
    game.m_pFileSys = fileSys.get();
    game.m_pGraphics = &graphics_;
    game.m_pImageBankMap = &banks;
    game.m_pGameOption = &options;
    SetGameInterface(&game);
    zorvtest::WriteSampleTown(folder, "data");
  }
  void TearDown() override {
    manager.reset();
    SetGameInterface(nullptr);
    game.m_pFileSys = nullptr;  // the game interface deletes what it holds
    game.m_pGraphics = nullptr;
    game.m_pImageBankMap = nullptr;
    game.m_pGameOption = nullptr;
    shared.Destroy();
    qvk::NDxDrawTerm();
    GraphicsFixture::TearDown();
  }

  // The description of a floor on the sample town (or on the map of another stem).
  t_FloorDesc Desc(uint32_t dwFloorId, const std::string& stem = "map/town") {
    t_FloorDesc desc;
    desc.pFileSys = fileSys.get();
    desc.pGraphics = &graphics_;
    desc.pSharedFileMap = &shared;
    desc.pImageBankMap = &banks;
    desc.dwFloorId = dwFloorId;
    desc.strMapData = stem + ".mpd";
    desc.strImageInfo = stem + ".mpi";
    desc.strImageBank = stem + ".bnd";
    desc.strName = u"町";
    return desc;
  }

  qvk::CNSharedFileMap shared;
  CImageBankMap banks;
  qvk::CNGameProperty options;
  CGameInterfaceCl game;
  std::unique_ptr<CFloorManagerCl> manager = std::make_unique<CFloorManagerCl>();
};

}  // namespace floortest
