/*
 * Ties a Direct3D texture to one counted palette reference and to the format and size of its level
 * 0. The D3D texture must be gone before the destructor runs, so Destroy releases it first and the
 * destructor then gives back just the palette.
 */
#include "DX9_CNDxTexture.h"

#include "Bas_GNStr.h"
#include "DX9_CNDxGraphics.h"
#include "DX9_CNDxPalette.h"
#include "Sys_CustomAssert.h"

namespace qvk {

CNDxTexture::~CNDxTexture() {
  NASSERT(m_pD3DTex == 0);
  if (m_pPalette != nullptr) m_pPalette->Release();
}

void CNDxTexture::Destroy() {
  ReleaseD3DTexture();
  delete this;
}

void CNDxTexture::ReleaseD3DTexture() {
  if (m_pD3DTex == nullptr) return;
  const ULONG left = m_pD3DTex->Release();
  m_pD3DTex = nullptr;
  if (left != 0 && GetGraphics() != nullptr) {
    GetGraphics()->DisplayError(0, 3,
                                FormatStdString("ReleaseD3DTexture left refcount = %d", int(left)).c_str());
  }
}

CNDxPalette* CNDxTexture::TakePalette() {
  CNDxPalette* pPalette = m_pPalette;
  m_pPalette = nullptr;
  return pPalette;
}

// Adds a reference for the new palette, while the old one's reference passes to the caller, as in
// TakePalette.
CNDxPalette* CNDxTexture::ExchangePalette(CNDxPalette* pPalette) {
  if (pPalette != nullptr) pPalette->AddRef();
  CNDxPalette* pOld = m_pPalette;
  m_pPalette = pPalette;
  return pOld;
}

void CNDxTexture::RecordLevel0() {
  D3DSURFACE_DESC desc{};
  if (m_pD3DTex == nullptr || FAILED(m_pD3DTex->GetLevelDesc(0, &desc))) return;
  m_Format = desc.Format;
  m_nWidth = desc.Width;
  m_nHeight = desc.Height;
}

}  // namespace qvk
