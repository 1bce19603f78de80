// The client's device made again as another type, as after a display change,
// and what the device is asked to do, the same whether it draws or not.
#pragma once

#include "CGameInterfaceCl.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNFileSys.h>
#include <layer/d3d9_control.h>

#include <functional>

// The device made again as one of type (textures and fonts re-created by
// the client).
inline bool RecreateDevice(D3DDEVTYPE type) {
  qvk::CNDxGraphics& graphics = *g_pGameInterface->m_pGraphics;
  qvk::t_NDxEnumDeviceInfo* device = graphics.Settings().DeviceInfo();
  if (device == nullptr) return false;
  graphics.Cleanup3DEnvironment();
  device->DevType = type;
  return SUCCEEDED(graphics.Create3DEnvironment(0));
}

// Frames after a re-creation, each waiting for the textures it asked for
// again, so that the timed frames find them loaded.
inline void ReloadFrames(const std::function<void()>& frame, int count = 10) {
  for (int i = 0; i < count; ++i) {
    frame();
    g_pGameInterface->m_pFileSys->WaitAll(true);
    g_pGameInterface->m_pFileSys->Update();
  }
}

// State, texture and vertex format settings on every device so far: a
// frame's calls to the device, counted on a null device as on a drawing one.
inline int DeviceStateSets() {
  return layer::d3d9control::CountedStateCalls().sets;
}
