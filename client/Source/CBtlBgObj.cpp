/*
 * Holds one use of the image bank from construction to destruction and keeps the loaded flag; a
 * null bank is accepted but never counts as ready.
 */
#include "CBtlBgObj.h"

#include "CImageBankHandle.h"

CBtlBgObj::CBtlBgObj(CImageBankHandle* pBank, int32_t iImage, int32_t iWidth, int32_t iHeight)
    : m_iSrcRight(iWidth), m_iSrcBottom(iHeight), m_pBank(pBank), m_iImage(iImage) {
  if (m_pBank) m_pBank->AddRef();
}

CBtlBgObj::~CBtlBgObj() {
  if (m_pBank) m_pBank->Release();
}

bool CBtlBgObj::Load() {
  Release();
  return true;
}

void CBtlBgObj::Release() {
  m_bLoaded = false;
}

bool CBtlBgObj::IsBankReady() const {
  return m_pBank != nullptr && m_pBank->IsReady();
}
