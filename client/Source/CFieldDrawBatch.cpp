/*
 * Turns the visible cells of a map into textured quads and hands them on as draw packets sorted by
 * pass. Draw walks the layers in order: ForEachTileCell or ForEachPartCell picks the cells,
 * ResolveTile finds the image, Group keeps or opens a packet and AddQuad adds triangles to it.
 * Flush stores the packet and puts its address into a draw list, so the lists must be done with
 * those addresses before ResetFrame clears the packets. BuildFromMap walks the same cells but only
 * requests their textures.
 */
#include "CFieldDrawBatch.h"

#include "CFieldLayer.h"
#include "CFieldLayerBuckets.h"
#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "CFieldView.h"
#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_CNDxStdTexture.h>

#include <cmath>
#include <set>

namespace {

constexpr uint8_t kOpaque = 0xFF;
constexpr uint8_t kRefOpaque = 0x80;
constexpr uint8_t kRefBlended = 8;
constexpr uint32_t kClamp = D3DTADDRESS_CLAMP;
constexpr uint32_t kWrap = D3DTADDRESS_WRAP;

// The field order has to follow kFvf, because the device reads the raw bytes: eight fields of 4
// bytes make the 32 of kStride.
struct t_Vertex {
  float x, y, z, rhw;
  uint32_t dwDiffuse, dwSpecular;
  float u, v;
};
static_assert(sizeof(t_Vertex) == CFieldDrawBatch::kStride);

// Rectangles meet when they overlap or only touch.
bool Meets(const RECT& a, const RECT& b) {
  // An empty rectangle meets nothing, not even a rectangle it lies inside.
  return a.left < a.right && a.top < a.bottom && b.left < b.right && b.top < b.bottom && a.left <= b.right &&
         a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

// The device blends with operations other than addition.
bool HasBlendOps() {
  const qvk::CNDxGraphics* graphics = g_pGameInterface ? g_pGameInterface->m_pGraphics : nullptr;
  return graphics && (graphics->m_d3dCaps.PrimitiveMiscCaps & D3DPMISCCAPS_BLENDOP);
}

// Asks the bank for the texture of every image an animation shows.
void TouchAnim(const CMapImageInfo& info, CImageBankHandle& bank, int32_t nAnim, bool bCreate) {
  t_MapTile frame;
  for (int32_t f = 0; f < info.GetAnimFrameCount(nAnim); ++f)
    if (info.GetTile(info.GetAnimFrameTile(nAnim, f), &frame) && frame.nImage != -1)
      bank.GetTexture(frame.nImage, 0, bCreate);
}

// The record drawn for a tile index; an animated one (where layers animate)
// touches its animation's images and gives its frame at the time. False
// when nothing is drawn.
bool ResolveTile(const CMapImageInfo& info, CImageBankHandle& bank, int32_t nTile, bool bAnimate,
                 uint32_t dwTime, t_MapTile* pOut) {
  if (!info.GetTile(nTile, pOut) || pOut->nImage == -1) return false;
  if (!bAnimate || pOut->nAnim == -1) return true;
  TouchAnim(info, bank, pOut->nAnim, false);
  // The frame's record replaces the tile's own, so blend mode, alpha and texture position also
  // come from the frame.
  return info.GetTile(info.GetAnimTile(pOut->nAnim, dwTime), pOut) && pOut->nImage != -1;
}

bool IsOpaque(uint8_t byAlpha, const qvk::CNDxTexture& texture) {
  // Full alpha is not enough: a texture in one of these two formats carries alpha per pixel and
  // has to be blended.
  return byAlpha == kOpaque && texture.GetFormat() != D3DFMT_A4R4G4B4 &&
         texture.GetFormat() != D3DFMT_A8R8G8B8;
}

// Where a field pixel lands on the screen, on the pixel grid the rasteriser fills.
float ScreenX(const CFieldView& view, int64_t px) {
  // Direct3D 9 has its pixel centres on whole coordinates, so the half pixel lines texels up with
  // pixels: 100.7 becomes 99.5.
  return std::trunc(view.ScreenX(static_cast<float>(px))) - 0.5f;
}
float ScreenY(const CFieldView& view, int64_t py) {
  return std::trunc(view.ScreenY(static_cast<float>(py))) - 0.5f;
}

}  // namespace

bool CFieldDrawBatch::Init(uint32_t nArenaBytes) {
  m_Arena.assign(nArenaBytes, 0);
  m_nArenaUsed = 0;
  m_bArenaOverflow = false;
  m_Vertices.Create(kFvf, kStride, kVertices);
  m_Lines.Create(200);
  m_Packets.clear();
  m_Scratch.reserve(16);
  m_Open.nPass = -1;
  return true;
}

void CFieldDrawBatch::ResetFrame() {
  m_Vertices.Reset();
  m_Packets.clear();
  m_Open.nPass = -1;
  // The arena grows here and not in AllocArena, since a resize can move the storage and break
  // pointers already handed out in the frame. 1000 bytes become 1500; the old bytes are not zeroed
  // again.
  if (m_bArenaOverflow) m_Arena.resize(m_Arena.size() * 3 / 2);
  m_nArenaUsed = 0;
  m_bArenaOverflow = false;
}

void* CFieldDrawBatch::AllocArena(uint32_t nBytes) {
  // Comparing with the space left avoids a sum that could overflow. Blocks follow each other
  // without padding, so the sizes asked for decide the alignment of the next block.
  if (nBytes > m_Arena.size() - m_nArenaUsed) {
    m_bArenaOverflow = true;
    return nullptr;
  }
  void* p = m_Arena.data() + m_nArenaUsed;
  m_nArenaUsed += nBytes;
  return p;
}

void CFieldDrawBatch::Release() {
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  std::vector<uint8_t>().swap(m_Arena);
  m_nArenaUsed = 0;
  m_bArenaOverflow = false;
  m_Vertices.Release();
  m_Packets.clear();
  std::vector<t_PartMark>().swap(m_Scratch);
  m_Lines.Release();
  m_Open.nPass = -1;
}

template <class Fn>
void CFieldDrawBatch::ForEachTileCell(const CFieldView& view, const CFieldLayer& layer, Fn fn) {
  const RECT& bounds = view.m_rcMapCells;
  const RECT& pixels = view.m_rcVisiblePixels;
  const int64_t cw = view.m_nCellWidth, ch = view.m_nCellHeight;
  for (int64_t y = view.m_nFirstRow; y < int64_t{view.m_nFirstRow} + view.m_nRangeRows; ++y) {
    if (y < bounds.top) continue;
    // Rows only grow, so the first one past the map or the visible pixels ends the walk, while
    // rows before the map are just skipped.
    if (y >= bounds.bottom || y * ch > pixels.bottom) break;
    for (int64_t x = view.m_nFirstColumn; x < int64_t{view.m_nFirstColumn} + view.m_nRangeColumns; ++x) {
      if (x < bounds.left) continue;
      if (x >= bounds.right || x * cw > pixels.right) break;
      // A cell that only touches the edge still counts: with 32-pixel cells, column 3 ends at 128
      // and is kept for a left edge of 128 but skipped for 129.
      if (pixels.left > x * cw + cw || pixels.top > y * ch + ch) continue;
      const int32_t value = layer.GetCell(static_cast<int32_t>(x), static_cast<int32_t>(y));
      if (value != -1) fn(static_cast<int32_t>(x), static_cast<int32_t>(y), value);
    }
  }
}

template <class Fn>
void CFieldDrawBatch::ForEachPartCell(const CFieldView& view, const CMapImageInfo& info,
                                      const CFieldLayer& layer, Fn fn) {
  t_LayerCellSet entries;
  const RECT& pixels = view.m_rcVisiblePixels;
  // An object layer without buckets yields no cells at all.
  if (!CFieldLayerBuckets::Collect(entries, layer.GetBuckets(), pixels)) return;
  const RECT cells = view.GetVisibleCells();
  const int64_t cw = view.m_nCellWidth, ch = view.m_nCellHeight;
  t_MapObject object;
  t_MapPartCell cell;
  for (const t_LayerCellEntry& entry : entries) {
    if (!info.GetObject(entry.nObject, &object)) continue;
    const RECT extent{object.rcExtent.left + entry.x, object.rcExtent.top + entry.y,
                      object.rcExtent.right + entry.x, object.rcExtent.bottom + entry.y};
    // The tests go from coarse to fine: the whole object and then each part in cells, and at last
    // the single cell in pixels.
    if (!Meets(extent, cells)) continue;
    // The list is a member so that its capacity lasts from object to object. It is being read
    // while fn runs, so fn must not start another ForEachPartCell on this batch.
    m_Scratch.clear();
    for (int32_t k = 0; k < object.nParts; ++k) {
      t_PartMark mark;
      if (!info.GetPart(object, k, &mark.part)) continue;
      const t_MapPart& p = mark.part;
      const LONG left = entry.x - p.nAnchorX, top = entry.y - p.nAnchorY;
      mark.bOverlay = p.IsOverlay();
      mark.bVisible = Meets({left, top, left + p.nWidth, top + p.nHeight}, cells);
      m_Scratch.push_back(mark);
    }
    for (const t_PartMark& mark : m_Scratch) {
      if (!mark.bVisible) continue;
      const t_MapPart& p = mark.part;
      for (int32_t r = 0; r < p.nHeight; ++r) {
        for (int32_t c = 0; c < p.nWidth; ++c) {
          if (!info.GetPartCell(p, c, r, &cell) || cell.nTile == -1) continue;
          // The anchor is the part's cell that stands on the entry: for entry 10 and anchor 2,
          // part column 0 lands in map column 8.
          const int64_t x = int64_t{entry.x} - p.nAnchorX + c, y = int64_t{entry.y} - p.nAnchorY + r;
          if (pixels.left > x * cw + cw || pixels.top > y * ch + ch || x * cw > pixels.right ||
              y * ch > pixels.bottom)
            continue;
          fn(entry, mark, cell, x, y);
        }
      }
    }
  }
}

void CFieldDrawBatch::Draw(const ZSortDrawListPool& lists, const CFieldView& view, const CFieldMapCl& map,
                           uint32_t dwTimeMs, uint32_t dwFlags) {
  const CFieldMapData* data = map.GetMapData();
  const CMapImageInfo* info = map.GetImageInfo();
  CImageBankHandle* bank = map.GetBank();
  if (!data || !info || !bank || !map.IsBuilt()) return;
  const bool blendOps = HasBlendOps();
  const float kY = view.m_fDepthSlope, kL = view.m_fHeightDepth, kA = view.m_fDepthTopBand,
              kB = view.m_fDepthBase, y0 = static_cast<float>(view.m_nOriginY);
  const uint32_t diffuse = view.m_dwDiffuse & 0xFFFFFF, specular = view.m_dwSpecular & 0xFFFFFF;
  const int64_t cw = view.m_nCellWidth, ch = view.m_nCellHeight;
  // The texture of a tile that is drawn at all.
  const auto texture = [&](const t_MapTile& tile, uint8_t byBlend) -> qvk::CNDxStdTexture* {
    // Blend modes from 2 up need the device's blend operations; without them the tile is left out.
    if (!blendOps && byBlend >= 2) return nullptr;
    return bank->GetTexture(tile.nImage, 0, false);
  };
  const auto quad = [&](int64_t x, int64_t y, const t_MapTile& tile, float zTop, float zBottom, float fShiftX,
                        float fShiftY, const qvk::CNDxTexture& tex, uint8_t byAlpha) {
    t_Quad q;
    q.left = ScreenX(view, x * cw);
    q.top = ScreenY(view, y * ch);
    q.right = ScreenX(view, x * cw + cw);
    q.bottom = ScreenY(view, y * ch + ch);
    q.zTop = zTop;
    q.zBottom = zBottom;
    const float w = static_cast<float>(tex.GetWidth()), h = static_cast<float>(tex.GetHeight());
    // The tile's corner is in texture pixels: at 64 in a texture 256 wide, a 32-pixel cell spans u
    // 0.25 to 0.375. A scroll shift can push this past 1, which is why scrolling layers use wrap
    // addressing.
    const float u = tile.wX + fShiftX, v = tile.wY + fShiftY;
    q.uLeft = u / w;
    q.vTop = v / h;
    q.uRight = (u + static_cast<float>(cw)) / w;
    q.vBottom = (v + static_cast<float>(ch)) / h;
    q.dwDiffuse = (uint32_t{byAlpha} << 24) | diffuse;
    q.dwSpecular = specular;
    return q;
  };

  bool afterObjects = false;
  for (int32_t i = 0; i < data->GetLayerCount(); ++i) {
    const CFieldLayer& layer = *data->GetLayer(i);
    const int32_t type = layer.GetId();
    if (type == CFieldLayer::TYPE_OBJECTS) {
      // Set before the flag is tested, so the layers above keep their pass and level even when the
      // objects are not drawn.
      afterObjects = true;
      if (dwFlags & DRAW_NO_OBJECTS) continue;
      const float sortDepth = -y0 * kY + kB;
      ForEachPartCell(view, *info, layer,
                      [&](const t_LayerCellEntry& entry, const t_PartMark& mark, const t_MapPartCell& cell,
                          int64_t x, int64_t y) {
                        // Halving makes 255 into 127, which is no longer opaque, so such cells
                        // leave pass 7 for 10 or 11; overlays stay in 6.
                        const uint8_t alpha = (dwFlags & DRAW_HALF_OBJECTS) ? cell.byAlpha / 2 : cell.byAlpha;
                        t_MapTile tile;
                        if (!ResolveTile(*info, *bank, cell.nTile, true, dwTimeMs, &tile)) return;
                        qvk::CNDxStdTexture* tex = texture(tile, cell.byBlend);
                        if (!tex) return;
                        int32_t pass = 10;
                        uint8_t ref = kRefBlended;
                        if (mark.bOverlay)
                          pass = 6;
                        else if (IsOpaque(alpha, *tex))
                          pass = 7, ref = kRefOpaque;
                        else if (cell.byBlend == 1 || cell.byBlend == 2)
                          pass = 11;
                        // Group has to run before AddQuad, which writes into whatever packet is
                        // open.
                        Group(lists, tex, alpha, cell.byBlend, ref, pass, sortDepth, kClamp);
                        // The depth comes from the row the object stands on, not from the cell's
                        // own row, so a tall object does not recede towards its top. Both edges of
                        // the quad get the same value; overlays ignore the cell's depth.
                        const float z = (ScreenY(view, int64_t{entry.y} * ch) - y0) * kY +
                                        (mark.bOverlay ? 0.0f : static_cast<float>(cell.nDepth) * kL) + kB;
                        AddQuad(quad(x, y, tile, z, z, 0.0f, 0.0f, *tex, alpha));
                      });
      Flush(lists);
      continue;
    }
    if (type != CFieldLayer::TYPE_TILES && type != CFieldLayer::TYPE_SCROLL) continue;
    const bool scroll = type == CFieldLayer::TYPE_SCROLL;
    // Layers below the objects get negative levels: layer 0 with the objects at position 2 has
    // level -2. Layers above them share level 0.
    const float level = afterObjects ? 0.0f : static_cast<float>(i - data->GetObjectLayerPos());
    const float sortDepth = level * kL - y0 * kY + kA + kB;
    // Whole pixels only, so that scrolling does not place the texture between texels.
    const float shiftX = scroll ? std::trunc(layer.m_fScrollX) : 0.0f;
    const float shiftY = scroll ? std::trunc(layer.m_fScrollY) : 0.0f;
    ForEachTileCell(view, layer, [&](int32_t x, int32_t y, int32_t value) {
      t_MapTile tile;
      if (!ResolveTile(*info, *bank, value, !scroll, dwTimeMs, &tile)) return;
      qvk::CNDxStdTexture* tex = texture(tile, tile.byBlend);
      if (!tex) return;
      int32_t pass = 12;
      uint8_t ref = kRefBlended;
      if (!afterObjects) {
        // An opaque tile of a scrolling layer goes to pass 12 even below the objects, but keeps
        // the opaque alpha reference.
        if (IsOpaque(tile.byAlpha, *tex))
          pass = scroll ? 12 : 1, ref = kRefOpaque;
        else if (tile.byBlend == 1 || tile.byBlend == 2)
          pass = 3;
        else
          pass = 2;
      }
      Group(lists, tex, tile.byAlpha, tile.byBlend, ref, pass, sortDepth, scroll ? kWrap : kClamp);
      // Unlike object parts, a ground tile takes a depth for each edge from its screen position,
      // so neighbouring rows join without a step; the level sets the layers apart.
      const auto depth = [&](float sy) { return (sy - y0) * kY + level * kL + kA + kB; };
      AddQuad(quad(x, y, tile, depth(ScreenY(view, int64_t{y} * ch)),
                   depth(ScreenY(view, int64_t{y} * ch + ch)), shiftX, shiftY, *tex, tile.byAlpha));
    });
    // Group compares neither sort depth nor address mode, so a packet must not run on into the
    // next layer, where both can differ.
    Flush(lists);
  }
}

void CFieldDrawBatch::BuildFromMap(const CFieldView& view, const CFieldMapCl& map, bool bCreate) {
  const CFieldMapData* data = map.GetMapData();
  const CMapImageInfo* info = map.GetImageInfo();
  CImageBankHandle* bank = map.GetBank();
  if (!data || !info || !bank || !map.IsBuilt()) return;
  std::set<int32_t> images;
  const auto collect = [&](int32_t nTile, bool bAnimate) {
    t_MapTile tile;
    if (!info->GetTile(nTile, &tile) || tile.nImage == -1) return;
    if (bAnimate && tile.nAnim != -1)
      TouchAnim(*info, *bank, tile.nAnim, bCreate);
    else
      images.insert(tile.nImage);
  };
  for (int32_t i = 0; i < data->GetLayerCount(); ++i) {
    const CFieldLayer& layer = *data->GetLayer(i);
    const int32_t type = layer.GetId();
    if (type == CFieldLayer::TYPE_OBJECTS)
      ForEachPartCell(view, *info, layer,
                      [&](const t_LayerCellEntry&, const t_PartMark&, const t_MapPartCell& cell, int64_t,
                          int64_t) { collect(cell.nTile, true); });
    else if (type == CFieldLayer::TYPE_TILES || type == CFieldLayer::TYPE_SCROLL)
      ForEachTileCell(view, layer, [&](int32_t, int32_t, int32_t value) {
        collect(value, type == CFieldLayer::TYPE_TILES);
      });
  }
  // Animated tiles were requested during the walk; the still images follow here, each once however
  // many cells show it.
  for (int32_t image : images) bank->GetTexture(image, 0, bCreate);
}

void CFieldDrawBatch::Group(const ZSortDrawListPool& lists, qvk::CNDxTexture* pTexture, uint8_t byAlpha,
                            uint8_t byBlend, uint8_t byAlphaRef, int32_t nPass, float fSortDepth,
                            uint32_t dwAddress) {
  qvk::t_NDrawVertexBatch& open = m_Open.packet;
  // The count is tested before the quad is added, so a packet holding 100 triangles takes one more
  // quad and ends at 102.
  if (m_Open.nPass >= 0 && open.m_nPrimitiveCount <= kMaxGroupTriangles && open.m_pTexture == pTexture &&
      open.m_byAlpha == byAlpha && open.m_byBlendMode == byBlend && open.m_byAlphaRef == byAlphaRef &&
      m_Open.nPass == nPass)
    return;
  Flush(lists);
  // The packet starts at the array's current vertex count, and its quads are appended from there,
  // so it covers one unbroken run of vertices.
  open = {pTexture, &m_Vertices, D3DPT_TRIANGLELIST, m_Vertices.GetVertexNum(), 0, fSortDepth, byAlpha,
          byBlend,  byAlphaRef,  dwAddress};
  m_Open.nPass = nPass;
}

void CFieldDrawBatch::Flush(const ZSortDrawListPool& lists) {
  if (m_Open.nPass < 0) return;
  // A packet stays empty when AddQuad turned all its quads down; it is then dropped.
  if (m_Open.packet.m_nPrimitiveCount > 0) {
    // The list receives the address of the stored copy. A deque does not move its elements on
    // push_back, so earlier addresses stay good as more packets arrive.
    m_Packets.push_back(m_Open.packet);
    const auto pass = static_cast<size_t>(m_Open.nPass);
    if (pass < lists.size() && lists[pass])
      lists[pass]->Add(m_Open.packet.m_fZ, qvk::NDrawVertexBatch, &m_Packets.back());
  }
  m_Open.nPass = -1;
}

void CFieldDrawBatch::AddQuad(const t_Quad& q) {
  // Dropped only when both edges lie beyond the same end of the depth range 0 to 1; a quad that
  // crosses an end is kept.
  if ((q.zTop < 0.0f && q.zBottom < 0.0f) || (q.zTop > 1.0f && q.zBottom > 1.0f)) return;
  auto* v = static_cast<t_Vertex*>(m_Vertices.Alloc(6));
  // Without room the quad is lost, but the triangle count is left alone and still matches the
  // vertices written.
  if (!v) return;
  const t_Vertex bottomLeft{q.left, q.bottom, q.zBottom, 1.0f, q.dwDiffuse, q.dwSpecular, q.uLeft, q.vBottom};
  const t_Vertex topLeft{q.left, q.top, q.zTop, 1.0f, q.dwDiffuse, q.dwSpecular, q.uLeft, q.vTop};
  const t_Vertex bottomRight{q.right,     q.bottom,     q.zBottom, 1.0f,
                             q.dwDiffuse, q.dwSpecular, q.uRight,  q.vBottom};
  const t_Vertex topRight{q.right, q.top, q.zTop, 1.0f, q.dwDiffuse, q.dwSpecular, q.uRight, q.vTop};
  // Two triangles share the diagonal from top left to bottom right, and both run clockwise on the
  // screen.
  v[0] = bottomLeft;
  v[1] = topLeft;
  v[2] = bottomRight;
  v[3] = bottomRight;
  v[4] = topLeft;
  v[5] = topRight;
  m_Open.packet.m_nPrimitiveCount += 2;
}
