/*
 * Loads a texture by name and draws the m_Src part of it unscaled from the corner of the client
 * area.
 */
#include "CGWVMBFImage.h"

#include <DX9_CNDxGraphics.h>

CGWVMBFImage::~CGWVMBFImage() {
  if (IsCreated()) DestroyWindow();
}

void CGWVMBFImage::SetImage(const std::string& name, const RECT& src) {
  m_pImage = std::make_unique<CGWTexture>();
  m_pImage->Load(name.c_str(), 0, true);
  m_Src = src;
}

int CGWVMBFImage::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if (m_pImage == nullptr || m_pImage->m_pImage == nullptr || m_pImage->IsPending() ||
      m_pImage->m_pImage->m_pTexture == nullptr)
    return GW_RESULT_FAIL;
  if (!ClientShown(ctx)) return GW_RESULT_HANDLED;
  const RECT& c = ClientRectScreen();
  // The size comes from m_Src, not from the control, so a smaller control does not shrink the
  // image.
  const RECT dst{c.left, c.top, c.left + m_Src.right - m_Src.left, c.top + m_Src.bottom - m_Src.top};
  m_pImage->Draw(ctx, &dst, &VisibleClientRect(), &m_Src);
  return GW_RESULT_HANDLED;
}
