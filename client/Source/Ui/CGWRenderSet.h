// The toolkit's drawing primitives over the engine's 2D calls: rectangles,
// frames and bevels as coloured quads, and the window pieces of the UI image list.
#pragma once

#include "CGWDrawContext.h"

#include <win32.h>

#include <cstdint>

class CGWUISystem;

class CGWRenderSet {
 public:
  explicit CGWRenderSet(CGWUISystem* ui) : m_pUI(ui) {}
  virtual ~CGWRenderSet() = default;

  void FillRect(CGWDrawContext* ctx, const RECT* r, uint32_t argb);
  void FillRectXYWH(CGWDrawContext* ctx, int x, int y, int w, int h, uint32_t argb);
  void FillRectNoTexture(CGWDrawContext* ctx, const RECT* r, uint32_t argb) { FillRect(ctx, r, argb); }
  // Four 1-pixel lines along the inside of r.
  void DrawFrameRect(CGWDrawContext* ctx, const RECT* r, uint32_t argb);
  // A black outline around a raised (white over grey) or pressed (mid grey) inner frame.
  void Draw3DBox(CGWDrawContext* ctx, const RECT* r, bool pressed);

 private:
  // One quad with its corners' colours in strip order: top-left, top-right, bottom-left, bottom-right.
  static void Quad(CGWDrawContext* ctx, const RECT& r, const uint32_t (&corners)[4]);
  static void Lines(CGWDrawContext* ctx, const RECT& r, uint32_t topLeft, uint32_t bottomRight);

  CGWUISystem* m_pUI;
};
