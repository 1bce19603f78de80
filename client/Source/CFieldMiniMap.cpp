/*
 * Shows a reduced picture of the map in a view rectangle and places marks on it. Init sets the
 * world size and clears the old state, so it has to run before Build, which works out the
 * picture's size and either opens a ready image or paints a texture from the map's tile and object
 * layers. Draw shows the part of the picture around a centre and stores the scale, source offset
 * and screen box it used. ToScreen converts world positions with those stored values, so pins and
 * pulses appear only after a Draw and follow the latest one.
 */
#include "CFieldMiniMap.h"

#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "CGWImageSrcManager.h"
#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CMapImageInfo.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_CNDxStdTexture.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Gam_CNFileSys.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Mini-map pixels per map pixel.
constexpr float kShrink = 0.016f;
constexpr float kDepth = 1.0f;
constexpr uint32_t kBackground = 0x80000000;
constexpr uint32_t kPrebuiltFrame = 0xFF00FF00;
constexpr uint32_t kPaintedFrame = 0xFFFF0000;
constexpr uint32_t kPinImage = 76;
constexpr uint32_t kCentreImage = 77;
constexpr int32_t kPinWidth = 10, kPinHeight = 14;
constexpr uint16_t kOpaqueBit = 0x8000;
constexpr uint16_t kOpaqueBlack = 0x8000;
// The pulse grows over 256 ms, shrinks over 256 ms and rests 256 ms.
constexpr uint32_t kPulsePeriod = 768;
constexpr float kPulseStep = 0.043137256f;

// Values of 1 or less give 1, so an empty map still gets valid texture sides; 103 gives 128.
int32_t PowerOfTwoAtLeast(int32_t n) {
  int32_t p = 1;
  while (p < n) p *= 2;
  return p;
}

// Where a shown box starts in the map: at 0, centred on c, or against the far edge.
float SourceStart(float c, float shown, int32_t size) {
  // With 200 of 512 pixels shown, c = 50 starts at 0, c = 256 at 156 and c = 500 at 312.
  if (c - shown * 0.5f < 0.0f) return 0.0f;
  if (c + shown * 0.5f < size) return std::trunc(c - shown * 0.5f);
  return std::trunc(size - shown);
}

RECT PinRect(float x, float y) {
  const LONG left = static_cast<LONG>(std::trunc(x)), top = static_cast<LONG>(std::trunc(y));
  return {left, top, left + kPinWidth, top + kPinHeight};
}

// The painted texture's pixels while it is locked.
struct t_Canvas {
  uint8_t* pBits;
  int32_t nPitch, nWidth, nHeight;
  float fScaleX, fScaleY;
  // The cell's pixel and the one right of it.
  void Put(int32_t x, int32_t y, uint16_t colour) const {
    const int32_t px = static_cast<int32_t>(std::trunc(x * fScaleX)),
                  py = static_cast<int32_t>(std::trunc(y * fScaleY));
    if (px < 0 || py < 0 || py >= nHeight) return;
    // The second pixel closes gaps when the scale lies between 1 and 2: at 1.5, cells 1 and 2 fall
    // on pixels 1 and 3, and cell 1 also fills pixel 2. The loop condition cuts it off at the
    // right edge.
    for (int32_t i = px; i <= px + 1 && i < nWidth; ++i) std::memcpy(pBits + py * nPitch + i * 2, &colour, 2);
  }
};

// The mini-map colour of a tile that has an image.
bool TileColour(const CMapImageInfo& info, int32_t nTile, uint16_t* pColour) {
  // On false the colour is left untouched, so callers may read it only after a true result.
  t_MapTile tile;
  if (!info.GetTile(nTile, &tile) || tile.nImage == -1) return false;
  *pColour = tile.wMiniColour;
  return true;
}

// Colours without the opaque bit are not written, so whatever an earlier layer painted there stays
// visible.
void PaintTiles(const t_Canvas& canvas, const CMapImageInfo& info, const CFieldLayer& layer) {
  uint16_t colour = 0;
  for (int32_t y = 0; y < layer.GetHeight(); ++y)
    for (int32_t x = 0; x < layer.GetWidth(); ++x)
      if (TileColour(info, layer.GetCell(x, y), &colour) && (colour & kOpaqueBit)) canvas.Put(x, y, colour);
}

void PaintObject(const t_Canvas& canvas, const CFieldMapData& map, const CMapImageInfo& info,
                 const t_MapObject& object, int32_t x, int32_t y) {
  uint16_t colour = 0;
  t_MapPart part;
  t_MapPartCell cell;
  for (int32_t k = 0; k < object.nParts; ++k) {
    if (!info.GetPart(object, k, &part) || part.IsOverlay()) continue;
    for (int32_t r = 0; r < part.nHeight; ++r) {
      for (int32_t c = 0; c < part.nWidth; ++c) {
        // The anchor is the part's cell that sits on the object's own cell: for an object at x =
        // 10 with anchor 2, column 0 lands on 8. Parts can hang over the map's border, so each
        // cell is checked.
        const int32_t tx = x + c - part.nAnchorX, ty = y + r - part.nAnchorY;
        if (tx < 0 || ty < 0 || tx >= map.GetGridWidth() || ty >= map.GetGridHeight()) continue;
        // Opaque black in objects is their empty ground.
        if (info.GetPartCell(part, c, r, &cell) && TileColour(info, cell.nTile, &colour) &&
            (colour & kOpaqueBit) && colour != kOpaqueBlack)
          canvas.Put(tx, ty, colour);
      }
    }
  }
}

void PaintObjects(const t_Canvas& canvas, const CFieldMapData& map, const CMapImageInfo& info,
                  const CFieldLayer& layer) {
  t_MapObject object;
  for (int32_t y = 0; y < layer.GetHeight(); ++y)
    for (int32_t x = 0; x < layer.GetWidth(); ++x)
      if (info.GetObject(layer.GetCell(x, y), &object)) PaintObject(canvas, map, info, object, x, y);
}

}  // namespace

CFieldMiniMap::~CFieldMiniMap() {
  ReleaseTexture();
  if (m_pBank) m_pBank->Release();
}

void CFieldMiniMap::ReleaseTexture() {
  // The qualified name selects this base's Release directly, without virtual dispatch. It gives
  // back the reference Paint took with AddRef.
  if (m_pTexture) m_pTexture->qvk::CNDxDeviceObj::Release();
  m_pTexture = nullptr;
}

// Clearing m_bDrawn makes ToScreen refuse positions until the new map has been drawn, as the
// stored transform still belongs to the old one.
bool CFieldMiniMap::Init(float fWorldWidth, float fWorldHeight) {
  m_fWorldWidth = fWorldWidth;
  m_fWorldHeight = fWorldHeight;
  m_bDrawn = false;
  ReleaseTexture();
  m_nTexWidth = m_nTexHeight = m_nMapWidth = m_nMapHeight = 0;
  return m_Lines.Create(8);
}

// Tries the ids in order, with the id in hex as file name: 0x1a becomes map/minimap/1a.bnd. The
// first file that exists ends the search, even if no bank comes back from opening it; the result
// is still true and nothing is painted instead.
bool CFieldMiniMap::OpenPrebuilt(uint32_t dwId1, uint32_t dwId2, uint32_t dwId3) {
  const CGameInterfaceCl* game = g_pGameInterface;
  if (!game || !game->m_pFileSys) return false;
  for (uint32_t id : {dwId1, dwId2, dwId3}) {
    char name[32];
    std::snprintf(name, sizeof(name), "map/minimap/%x.bnd", id);
    if (GetFileAttributesA(game->m_pFileSys->GetFullPathString(name).c_str()) == INVALID_FILE_ATTRIBUTES)
      continue;
    CImageBankHandle* bank = nullptr;
    if (game->m_pImageBankMap) game->m_pImageBankMap->Open(&bank, name, false, false, false, true);
    if (m_pBank) m_pBank->Release();
    m_pBank = bank;
    return true;
  }
  return false;
}

qvk::CNDxStdTexture* CFieldMiniMap::PrebuiltTexture() const {
  return m_pBank ? m_pBank->GetTexture(0, 0, false) : nullptr;
}

void CFieldMiniMap::Build(qvk::CNDxGraphics* pGraphics, const CFieldMapCl& map, uint32_t dwId1,
                          uint32_t dwId2, uint32_t dwId3) {
  m_bPrebuilt = OpenPrebuilt(dwId1, dwId2, dwId3);
  if (m_bPrebuilt) PrebuiltTexture();
  const CFieldMapData* data = map.GetMapData();
  m_fScaleX = (data ? data->GetCellWidth() : 0) * kShrink;
  m_fScaleY = (data ? data->GetCellHeight() : 0) * kShrink;
  // Rounded up so that a partly covered last pixel is kept: 100 cells 64 wide scale to 102.4,
  // giving a map width of 103 and a texture width of 128.
  m_nMapWidth = static_cast<int32_t>(std::ceil((data ? data->GetGridWidth() : 0) * m_fScaleX));
  m_nMapHeight = static_cast<int32_t>(std::ceil((data ? data->GetGridHeight() : 0) * m_fScaleY));
  m_nTexWidth = PowerOfTwoAtLeast(m_nMapWidth);
  m_nTexHeight = PowerOfTwoAtLeast(m_nMapHeight);
  if (!m_bPrebuilt) Paint(pGraphics, map);
}

// Needs the sizes and scales set by Build. If creating or locking the texture fails, m_pTexture
// ends up null and Draw shows the background and frame without a picture.
void CFieldMiniMap::Paint(qvk::CNDxGraphics* pGraphics, const CFieldMapCl& map) {
  ReleaseTexture();
  if (!pGraphics) return;
  m_pTexture = new qvk::CNDxStdTexture(pGraphics);
  m_pTexture->AddRef();
  D3DLOCKED_RECT locked{};
  IDirect3DTexture9* texture = nullptr;
  if (FAILED(
          m_pTexture->CreateTextureNull(0, D3DPOOL_MANAGED, D3DFMT_A1R5G5B5, m_nTexWidth, m_nTexHeight, 0)) ||
      !(texture = m_pTexture->GetD3DTexture()) || FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
    ReleaseTexture();
    return;
  }
  auto* bits = static_cast<uint8_t*>(locked.pBits);
  // Cleared row by row because the pitch may be larger than the row's own bytes. Zero has no
  // opaque bit, so unpainted pixels stay transparent.
  for (int32_t y = 0; y < m_nTexHeight; ++y) std::memset(bits + y * locked.Pitch, 0, m_nTexWidth * 2);
  const t_Canvas canvas{bits, locked.Pitch, m_nTexWidth, m_nTexHeight, m_fScaleX, m_fScaleY};
  const CFieldMapData* data = map.GetMapData();
  const CMapImageInfo* info = map.GetImageInfo();
  // Layers are painted in index order, later ones over earlier ones. Without map data or image
  // info the texture stays empty.
  for (int32_t i = 0; data && info && i < data->GetLayerCount(); ++i) {
    const CFieldLayer& layer = *data->GetLayer(i);
    if (layer.GetId() == CFieldLayer::TYPE_TILES)
      PaintTiles(canvas, *info, layer);
    else if (layer.GetId() == CFieldLayer::TYPE_OBJECTS)
      PaintObjects(canvas, *data, *info, layer);
  }
  texture->UnlockRect(0);
}

void CFieldMiniMap::Draw(qvk::CNDxGraphics* pContext, CGWImageSrcManager* pImages, const float centre[2],
                         float x, float y, float fViewWidth, float fViewHeight) {
  IDirect3DDevice9* device = pContext ? pContext->m_pd3dDevice : nullptr;
  if (!device) return;
  const float sx = m_fWorldWidth > 0.0f ? m_nMapWidth / m_fWorldWidth : 0.0f;
  const float sy = m_fWorldHeight > 0.0f ? m_nMapHeight / m_fWorldHeight : 0.0f;
  // The shown box is never larger than the map; a smaller map is centred in the view.
  const float dw = std::min(fViewWidth, static_cast<float>(m_nMapWidth));
  const float dh = std::min(fViewHeight, static_cast<float>(m_nMapHeight));
  const float x0 = x + (fViewWidth - dw) * 0.5f, y0 = y + (fViewHeight - dh) * 0.5f;
  // The inner max keeps the upper bound from falling below 0 for an empty map, since std::clamp
  // requires ordered bounds.
  const float cx = std::clamp(sx * centre[0], 0.0f, std::max(0.0f, m_nMapWidth - 1.0f));
  const float cy = std::clamp(sy * centre[1], 0.0f, std::max(0.0f, m_nMapHeight - 1.0f));
  const float left = SourceStart(cx, dw, m_nMapWidth), top = SourceStart(cy, dh, m_nMapHeight);
  qvk::NDxFillRect(device, x, y, kDepth, fViewWidth, fViewHeight, kBackground);
  qvk::CNDxStdTexture* texture = m_bPrebuilt ? PrebuiltTexture() : m_pTexture;
  if (texture && texture->GetD3DTexture() && m_nMapWidth > 0 && m_nMapHeight > 0) {
    qvk::NDxSetTexture(device, 0, texture->GetD3DTexture());
    qvk::NDxDrawTexRectPx(device, x0, y0, kDepth, dw, dh, static_cast<int>(left), static_cast<int>(top),
                          static_cast<int>(dw), static_cast<int>(dh), static_cast<int>(texture->GetWidth()),
                          static_cast<int>(texture->GetHeight()), 0xFFFFFFFF, 0, 0);
  }
  m_Lines.Begin(device);
  m_Lines.AddRect(x0, y0, dw, dh, kDepth, m_bPrebuilt ? kPrebuiltFrame : kPaintedFrame);
  m_Lines.Flush();
  // The pin's bottom centre marks the spot. With x0 = 100, cx = 256 and left = 156 the spot is at
  // x = 200, so the pin's left edge is at 195.
  const RECT pin = PinRect(x0 + cx - left - kPinWidth / 2, y0 + cy - top - kPinHeight);
  if (pImages) pImages->DrawImage(pContext, kCentreImage, &pin, nullptr);
  // Kept for ToScreen, which must use the same box, scale and source offset as the picture just
  // drawn.
  m_Screen[0] = x0;
  m_Screen[1] = y0;
  m_Screen[2] = x0 + dw;
  m_Screen[3] = y0 + dh;
  m_fWorldToMapX = sx;
  m_fWorldToMapY = sy;
  m_fSourceLeft = left;
  m_fSourceTop = top;
  m_bDrawn = true;
}

// Returns true only inside the shown box, right and bottom edges excluded. The outputs are written
// for positions outside it too, but not before the first Draw.
bool CFieldMiniMap::ToScreen(const float pos[2], float* pX, float* pY) const {
  if (!m_bDrawn) return false;
  *pX = m_fWorldToMapX * pos[0] + m_Screen[0] - m_fSourceLeft;
  *pY = m_fWorldToMapY * pos[1] + m_Screen[1] - m_fSourceTop;
  return *pX >= m_Screen[0] && *pX < m_Screen[2] && *pY >= m_Screen[1] && *pY < m_Screen[3];
}

void CFieldMiniMap::DrawPin(qvk::CNDxGraphics* pContext, CGWImageSrcManager* pImages, const float pos[2]) {
  float px = 0.0f, py = 0.0f;
  if (!pImages || !ToScreen(pos, &px, &py)) return;
  const RECT pin = PinRect(px - kPinWidth / 2, py - kPinHeight);
  pImages->DrawImage(pContext, kPinImage, &pin, nullptr);
}

void CFieldMiniMap::DrawPulse(qvk::CNDxGraphics* pContext, const float pos[2], uint32_t dwColour) {
  float px = 0.0f, py = 0.0f;
  if (!pContext || !ToScreen(pos, &px, &py)) return;
  const uint32_t t = timeGetTime() % kPulsePeriod;
  // k is 0 during the rest, climbs to 127 and falls back from 128. The side is therefore 2 pixels
  // at rest and about 7.5 at t = 512, cut to 7 below.
  const uint32_t k = t < 256 ? 0 : t < 512 ? (t - 256) / 2 : (kPulsePeriod - t) / 2;
  const float side = 2.0f + k * kPulseStep;
  const LONG left = static_cast<LONG>(std::trunc(px - side / 2)),
             top = static_cast<LONG>(std::trunc(py - side / 2));
  const LONG size = static_cast<LONG>(std::trunc(side));
  const RECT square{left, top, left + size, top + size};
  qvk::NDxFillRectR(pContext->m_pd3dDevice, &square, kDepth, dwColour);
}
