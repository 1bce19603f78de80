// The client's graphics object: a depth buffer, dialog-box mode allowed, the
// window procedure's own cursor, every creation fall-back, a windowed present
// that waits for the retrace, and a pure device only when the options allow.
#pragma once

#include <Gam_CNGameGraphics.h>

class CGameGraphicsCl : public qvk::CNGameGraphics {
 public:
  ~CGameGraphicsCl() override = default;
  HRESULT ChooseStartMode(bool bStartFullscreen) override;
  HRESULT OnSceneSetup() override;
  HRESULT CreateDeviceResources() override;
  HRESULT ResetDeviceResources() override;

  // Game option ids read here.
  static constexpr int32_t kOptionUsePureDevice = 15;
  static constexpr int32_t kOptionFrameBufferDepth = 14;
};
