// D3DX's access to the pixels of the layer's surfaces.
#pragma once

#include "Picture.h"

#include "d3d9/Image.h"

namespace layer::d3dx9 {

// The pixels of a colour surface that is not locked; null otherwise.
d3d9::Image* WritableImage(IDirect3DSurface9* surface);
// Stores a picture into a rectangle of a surface (null: all of it), scaled by
// the filter to the rectangle's size.
HRESULT StorePicture(IDirect3DSurface9* surface, const RECT* destRect, const Picture& picture, DWORD filter);

}  // namespace layer::d3dx9
