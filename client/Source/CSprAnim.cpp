/*
 * Draws sprite animations built from nested cells, using a main resource and numbered layers, each
 * with its own data, image bank and palette. CheckLoaded must have found the resources ready
 * before a draw shows anything. The public draws settle world matrix and flags and meet in
 * DrawFrame; from there DrawAnim picks the key for the play time, DrawCell walks that key's cell
 * and goes down into nested parts, and DrawImage sends single images to the device. References to
 * data and banks are counted, taken in Set and given back in Drop.
 */
#include "CSprAnim.h"

#include "CAnmdImage.h"
#include "CImageBankHandle.h"
#include "CSprAnimData.h"
#include "CSprWalkBudget.h"
#include "ModeHelpers.h"
#include "SprMatrix.h"

#include <DX9_CNDxStdTexture.h>
#include <DX9_CNSprite.h>
#include <DX9_NDxStateCache.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNFileSys.h>
#include <ZivA_CNGameInterfaceX.h>

namespace {

constexpr int kMaxDepth = CSprWalkBudget::kMaxDepth;
// Equals no layer number, as -1 is the main resource and the others start at 0, so it excludes
// nothing.
constexpr int32_t kNoLayer = -2;
constexpr int32_t kFirstTrack = -1;

// The use stamp banks compare when they purge: the game's frame counter.
bool GameFrame(uint32_t* pFrame) {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (!game || !game->m_pBaseGame) return false;
  *pFrame = game->m_pBaseGame->GetFrameCounter();
  return true;
}

// Textures whose alpha is not a single bit pass nearly transparent texels.
DWORD AlphaRef(D3DFORMAT format, D3DCOLOR colour) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
      return 8;
    default:
      // A faded colour needs the low reference: at a diffuse alpha of 0x60 even an opaque texel
      // comes out at 96, which a reference of 128 would reject.
      return (colour >> 24) == 0xFF ? 128 : 8;
  }
}

}  // namespace

CSprAnim::CSprAnim(const CSprAnim& other) {
  CopyFrom(other);
}

CSprAnim& CSprAnim::operator=(const CSprAnim& other) {
  // Assigning an object to itself must be left out, since ReleaseAll would drop the very resources
  // to be copied.
  if (this != &other) {
    ReleaseAll();
    CopyFrom(other);
  }
  return *this;
}

CSprAnim::~CSprAnim() {
  ReleaseAll();
}

void CSprAnim::CopyFrom(const CSprAnim& other) {
  // Resources go through Copy and Set, so the new object holds its own references and its own
  // palette array.
  Copy(m_Main, other.m_Main);
  m_Layers.resize(other.m_Layers.size());
  for (size_t i = 0; i < m_Layers.size(); ++i) Copy(m_Layers[i], other.m_Layers[i]);
  m_dwFlip = other.m_dwFlip;
  m_fDepthSlope = other.m_fDepthSlope;
  m_dwPaletteFormat = other.m_dwPaletteFormat;
  m_fEnlarge = other.m_fEnlarge;
  m_Time = other.m_Time;
  m_bReady = other.m_bReady;
  m_bFailed = other.m_bFailed;
  m_bWalkLogged = other.m_bWalkLogged;
}

void CSprAnim::ReleaseAll() {
  for (t_Resource& layer : m_Layers) Drop(layer);
  m_Layers.clear();
  Drop(m_Main);
}

void CSprAnim::Set(t_Resource& res, CSprAnimData* pData, CImageBankHandle* pBank, const uint32_t* pPalette,
                   bool bBankFlag) {
  res.bActive = true;
  res.bBankFlag = bBankFlag;
  // Setting the same pointer again takes no second reference; a new one is counted before the old
  // one is let go.
  if (res.pData != pData) {
    if (pData) pData->AddUse();
    if (res.pData) res.pData->Release();
    res.pData = pData;
  }
  if (res.pBank != pBank) {
    if (pBank) pBank->AddRef();
    if (res.pBank) res.pBank->Release();
    res.pBank = pBank;
  }
  // The key belongs to the palette's contents, which this call may replace even when data and bank
  // stay the same.
  res.paletteKey.Forget();
  if (!pPalette) {
    res.pPalette.reset();
    return;
  }
  if (!res.pPalette) res.pPalette = std::make_unique<t_Palette>();
  // The source must hold as many entries as t_Palette. They are copied, so later changes to the
  // caller's array have no effect here.
  std::copy(pPalette, pPalette + res.pPalette->size(), res.pPalette->begin());
}

void CSprAnim::Drop(t_Resource& res) {
  if (res.pData) res.pData->Release();
  if (res.pBank) res.pBank->Release();
  res.pData = nullptr;
  res.pBank = nullptr;
  res.pPalette.reset();
  res.paletteKey.Forget();
  res.bActive = false;
}

void CSprAnim::Copy(t_Resource& to, const t_Resource& from) {
  Set(to, from.pData, from.pBank, from.pPalette ? from.pPalette->data() : nullptr, from.bBankFlag);
  // Set turns the flag on in any case, so the source's state is put back afterwards and a dropped
  // layer stays dropped in the copy.
  to.bActive = from.bActive;
}

void CSprAnim::SetAnim(CSprAnimData* pData, CImageBankHandle* pBank, const uint32_t* pPalette) {
  m_bReady = m_bFailed = false;
  SetResource(pData, pBank, pPalette, true);
}

// Keeps the load result already found, unlike SetAnim; if that was ready, drawing goes on and
// Usable skips the new data until it is loaded.
void CSprAnim::SetResource(CSprAnimData* pData, CImageBankHandle* pBank, const uint32_t* pPalette,
                           bool bBankFlag) {
  Set(m_Main, pData, pBank, pPalette, bBankFlag);
}

void CSprAnim::SetLayerResource(int32_t nIndex, CSprAnimData* pData, CImageBankHandle* pBank,
                                const uint32_t* pPalette, bool bBankFlag) {
  if (nIndex < 0) return;
  m_bReady = m_bFailed = false;
  // Index 3 on an empty list makes four layers, the first three with default contents.
  if (static_cast<size_t>(nIndex) >= m_Layers.size()) m_Layers.resize(nIndex + 1);
  Set(m_Layers[nIndex], pData, pBank, pPalette, bBankFlag);
}

void CSprAnim::ClearLayer(int32_t nIndex) {
  // The slot itself stays, so the numbers of later layers do not shift.
  if (GetLayer(nIndex)) Drop(m_Layers[nIndex]);
}

const CSprAnim::t_Resource* CSprAnim::GetLayer(int32_t nIndex) const {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_Layers.size() || !m_Layers[nIndex].bActive)
    return nullptr;
  return &m_Layers[nIndex];
}

void CSprAnim::Reset() {
  ReleaseAll();
  m_Time.Reset();
  m_bReady = m_bFailed = false;
}

// Gives -1 for failed, 0 for loading and 1 for ready; an inactive resource, or one with neither
// data nor bank, counts as ready. The data is judged first, so a bank error shows only once the
// data has loaded.
int CSprAnim::CheckResource(const t_Resource& res) {
  if (!res.bActive) return 1;
  if (res.pData) {
    if (res.pData->IsFailed()) return -1;
    if (!res.pData->IsLoaded()) return 0;
  }
  if (!res.pBank) return 1;
  if (res.pBank->m_dwError != IMGBNK_ERR_NONE) return -1;
  return res.pBank->IsReady() ? 1 : 0;
}

int CSprAnim::CheckLoaded() {
  if (m_bReady) return 1;
  if (m_bFailed) return -1;
  // With nothing set the answer is 1, but m_bReady stays false, so a resource set later is still
  // checked.
  if (!m_Main.bActive && m_Layers.empty()) return 1;
  const int main = CheckResource(m_Main);
  if (main == 0) return 0;
  bool failed = main < 0;
  // Layers count only when they have failed. One that is still loading does not hold back the
  // result, and its parts are skipped in drawing until its data is there.
  for (const t_Resource& layer : m_Layers) failed = failed || (layer.bActive && CheckResource(layer) < 0);
  if (failed) {
    m_bFailed = true;
    return -1;
  }
  if (m_Main.bActive && m_Main.pData) m_Time.m_nLength = m_Main.pData->GetImage().GetFirstAnimLength();
  m_bReady = true;
  return 1;
}

int CSprAnim::Preload(qvk::CNFileSys* pFileSys) {
  int result = CheckLoaded();
  // Waits at most twice; a result still at 0 after that is returned as it is.
  for (int attempt = 0; attempt < 2 && result == 0 && pFileSys; ++attempt) {
    pFileSys->WaitAll(true);
    result = CheckLoaded();
  }
  const float origin[3] = {0.0f, 0.0f, 0.0f};
  const float unit[2] = {1.0f, 1.0f};
  // Walks the frame at the present play time and fetches its textures, but DrawImage returns
  // before it uses the device, so a null one will do.
  Draw(nullptr, origin, unit, 0xFFFFFFFF, 0, SPRANIM_NO_DRAW);
  return result;
}

int CSprAnim::Draw(IDirect3DDevice9* pDevice, const float pos[3], const float scale[2], D3DCOLOR colour,
                   D3DCOLOR colour2, uint32_t dwFlags) {
  const uint32_t flags = Combine(dwFlags);
  // The combined flags may ask for one of the other two ways of drawing; those belong to DrawAlt
  // and DrawOriented.
  if (flags & (SPRANIM_ALT_DRAW | SPRANIM_ORIENTED)) return 0;
  const D3DMATRIX world = SprPlaced(pos, scale);
  return DrawFrame(pDevice, pos[1], world, nullptr, colour, colour2, flags);
}

int CSprAnim::DrawMatrix(IDirect3DDevice9* pDevice, const D3DMATRIX& world, D3DCOLOR colour, D3DCOLOR colour2,
                         uint32_t dwFlags) {
  const uint32_t flags = Combine(dwFlags);
  if (flags & (SPRANIM_ALT_DRAW | SPRANIM_ORIENTED)) return 0;
  // No position is passed, so drawing with depth by height measures from 0.
  return DrawFrame(pDevice, 0.0f, world, nullptr, colour, colour2, flags);
}

int CSprAnim::DrawAlt(IDirect3DDevice9* pDevice, const float pos[3], const float scale[2], D3DCOLOR colour,
                      D3DCOLOR colour2, uint32_t dwFlags) {
  const D3DMATRIX world = SprPlaced(pos, scale);
  // The vertical mirror is toggled, not set: it comes out on without the caller's flag and off
  // with it.
  const uint32_t flags = (Combine(dwFlags) | SPRANIM_ALT_DRAW) ^ SPRANIM_MIRROR_V;
  return DrawFrame(pDevice, pos[1], world, nullptr, colour, colour2, flags);
}

int CSprAnim::DrawOriented(IDirect3DDevice9* pDevice, const float pos[3], const float scale[2],
                           const D3DMATRIX* pOrientation, D3DCOLOR colour, D3DCOLOR colour2,
                           uint32_t dwFlags) {
  if (!pOrientation) return 0;
  const D3DMATRIX world = SprPlaced(pos, scale);
  const uint32_t flags = (Combine(dwFlags) | SPRANIM_ORIENTED) ^ SPRANIM_MIRROR_V;
  return DrawFrame(pDevice, pos[1], world, pOrientation, colour, colour2, flags);
}

int CSprAnim::DrawFrame(IDirect3DDevice9* pDevice, float anchorY, const D3DMATRIX& world,
                        const D3DMATRIX* pOrientation, D3DCOLOR colour, D3DCOLOR colour2, uint32_t dwFlags) {
  if (!m_bReady) return 0;
  // One budget serves the whole walk, nested cells included, so data that refers back to itself
  // still comes to an end.
  CSprWalkBudget budget;
  const t_Draw d{pDevice, anchorY, world, pOrientation, colour2, budget};
  // The local matrix starts as identity and the world matrix travels apart in t_Draw, because
  // oriented drawing hands it over separately.
  DrawAnim(d, *qvk::NGetIdentityMatrix(), colour, -1, 0, kFirstTrack, dwFlags, m_Time.IsLooped(), 0);
  budget.Report("draw", m_Main.pData ? m_Main.pData->GetFileName() : "", &m_bWalkLogged);
  return 0;
}

const CSprAnim::t_Resource* CSprAnim::Usable(int32_t nLayer) const {
  const t_Resource* res = nLayer == -1 ? &m_Main : GetLayer(nLayer);
  // GetLayer tests the active flag for layers only, so the main resource needs the test here.
  if (!res || !res->bActive || !res->pData || res->pData->IsFailed() || !res->pData->IsLoaded())
    return nullptr;
  return res;
}

void CSprAnim::DrawAnim(const t_Draw& d, const D3DMATRIX& local, D3DCOLOR colour, int32_t nLayer,
                        int32_t nAnim, int32_t nTrackId, uint32_t dwFlags, bool bLoop, int nDepth) {
  // Past the depth limit this branch draws nothing, while the parts beside it go on.
  const t_Resource* res = nDepth <= kMaxDepth ? Usable(nLayer) : nullptr;
  t_AnmdKey key;
  uint16_t type = 0;
  if (!res || !res->pData->GetImage().GetAnimKey(nAnim, nTrackId, m_Time.m_nPlayTime, bLoop, &key, &type) ||
      type > 1)
    return;
  // No layer is excluded here, so a cell reached through an animation may come from the layer that
  // a direct nest would be refused.
  DrawCell(d, SprThen(SprTranslation(key.x, key.y), local), colour, nLayer, key.nCell, dwFlags, bLoop,
           kNoLayer, nDepth);
}

void CSprAnim::DrawCell(const t_Draw& d, const D3DMATRIX& local, D3DCOLOR colour, int32_t nLayer,
                        uint32_t nCell, uint32_t dwFlags, bool bLoop, int32_t nExcluded, int nDepth) {
  // The excluded layer is that of the cell which nests this one: a cell of the main resource,
  // layer -1, cannot directly nest another cell of layer -1.
  const t_Resource* res = nLayer != nExcluded ? Usable(nLayer) : nullptr;
  const t_AnmdCell* cell = res ? res->pData->GetImage().FindCell(static_cast<int32_t>(nCell)) : nullptr;
  if (!cell) return;
  const uint32_t count = cell->nPartCount;
  const bool backwards = (dwFlags & SPRANIM_PARTS_BACKWARDS) != 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!d.budget.TakePart()) return;
    const uint32_t index = backwards ? count - 1 - i : i;
    // The count may exceed the parts held. With a count of 5 and 3 parts, the backward walk passes
    // over 4 and 3 and then draws 2, 1 and 0; the skipped ones use up budget too.
    if (index >= cell->parts.size()) continue;
    const t_AnmdCellPart& part = cell->parts[index];
    switch (part.nType) {
      case ANMD_PART_IMAGE:
        DrawImage(d, *res, *cell, index, local, colour, dwFlags);
        break;
      case ANMD_PART_NEST: {
        // A cell one level past the limit still draws its images up to its first nested part,
        // which ends the cell.
        if (nDepth > kMaxDepth) return;
        const D3DMATRIX m = SprThen(SprTurnedAt(part.fRotation, part.x, part.y), local);
        // The two mirror bits are toggled, so a mirrored part in a mirrored cell comes out
        // unmirrored: 1 and 1 give 0, 1 and 2 give 3.
        const uint32_t flags = dwFlags ^ (part.nFlags & 3);
        // For subtype 0 nRef is a cell number and the part's alpha fades the colour; for subtype 1
        // it is a track of animation nAnim and the colour passes unchanged.
        if (part.nSubType == 0)
          DrawCell(d, m, ScaleColorAlpha(colour, part.fAlpha), SprLayerOf(part.nLayer), part.nRef, flags,
                   bLoop, nLayer, nDepth + 1);
        else if (part.nSubType == 1)
          DrawAnim(d, m, colour, SprLayerOf(part.nLayer), part.nAnim, part.nRef, flags, bLoop, nDepth + 1);
        break;
      }
      case ANMD_PART_ANIM:
        // Stays in the same layer, and the part's own loop setting replaces the one handed down.
        DrawAnim(d, SprThen(SprTranslation(part.x, part.y), local), colour, nLayer, part.nAnimIndex,
                 kFirstTrack, dwFlags, part.bLoop, nDepth + 1);
        break;
      default:
        break;
    }
  }
}

qvk::CNDxStdTexture* CSprAnim::FetchTexture(const t_Resource& res, int32_t nImage) const {
  CImageBankHandle* bank = res.pBank;
  // Without the bank flag or a ready bank the images are left out, though nested parts are still
  // walked.
  if (!res.bBankFlag || !bank || !bank->IsReady()) return nullptr;
  // Stamped at each fetch, so a bank in use looks recent to a purge; without a game the old stamp
  // stays.
  GameFrame(&bank->m_dwUseTick);
  if (bank->m_bPalette)
    return bank->GetPalettedTexture(nImage, res.pPalette ? res.pPalette->data() : nullptr, m_dwPaletteFormat,
                                    &res.paletteKey);
  return bank->GetTexture(nImage, 0, false);
}

void CSprAnim::DrawImage(const t_Draw& d, const t_Resource& res, const t_AnmdCell& cell, uint32_t nPart,
                         const D3DMATRIX& local, D3DCOLOR colour, uint32_t dwFlags) {
  const t_AnmdCellPart& part = cell.parts[nPart];
  // Must come before the no-draw test, as Preload relies on this fetch.
  qvk::CNDxStdTexture* texture = FetchTexture(res, part.nImage);
  const bool oriented = (dwFlags & SPRANIM_ORIENTED) != 0;
  // The oriented draw needs its orientation; a caller's flag may ask for it without one.
  if (!texture || (dwFlags & SPRANIM_NO_DRAW) || (oriented && !d.pOrientation)) return;
  // A cell's stored matrices hold the normal size, so an enlarged part is placed anew with
  // m_fEnlarge.
  D3DMATRIX m = dwFlags & SPRANIM_ENLARGE ? SprThen(SprPartPlaced(part, cell.x, cell.y, m_fEnlarge), local)
                                          : SprThen(cell.placed[nPart], local);
  // Mirrors about the animation's own origin, hence after the local placement and before the world
  // matrix is added.
  if (dwFlags & 3) m = SprThen(m, SprMirror(dwFlags));
  if (!oriented) m = SprThen(m, d.world);

  qvk::t_NSpriteParam param;
  param.Init();
  param.m_pTexture = texture;
  param.m_SrcRect[0] = part.nSrcLeft;
  param.m_SrcRect[1] = part.nSrcTop;
  param.m_SrcRect[2] = part.nSrcLeft + part.nWidth;
  param.m_SrcRect[3] = part.nSrcTop + part.nHeight;
  param.m_Pivot[0] = part.nWidth / 2;
  param.m_Pivot[1] = part.nHeight / 2;
  param.m_dwFlags = part.nFlip & (qvk::NSPRITE_MIRROR_U | qvk::NSPRITE_MIRROR_V);
  param.m_Diffuse[0] = part.fAlpha != 1.0f ? ScaleColorAlpha(colour, part.fAlpha) : colour;
  param.m_Specular[0] = d.colour2;
  param.m_nBlendMode = part.nBlend;
  if ((dwFlags & SPRANIM_DEPTH_BY_HEIGHT) && !oriented) {
    // An image whose y is 20 more than the anchor's moves by 10 in depth at a slope of 0.5.
    // Oriented images are left out, since their matrix does not contain the world position.
    m._43 += (m._42 - d.anchorY) * m_fDepthSlope;
    param.m_fDepthSlope = dwFlags & SPRANIM_MIRROR_V ? -m_fDepthSlope : m_fDepthSlope;
  }
  qvk::NDxSetRenderState(d.pDevice, D3DRS_ALPHAREF, AlphaRef(texture->GetFormat(), param.m_Diffuse[0]));

  // Blended images test depth but leave it unwritten, unless the caller keeps the depth states.
  const bool depthStates =
      part.nBlend != 0 && ((dwFlags & SPRANIM_NO_DEPTH_TEST) || !(dwFlags & SPRANIM_KEEP_DEPTH));
  // SPRANIM_NO_DEPTH_TEST wins over SPRANIM_KEEP_DEPTH; an unblended image leaves both depth
  // states alone, whatever the flags.
  if (depthStates) {
    qvk::NDxSetRenderState(d.pDevice, D3DRS_ZENABLE, dwFlags & SPRANIM_NO_DEPTH_TEST ? FALSE : TRUE);
    qvk::NDxSetRenderState(d.pDevice, D3DRS_ZWRITEENABLE, FALSE);
  }
  if (oriented)
    qvk::CNSprite::DrawWorldEx(param, d.pDevice, &d.world, &m, d.pOrientation);
  else if (dwFlags & SPRANIM_ALT_DRAW)
    qvk::CNSprite::DrawWorld(param, d.pDevice, &m);
  else
    qvk::CNSprite::Draw(param, d.pDevice, &m);
  if (part.nBlend == 0) return;
  qvk::NDxSetBlendMode(d.pDevice, 0);
  if (depthStates) {
    // Sets both states on, whatever they were before; a caller with other settings has to pass
    // SPRANIM_KEEP_DEPTH to keep them.
    qvk::NDxSetRenderState(d.pDevice, D3DRS_ZENABLE, TRUE);
    qvk::NDxSetRenderState(d.pDevice, D3DRS_ZWRITEENABLE, TRUE);
  }
}
