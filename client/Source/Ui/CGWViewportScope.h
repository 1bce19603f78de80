// Sets the device viewport to a rectangle for one drawing step and puts the
// previous viewport back when the step ends.
#pragma once

#include "CGWDrawContext.h"

#include <win32.h>

#include <DX9_CNDxGraphics.h>
#include <DX9_CNDxViewportStateBlock.h>
#include <DX9_NDxStateCache.h>

class CGWViewportScope {
 public:
  CGWViewportScope(CGWDrawContext* ctx, const RECT& rc) : m_pDevice(ctx->m_pd3dDevice) {
    m_Saved.Save(m_pDevice);
    qvk::NDxSetViewportRect(m_pDevice, &rc, 0.0f, 1.0f, nullptr);
  }
  ~CGWViewportScope() { m_Saved.Restore(m_pDevice); }
  CGWViewportScope(const CGWViewportScope&) = delete;
  CGWViewportScope& operator=(const CGWViewportScope&) = delete;

 private:
  IDirect3DDevice9* m_pDevice;
  qvk::CNDxViewportStateBlock m_Saved;
};
