#include "SampleFrameSkin.h"

#include "ArtCanvas.h"
#include "SampleGuideFiles.h"

#include <CGWImageSrcManager.h>
#include <CGWRenderSet.h>
#include <CGWScrollBarCtrl.h>
#include <CGWUISystem.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace zorvtest {

namespace {

constexpr uint32_t kRim = 0xFF3A2616;        // outer line of frames and edges
constexpr uint32_t kWoodLight = 0xFFA67C4E;  // the edges' inner highlight
constexpr uint32_t kGroundRim = 0xFF7A5A36;  // the frame background's border
constexpr uint32_t kPaper = 0xFFFFFCF2;      // the white frame
constexpr uint32_t kPaperRim = 0xFFB09A78;
constexpr uint32_t kBoxFace = 0xFFE6D8B8;    // caption boxes and scroll buttons
constexpr uint32_t kBoxInk = 0xFF2A1E14;

// Which sides of a piece are the outside of its frame.
struct Sides {
  bool left, top, right, bottom;
};

// The eight edge pieces and the centre in the UI image list's order:
// top-left, top, top-right, left, right, bottom-left, bottom, bottom-right, centre.
constexpr Sides kNine[] = {{true, true, false, false},  {false, true, false, false}, {false, true, true, false},
                           {true, false, false, false}, {false, false, true, false}, {true, false, false, true},
                           {false, false, false, true}, {false, false, true, true},  {false, false, false, false}};

// The distance of a pixel of a w x h piece from its nearest outer side, rounded
// at a corner with two outer sides; large when it has none.
float FromOutside(const Sides& s, int x, int y, int w, int h) {
  const float dx = s.left ? float(x) : s.right ? float(w - 1 - x) : 99.0f;
  const float dy = s.top ? float(y) : s.bottom ? float(h - 1 - y) : 99.0f;
  constexpr float kRound = 3.0f;
  if (dx < kRound && dy < kRound) return kRound - std::hypot(kRound - dx, kRound - dy);
  return std::min(dx, dy);
}

// A framed piece: `rim` wide in the rim colour outside, then one line of
// `line`, then the fill; the rounded outer corner clear.
void FramedPiece(ArtCanvas& c, const RECT& r, const Sides& s, int rim, uint32_t rimColour, uint32_t line,
                 uint32_t fill) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = FromOutside(s, x, y, w, h);
      const uint32_t colour = d < 0 ? 0 : d < float(rim) ? rimColour : d < float(rim + 1) ? line : fill;
      c.Set(r.left + x, r.top + y, colour);
    }
}

// A caption bar piece: light top rows, the middle colour, darker bottom rows; caps get a rim on their outer side.
void CaptionPiece(ArtCanvas& c, const RECT& r, uint32_t middle, bool leftCap, bool rightCap) {
  c.VerticalGradient(r.left, r.top, r.right, r.top + 5, ArtShade(middle, 1.8f), middle);
  c.FillRect(r.left, r.top + 5, r.right, r.bottom - 4, middle);
  c.VerticalGradient(r.left, r.bottom - 4, r.right, r.bottom, middle, ArtShade(middle, 0.5f));
  if (leftCap) c.FillRect(r.left, r.top, r.left + 2, r.bottom, kRim);
  if (rightCap) c.FillRect(r.right - 2, r.top, r.right, r.bottom, kRim);
}

// A small bevelled button with a glyph drawn by `glyph` on it; pressed darker, greyed paler.
void ButtonPiece(ArtCanvas& c, const RECT& r, int look, const std::function<void(uint32_t)>& glyph) {
  const uint32_t face = look == 1 ? ArtShade(kBoxFace, 0.8f) : kBoxFace;
  c.FillRect(r.left, r.top, r.right, r.bottom, face);
  c.Bevel(r.left, r.top, r.right, r.bottom, 1, look == 1 ? kGroundRim : 0xFFFFFFFF, look == 1 ? 0xFFFFFFFF : kGroundRim);
  if (glyph) glyph(look == 2 ? 0xFFA09080 : kBoxInk);
}

// The caption boxes 20 to 36: close (24, 25 pressed), minimise (27, 28 pressed, 29 without the box),
// normalise (30, 31, 32 and for a maximised window 33 to 35); the others plain.
void CaptionBox(ArtCanvas& c, uint32_t id, const RECT& r) {
  const float l = float(r.left), t = float(r.top);
  const auto cross = [&](uint32_t ink) {
    c.Line(l + 4, t + 4, l + 11, t + 11, 2.0f, ink);
    c.Line(l + 11, t + 4, l + 4, t + 11, 2.0f, ink);
  };
  const auto bar = [&](uint32_t ink) { c.FillRect(r.left + 4, r.top + 10, r.left + 12, r.top + 12, ink); };
  const auto square = [&](uint32_t ink) {
    c.FillRect(r.left + 4, r.top + 4, r.left + 12, r.top + 6, ink);
    c.Bevel(r.left + 4, r.top + 4, r.left + 12, r.top + 12, 1, ink, ink);
  };
  switch (id) {
    case 24: case 25: ButtonPiece(c, r, id == 25 ? 1 : 0, cross); break;
    case 27: case 28: case 29: ButtonPiece(c, r, int(id - 27), bar); break;
    case 30: case 31: case 32: ButtonPiece(c, r, int(id - 30), square); break;
    case 33: case 34: case 35: ButtonPiece(c, r, int(id - 33), square); break;
    default: ButtonPiece(c, r, 0, nullptr); break;
  }
}

// The scroll bar's pieces: arrows (37-40 vertical, 48-51 horizontal, odd ones
// of each pair the pressed look), the track (41-43, 52-54) and the thumb (44-46, 55).
void ScrollPiece(ArtCanvas& c, uint32_t id, const RECT& r) {
  const float cx = float(r.left + r.right) / 2, cy = float(r.top + r.bottom) / 2;
  const auto arrow = [&](float dx, float dy) {
    return [&c, cx, cy, dx, dy](uint32_t ink) {
      c.FillPolygon({{cx + 4 * dx, cy + 4 * dy}, {cx - 4 * dx - 4 * dy, cy - 4 * dy - 4 * dx},
                     {cx - 4 * dx + 4 * dy, cy - 4 * dy + 4 * dx}},
                    ink);
    };
  };
  if (id >= 37 && id <= 40) ButtonPiece(c, r, (id - 37) / 2, arrow(0, id % 2 ? -1.0f : 1.0f));
  else if (id >= 48 && id <= 51) ButtonPiece(c, r, (id - 48) / 2, arrow(id % 2 ? 1.0f : -1.0f, 0));
  else if ((id >= 41 && id <= 43) || (id >= 52 && id <= 54)) c.FillRect(r.left, r.top, r.right, r.bottom, 0xFFD8CCB0);
  else ButtonPiece(c, r, 0, nullptr);
}

// One piece of the UI image list by its role.
void PaintListPiece(ArtCanvas& c, uint32_t id, const RECT& r) {
  if (id >= 2 && id <= 5) return CaptionPiece(c, r, kCaptionInactive, id == 2, id >= 4);
  if (id >= 88 && id <= 90) return CaptionPiece(c, r, kCaptionActive, id == 88, id == 90);
  if (id >= 7 && id <= 14) return FramedPiece(c, r, kNine[id - 7], 2, kRim, kWoodLight, kFrameEdgeWood);
  if (id >= 17 && id <= 19) {
    const Sides row[] = {{true, false, false, false}, {false, false, false, false}, {false, false, true, false}};
    return FramedPiece(c, r, row[id - 17], 2, kRim, kWoodLight, kFrameEdgeWood);
  }
  if (id >= 20 && id <= 36) return CaptionBox(c, id, r);
  if (id >= 65 && id <= 73) return FramedPiece(c, r, kNine[id - 65], 1, kPaperRim, kPaper, kPaper);
  if (id >= 78 && id <= 86) return FramedPiece(c, r, kNine[id - 78], 2, kGroundRim, 0xFFFFF8EA, kFrameGround);
  if (id >= 91 && id <= 93) {
    const Sides plate[] = {{true, true, false, true}, {false, true, false, true}, {false, true, true, true}};
    return FramedPiece(c, r, plate[id - 91], 1, kGroundRim, kFrameGround, 0xFFE8D4AC);
  }
  ButtonPiece(c, r, 0, nullptr);  // 15, 16, 76, 77, 96, 97
}

// The tab control's faces (24 high, cut as an 8-pixel left end, a middle and
// an 8-pixel right end): the current tab a deep blue that the light caption
// reads on, the others parchment; rounded on top, open at the bottom. No
// pixel is dark in every channel, so only the captions' edges read as ink.
void PaintTabFaces(ArtCanvas& c) {
  const Sides tab{true, true, true, false};
  FramedPiece(c, {80, 40, 152, 64}, tab, 1, 0xFF6A84B8, 0xFF7E9AD0, kTabCurrent);
  c.VerticalGradient(82, 42, 150, 48, 0xFF5878B8, kTabCurrent);
  FramedPiece(c, {160, 40, 232, 64}, tab, 1, 0xFF9A7A50, 0xFFFFF8EA, kTabOther);
}

// The popup menu's frame, a 60 x 16 rounded plate its nine pieces are cut
// from with overlaps (corners 8 x 8, the middle from its centre), and the
// menu's check mark and submenu arrow.
void PaintMenuPieces(ArtCanvas& c) {
  FramedPiece(c, {346, 264, 406, 280}, {true, true, true, true}, 1, kGroundRim, 0xFFFFFFFF, 0xFFFFF8EA);
  c.Line(21, 376, 23, 378, 1.5f, kBoxInk);
  c.Line(23, 378, 27, 373, 1.5f, kBoxInk);
  c.FillPolygon({{47, 373}, {52, 376}, {47, 379}}, kBoxInk);
}

bool IsFrameSkinFile(std::string file) {
  std::transform(file.begin(), file.end(), file.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  std::replace(file.begin(), file.end(), '\\', '/');
  return file == "ui/image/ui_003.tga";
}

// Every piece first spread one pixel wider, so that a stretched piece takes
// no colour from its neighbour in the file, then the pieces themselves.
std::string PaintAtlas() {
  CGWUISystem list(800, 600);
  list.GetRenderSet()->RegisterUIImages();
  CGWImageSrcManager bar;
  CGWScrollBarCtrl::RegisterImages(&bar);
  struct Piece {
    uint32_t id;
    RECT rc;
    bool scroll;
  };
  std::vector<Piece> pieces;
  for (uint32_t id = 0; id < 256; ++id) {
    if (const CGWImageInfo* info = list.GetImageSrc()->GetImageInfo(id); info != nullptr && IsFrameSkinFile(info->m_szFile))
      pieces.push_back({id, info->m_rcSrc, false});
    if (const CGWImageInfo* info = bar.GetImageInfo(id); info != nullptr) pieces.push_back({id, info->m_rcSrc, true});
  }
  ArtCanvas atlas(512, 512);
  for (bool spread : {true, false})
    for (const Piece& p : pieces) {
      ArtCanvas one(p.rc.right - p.rc.left, p.rc.bottom - p.rc.top);
      const RECT local{0, 0, one.Width(), one.Height()};
      if (p.scroll) ScrollPiece(one, p.id, local);
      else PaintListPiece(one, p.id, local);
      if (!spread) {
        atlas.Paste(one, p.rc.left, p.rc.top);
        continue;
      }
      for (int y = -1; y <= one.Height(); ++y)
        for (int x = -1; x <= one.Width(); ++x)
          atlas.Set(p.rc.left + x, p.rc.top + y,
                    one.At(std::clamp(x, 0, one.Width() - 1), std::clamp(y, 0, one.Height() - 1)));
    }
  PaintGuideButtons(atlas);
  PaintTabFaces(atlas);
  PaintMenuPieces(atlas);
  return atlas.Tga();
}

// The grain laid over the whole frame background: a few faint dark specks.
std::string PaintGrain() {
  ArtCanvas grain(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if (((x * 7 + y * 13) ^ (x * y)) % 11 == 0) grain.Set(x, y, 0x18503820);
  return grain.Tga();
}

}  // namespace

void WriteFrameSkin(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/UI/image/ui_003.tga", PaintAtlas());
  folder.Write(root + "/UI/image/ui_000.tga", PaintGrain());
}

}  // namespace zorvtest
