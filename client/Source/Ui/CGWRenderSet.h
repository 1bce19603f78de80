// The toolkit's drawing primitives over the engine's 2D calls: rectangles,
// frames and bevels as coloured quads, and the window pieces of the UI image list.
#pragma once

#include "CGWDrawContext.h"

#include <win32.h>

#include <cstdint>

class CGWUISystem;
class CGWUIObject;
class CGWImageSrcManager;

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
  // Border-wide bands (style 0x100, else none) shading from the metric colour pair, inside to outside.
  void Draw3DBorder(CGWDrawContext* ctx, const RECT* r, uint32_t style, bool active);
  // Inner-margin bands along the four edges.
  void DrawPlainBorder(CGWDrawContext* ctx, const RECT* r);
  // Left cap, stretched middle and right cap across the window's top.
  void DrawCaptionBar(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj, CGWImageSrcManager* src,
                      uint32_t style, bool active);
  void DrawCloseBox(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj, bool pressed);
  void DrawNormalizeBox(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj, uint32_t style,
                        bool minimised, bool pressed);
  void DrawMinimizeBox(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj, uint32_t style,
                       bool minimised, bool pressed);

 private:
  // One quad with its corners' colours in strip order: top-left, top-right, bottom-left, bottom-right.
  static void Quad(CGWDrawContext* ctx, const RECT& r, const uint32_t (&corners)[4]);
  // Four bands of the thickness, each shading from `from` at its top or left side to `to`.
  static void Bands(CGWDrawContext* ctx, const RECT& r, int w, int h, uint32_t from, uint32_t to);
  // An image of the UI image list over a part of the window.
  void DrawPartImage(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj, int part, uint32_t id);
  static void Lines(CGWDrawContext* ctx, const RECT& r, uint32_t topLeft, uint32_t bottomRight);

  CGWUISystem* m_pUI;
};
