/*
 * Keeps a counted image with its texture and pending load. The last Release removes it from the
 * owning map before deleting it, so the map can't return a dead pointer.
 */
#include "ZivA_CNImage.h"

#include "Gam_CNFileHandle.h"
#include "Gam_CNFileSys.h"
#include "Sys_CustomAssert.h"
#include "ZivA_CNImageMap.h"

namespace qvk {

CNImage::~CNImage() {
  NASSERT(m_nRefCount == 0);
  // The request carries this image as its user value, so it is given back while the image still
  // exists.
  if (m_pLoadHandle != nullptr && m_pLoadHandle->GetFileSys() != nullptr) {
    m_pLoadHandle->GetFileSys()->ReleaseRequest(m_pLoadHandle);
  }
  ReleaseLoadHandle();
  ReleaseTexture();
}

void CNImage::ReleaseTexture() {
  if (m_pTexture == nullptr) return;
  static_cast<CNDxDeviceObj*>(m_pTexture)->Release();
  m_pTexture = nullptr;
}

void CNImage::ReleaseLoadHandle() {
  if (m_pLoadHandle == nullptr) return;
  m_pLoadHandle->Release();
  m_pLoadHandle = nullptr;
}

void CNImage::UpdateLoad() {
  if (m_pLoadHandle != nullptr && m_pLoadHandle->GetErrorStatus() != 0) {
    m_dwState = IMAGE_STATE_LOAD_FAILED;
    ReleaseLoadHandle();
  }
}

int32_t CNImage::Release() {
  if (--m_nRefCount > 0) return m_nRefCount;
  m_nRefCount = 0;
  if (m_pOwner != nullptr) m_pOwner->Erase(this);
  delete this;
  return 0;
}

}  // namespace qvk
