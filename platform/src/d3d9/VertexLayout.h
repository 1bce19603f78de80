// Where a flexible vertex format puts what a draw reads of a vertex.
#pragma once

#include <d3d9.h>

namespace layer::d3d9 {

struct VertexLayout {
  bool transformed = false;  // XYZRHW
  UINT size = 0;
  int diffuse = -1;
  int specular = -1;
  int uv = -1;
  int uvFloats = 0;
};

// False for a format without a position or with more than eight texture sets.
bool DecodeFvf(DWORD fvf, VertexLayout* layout);

}  // namespace layer::d3d9
