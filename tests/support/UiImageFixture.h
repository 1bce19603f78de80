// A graphics device with the engine's image map over a folder holding the
// test UI texture set, reached through the engine's interface as the UI does.
#pragma once

#include "FileSysInterface.h"
#include "GraphicsFixture.h"
#include "ScratchFolder.h"
#include "UiTextureSet.h"

#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <ZivA_CNImageMap.h>

#include <memory>

class UiImageFixture : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    ASSERT_TRUE(qvk::NDxDrawInit(64));
    zorvtest::WriteUiTextureSet(m_Folder, "data");
    m_Interface = std::make_unique<FileSysInterface>((m_Folder.Path() / "data").string().c_str());
    m_Map.Init(&graphics_, m_Interface->m_pFileSys);
    m_Interface->m_pGraphics = &graphics_;
    m_Interface->m_pImageMap = &m_Map;
    qvk::NDxSetRenderState(device_, D3DRS_LIGHTING, FALSE);
  }
  // Derived fixtures release their images before this runs.
  void TearDown() override {
    m_Map.Term();
    m_Interface->m_pGraphics = nullptr;
    m_Interface->m_pImageMap = nullptr;
    m_Interface.reset();
    qvk::NDxDrawTerm();
    GraphicsFixture::TearDown();
  }
  // Finishes every queued load and runs the callbacks.
  void FinishLoads() {
    m_Interface->m_pFileSys->WaitAll(true);
    m_Interface->m_pFileSys->Update();
  }

  ScratchFolder m_Folder;
  std::unique_ptr<FileSysInterface> m_Interface;
  qvk::CNImageMap m_Map;
};
