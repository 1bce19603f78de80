// An image of the guide balloon: a part of an image-map image at the
// control's top-left corner, scale 1.
#pragma once

#include "CGWBase.h"
#include "CGWTexture.h"

#include <memory>
#include <string>

class CGWVMBFImage : public CGWBase {
 public:
  CGWVMBFImage() = default;
  ~CGWVMBFImage() override;

  // Fails (0x80000000) while there is no image or its texture is not there yet.
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  void SetImage(const std::string& name, const RECT& src);
  void ClearImage() { m_pImage.reset(); }

 private:
  std::unique_ptr<CGWTexture> m_pImage;
  RECT m_Src{0, 0, 0, 0};
};
