// The drawing of a field map's tiles: every frame the tiles of the view's
// layers become screen-space textured quads in one vertex array, grouped
// into render packets that share a texture and render state, and each packet
// goes into the Z-sort draw list of its draw pass. Tile layers below the
// objects draw in passes 1 (opaque), 2 and 3 (blended, additive or
// subtractive), object parts in 6 (overlays), 7, 10 and 11, and everything
// after the first object layer in pass 12. Each floor owns one batch.
#pragma once

#include "CMapImageInfo.h"
#include "ZSortDrawListPool.h"

#include <DX9_CNDrawVertexArray.h>
#include <DX9_CNDrawVertexBuffer.h>
#include <DX9_NDrawVertexBatch.h>

#include <cstdint>
#include <deque>
#include <vector>

class CFieldLayer;
class CFieldMapCl;
class CFieldView;
class CImageBankHandle;
struct t_LayerCellEntry;

class CFieldDrawBatch {
 public:
  static constexpr DWORD kFvf = 0x1C4;  // x, y, z, rhw, diffuse, specular, u, v
  static constexpr int32_t kStride = 32;
  static constexpr int32_t kVertices = 18000;
  static constexpr int32_t kPasses = 13;
  static constexpr uint32_t kMaxGroupTriangles = 100;  // a packet takes quads while it holds no more
  enum : uint32_t { DRAW_NO_OBJECTS = 0x1, DRAW_HALF_OBJECTS = 0x2 };

  CFieldDrawBatch() = default;
  ~CFieldDrawBatch() { Release(); }
  CFieldDrawBatch(const CFieldDrawBatch&) = delete;
  CFieldDrawBatch& operator=(const CFieldDrawBatch&) = delete;

  // The arena (zero-filled), the vertex array and the line buffer. True.
  bool Init(uint32_t nArenaBytes);
  // Before each frame's Draw: the packets go, the vertex array and the arena
  // start again (each half as large again after an overflow).
  void ResetFrame();
  // Turns the view's tiles into this frame's packets and adds each to the
  // list of its pass. Flags: DRAW_NO_OBJECTS leaves the object layers out,
  // DRAW_HALF_OBJECTS halves the alpha of their cells.
  void Draw(const ZSortDrawListPool& lists, const CFieldView& view, const CFieldMapCl& map, uint32_t dwTimeMs,
            uint32_t dwFlags);
  // Asks the bank for the texture of every image a visible tile uses, in
  // ascending order (with bCreate made at once).
  void BuildFromMap(const CFieldView& view, const CFieldMapCl& map, bool bCreate);
  // Scratch bytes of the frame; null (and the arena grows at the next
  // reset) when they do not fit.
  void* AllocArena(uint32_t nBytes);
  void Release();

  const std::deque<qvk::t_NDrawVertexBatch>& GetPackets() const { return m_Packets; }
  const qvk::CNDrawVertexArray& GetVertices() const { return m_Vertices; }
  size_t GetArenaSize() const { return m_Arena.size(); }

 private:
  struct t_Group {
    qvk::t_NDrawVertexBatch packet{};
    int32_t nPass = -1;  // -1: none open
  };
  struct t_PartMark {
    t_MapPart part;
    bool bOverlay = false;
    bool bVisible = false;
  };
  struct t_Quad {
    float left, top, right, bottom;  // screen
    float zTop, zBottom;
    float uLeft, vTop, uRight, vBottom;
    uint32_t dwDiffuse, dwSpecular;
  };
  // The quad's keys; a packet that differs (or is full) is flushed first.
  void Group(const ZSortDrawListPool& lists, qvk::CNDxTexture* pTexture, uint8_t byAlpha, uint8_t byBlend,
             uint8_t byAlphaRef, int32_t nPass, float fSortDepth, uint32_t dwAddress);
  void Flush(const ZSortDrawListPool& lists);
  void AddQuad(const t_Quad& quad);
  // Calls fn(cell x, cell y, tile index) for the visible cells of a tile layer.
  template <class Fn>
  static void ForEachTileCell(const CFieldView& view, const CFieldLayer& layer, Fn fn);
  // Calls fn(entry, part, part cell, cell x, cell y) for the visible cells of
  // the visible parts of an object layer's objects.
  template <class Fn>
  void ForEachPartCell(const CFieldView& view, const CMapImageInfo& info, const CFieldLayer& layer, Fn fn);

  std::vector<uint8_t> m_Arena;
  uint32_t m_nArenaUsed = 0;
  bool m_bArenaOverflow = false;
  qvk::CNDrawVertexArray m_Vertices;
  std::deque<qvk::t_NDrawVertexBatch> m_Packets;  // this frame's; the draw lists point at them
  qvk::CNDrawVertexBuffer m_Lines;                // 200 quads; not used by the tiles
  std::vector<t_PartMark> m_Scratch;              // the parts of the object at hand
  t_Group m_Open;
};
