/*
 * Walks a vertex format's fields in their fixed memory order, adding up sizes so that the running
 * total is the offset of the next field.
 */
#include "VertexLayout.h"

namespace layer::d3d9 {

bool DecodeFvf(DWORD fvf, VertexLayout* layout) {
  UINT size = 0;
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
      size = 12;
      break;
    case D3DFVF_XYZRHW:
      layout->transformed = true;
      size = 16;
      break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5:
      size = 12 + 4 * (((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZ) / 2);
      break;
    default:
      return false;
  }
  if (fvf & D3DFVF_NORMAL) size += 12;
  if (fvf & D3DFVF_PSIZE) size += 4;
  if (fvf & D3DFVF_DIFFUSE) {
    layout->diffuse = static_cast<int>(size);
    size += 4;
  }
  if (fvf & D3DFVF_SPECULAR) {
    layout->specular = static_cast<int>(size);
    size += 4;
  }
  const UINT sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (sets > 8) return false;
  for (UINT i = 0; i < sets; ++i) {
    static constexpr int kFloats[4] = {2, 3, 4, 1};
    // Two bits for each set, from bit 16 up: 0 means 2 floats, 1 means 3, 2 means 4 and 3 means 1.
    // XYZ, a normal and one set with code 0 put uv at 24 and make the size 32.
    const int floats = kFloats[(fvf >> (16 + 2 * i)) & 3];
    if (i == 0) {
      layout->uv = static_cast<int>(size);
      layout->uvFloats = floats;
    }
    size += 4 * static_cast<UINT>(floats);
  }
  layout->size = size;
  return true;
}

}  // namespace layer::d3d9
