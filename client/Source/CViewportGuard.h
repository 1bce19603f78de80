// Keeps the device's viewport for one scope: saved on construction when
// asked, set again on destruction only when it was saved.
#pragma once

#include <DX9_CNDxViewportStateBlock.h>

class CViewportGuard {
 public:
  CViewportGuard(IDirect3DDevice9* pDevice, bool bSave) : m_pDevice(bSave ? pDevice : nullptr) {
    if (m_pDevice != nullptr && FAILED(m_Block.Save(m_pDevice))) m_pDevice = nullptr;
  }
  ~CViewportGuard() {
    if (m_pDevice != nullptr) m_Block.Restore(m_pDevice);
  }
  CViewportGuard(const CViewportGuard&) = delete;
  CViewportGuard& operator=(const CViewportGuard&) = delete;

 private:
  IDirect3DDevice9* m_pDevice;
  qvk::CNDxViewportStateBlock m_Block;
};
