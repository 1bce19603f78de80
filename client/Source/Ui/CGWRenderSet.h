// The toolkit's drawing primitives over the engine's 2D calls: rectangles,
// frames and bevels as coloured quads, and the window pieces of the UI image list.
#pragma once

#include "CGWDrawContext.h"

#include <win32.h>

#include <cstdint>
#include <string>

class CGWUISystem;
class CGWUIObject;
class CGWImageSrcManager;

class CGWRenderSet {
 public:
  explicit CGWRenderSet(CGWUISystem* ui) : m_pUI(ui) {}
  virtual ~CGWRenderSet() = default;

  static void FillRect(CGWDrawContext* ctx, const RECT* r, uint32_t argb);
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
  // Bands of the thickness: top and left from c2 outside to c1 inside, bottom and right from c3 inside to c4 outside.
  static void DrawGradientFrame(CGWDrawContext* ctx, const RECT* r, int thickness, uint32_t c1, uint32_t c2,
                                uint32_t c3, uint32_t c4);
  // The whole text with the font manager's font at (x, y), unclipped.
  void DrawText(CGWDrawContext* ctx, int x, int y, uint32_t fontID, const char16_t* text, uint32_t argb);
  // The eight edge pieces over the window's edge parts; the top row sits under a caption.
  void DrawWindowEdges(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj, CGWImageSrcManager* src,
                       bool active, bool minimised, bool verticalCaption, uint32_t style);
  // Narrows r, then the nine frame pieces around and over it and the fill over them all.
  void DrawFrameBackground(CGWDrawContext* ctx, RECT* r, bool draw, bool caption);
  // Track, thumb (narrowed to its inset when horizontal) and the two arrows, from src or the UI image list.
  void DrawScrollBar(CGWDrawContext* ctx, const RECT* bar, const RECT* firstArrow, const RECT* lastArrow,
                     RECT* thumb, const RECT* visible, uint32_t style, uint32_t active, bool lastPressed,
                     bool firstPressed, CGWImageSrcManager* src);
  // State 0 normal, 1 pressed, 2 hot, 3 disabled: a face image, three pieces, or a plain bevelled face.
  void DrawButtonFace(CGWDrawContext* ctx, const RECT* r, const RECT* clip, CGWImageSrcManager* src,
                      uint32_t cNormal, uint32_t cPressed, uint32_t cOther, int state);
  // The face and the text from character `skip` on, clipped; nothing without src.
  void DrawButton(CGWDrawContext* ctx, const std::u16string& text, const RECT* face, const RECT* clip,
                  const POINT* textPos, int skip, CGWImageSrcManager* src, uint32_t textColor, uint32_t cNormal,
                  uint32_t cPressed, uint32_t cOther, int state, uint32_t fontID);
  // Fills the UI system's image list.
  void RegisterUIImages();

 private:
  // One quad with its corners' colours in strip order: top-left, top-right, bottom-left, bottom-right.
  static void Quad(CGWDrawContext* ctx, const RECT& r, const uint32_t (&corners)[4]);
  // Four bands of the thickness, each shading from `from` at its top or left side to `to`.
  static void Bands(CGWDrawContext* ctx, const RECT& r, int w, int h, uint32_t from, uint32_t to);
  // An image of the UI image list over a part of the window.
  void DrawPartImage(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj, int part, uint32_t id);
  static void Lines(CGWDrawContext* ctx, const RECT& r, uint32_t topLeft, uint32_t bottomRight);
  static void Text(CGWDrawContext* ctx, int x, int y, const RECT* clip, uint32_t fontID, const char16_t* text,
                   uint32_t argb);
  void PlainFace(CGWDrawContext* ctx, const RECT* r, uint32_t cNormal, uint32_t cPressed, uint32_t cOther,
                 int state);
  // Left cap and right cap at their own widths, the middle stretched between; false when a piece is missing.
  static bool ThreePieces(CGWDrawContext* ctx, CGWImageSrcManager* src, uint32_t first, const RECT& r);

  CGWUISystem* m_pUI;
};
