// The line buffer: screen-space lines and rectangle outlines collected during
// a frame in a vertex array (pre-transformed, FVF 0x1C4) and drawn as one
// line list. Line k uses vertices 2k and 2k + 1.
#pragma once

#include "DX9_CNDrawVertexArray.h"

#include <d3d9.h>

namespace qvk {

class CNDrawVertexBuffer {
 public:
  CNDrawVertexBuffer() = default;
  ~CNDrawVertexBuffer() { Release(); }

  // Room for n lines.
  bool Create(int32_t n);
  // Starts a frame on the device (the array grows after an overflow).
  void Begin(IDirect3DDevice9* pDevice);
  // A line at depth z in (0, 1]; dropped outside it or when the array is full.
  void AddLine(float x1, float y1, float x2, float y2, float z, D3DCOLOR color);
  // The four edges of a rectangle, clockwise from the top-left corner.
  void AddRect(float x, float y, float width, float height, float z, D3DCOLOR color);
  // Draws the lines; on success (or with none) the device is forgotten.
  HRESULT Flush();
  void Release();

  int32_t GetLineCount() const { return m_nLineNum; }
  CNDrawVertexArray& Vertices() { return m_Array; }

 private:
  CNDrawVertexArray m_Array;
  int32_t m_nLineNum = 0;
  IDirect3DDevice9* m_pDevice = nullptr;
};

}  // namespace qvk
