/*
 * Assembles a face portrait from part instances borrowed from the face part manager and draws them
 * on top of each other. BuildFromActor and BuildFromKind both reduce a six-word record to an
 * appearance and hand it to Build, which requests the parts slot by slot through Ask. Draw shows
 * nothing until a build has succeeded and the animated parts are loaded. The slots hold borrowed
 * pointers, so Release must give them back before the next Build, and the manager must outlive the
 * portrait because the destructor also releases.
 */
#include "CCharaFace.h"

#include "CActorCl.h"
#include "CFaceDataManager.h"
#include "FaceKeys.h"
#include "t_FacePartData.h"

#include <DX9_NDxStateCache.h>

namespace {

constexpr uint32_t kGameMasterFace = 4;
constexpr uint32_t kHappyFace = 3;
constexpr uint32_t kGameMasterFlag = 1u << 24;

// Checks pSprAnim as well as the kind, so callers may dereference it without a test of their own.
bool IsAnimated(const t_FacePartData* pPart) {
  return pPart != nullptr && pPart->dwDrawKind == FACEDRAW_ANIM && pPart->pSprAnim;
}

// Sampler 0 only, both texture axes.
void SetAddressModes(IDirect3DDevice9* pDevice, DWORD mode) {
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, mode);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, mode);
}

// The appearance that a character-kind record of six words describes.
t_CharaAppearance AppearanceOf(const uint32_t (&adwKind)[6]) {
  // The bytes 12 to 18 of the record, little-endian in words 3 and 4.
  const auto byte = [&](size_t n) { return static_cast<int8_t>(adwKind[n / 4] >> (8 * (n % 4))); };
  // The bytes are read as signed, so 0xFF becomes -1. For example, byte(18) is word 4 shifted
  // right by 16.
  t_CharaAppearance look;
  look.dwSkinKind = adwKind[0];
  look.dwSex = adwKind[1];
  look.nHairStyle = byte(12);
  look.nHairColour = byte(13);
  look.nFaceSize = byte(14);
  look.nEyeStyle = byte(15);
  look.nEyeColour = byte(16);
  look.nChokerStyle = byte(17);
  look.nChokerColour = byte(18);
  return look;
}

}  // namespace

CCharaFace::CCharaFace(CFaceDataManager* pManager) : m_pManager(pManager), m_dwCreateTime(timeGetTime()) {}

// The actor keeps no face id of its own (none of its records carries one),
// so a player's portrait shows the happy face.
bool CCharaFace::BuildFromActor(const CActorCl* pActor) {
  if (pActor == nullptr) return false;
  const uint32_t dwExpression = (pActor->GetStatusFlags() & kGameMasterFlag) != 0 ? kGameMasterFace : kHappyFace;
  const t_CharaAppearance look = AppearanceOf(pActor->m_adwCharaKind);
  return Build(&look, dwExpression);
}

bool CCharaFace::BuildFromKind(const std::array<uint8_t, 24>& desc, uint32_t dwExpression) {
  uint32_t adwKind[6] = {};
  // Byte i goes to word i / 4 at bit 8 * (i % 4), so byte 13 lands in word 3 from bit 8. Shifting
  // instead of copying keeps the result independent of the machine's byte order.
  for (size_t i = 0; i < desc.size(); ++i) adwKind[i / 4] |= uint32_t{desc[i]} << (8 * (i % 4));
  const t_CharaAppearance look = AppearanceOf(adwKind);
  // Has to precede Build, which overwrites the slot pointers and would lose the parts still held.
  Release();
  return Build(&look, dwExpression);
}

void CCharaFace::Ask(size_t nSlot, int32_t sex, uint32_t part, int32_t size, uint32_t expression,
                     int32_t style, uint32_t colour) {
  // Null when the manager supplies no such part. Build tests this for the face slot, and the other
  // users of the slots skip nulls.
  m_Parts[nSlot] = m_pManager->CreatePartFor(sex, part, size, expression, style, colour);
}

bool CCharaFace::Build(const t_CharaAppearance* pLook, uint32_t dwExpression) {
  if (pLook == nullptr || m_pManager == nullptr) return false;
  const uint32_t c = pLook->dwSkinKind == 2 ? 1 : 0;
  const auto s = static_cast<int32_t>(pLook->dwSex);
  const int32_t z = pLook->nFaceSize;
  // Each choker style spans 50 colour numbers: style 2 with colour 3 gives 103.
  const auto chokerColour = static_cast<uint32_t>(pLook->nChokerColour + 50 * pLook->nChokerStyle);
  // A single part holding the whole face is tried first. When it exists the other slots are not
  // requested, and it alone makes up the portrait.
  Ask(SLOT_FACE, s, FACEPART_ALL, z, dwExpression, 0, c);
  if (m_Parts[SLOT_FACE] == nullptr && dwExpression != kGameMasterFace) {
    Ask(SLOT_FACE, s, FACEPART_FACE, z, dwExpression, 0, c);
    Ask(SLOT_HAIR, s, FACEPART_HAIR, z, dwExpression, pLook->nHairStyle,
        static_cast<uint32_t>(pLook->nHairColour));
    Ask(SLOT_EYE, s, FACEPART_EYE, z, dwExpression, pLook->nEyeStyle,
        static_cast<uint32_t>(pLook->nEyeColour));
    Ask(SLOT_MOUTH, s, FACEPART_MOUTH, z, dwExpression, 0, 0);
    Ask(SLOT_CHOKER, s, FACEPART_CHOKER, z, dwExpression, pLook->nChokerStyle, chokerColour);
  } else if (m_Parts[SLOT_FACE] == nullptr) {
    // The game master's fallback uses fixed sex, size and skin colour instead of those of the
    // look. Draw then stops after the face slot, but IsReady still waits for any animated part in
    // the other slots.
    m_bFaceOnly = true;
    Ask(SLOT_FACE, 1, FACEPART_FACE, 1, kGameMasterFace, 0, 0);
    Ask(SLOT_HAIR, 1, FACEPART_HAIR, 1, kHappyFace, pLook->nHairStyle,
        static_cast<uint32_t>(pLook->nHairColour));
    Ask(SLOT_EYE, 1, FACEPART_EYE, 1, kHappyFace, pLook->nEyeStyle, static_cast<uint32_t>(pLook->nEyeColour));
    Ask(SLOT_MOUTH, 1, FACEPART_MOUTH, 1, kHappyFace, 0, 0);
    Ask(SLOT_CHOKER, 1, FACEPART_CHOKER, 1, kHappyFace, pLook->nChokerStyle, chokerColour);
  }
  for (t_FacePartData* pPart : m_Parts)
    if (IsAnimated(pPart)) pPart->pSprAnim->Preload(m_pManager->GetFileSys());
  m_bBuilt = true;
  return true;
}

void CCharaFace::Draw(IDirect3DDevice9* pDevice, int x, int y, D3DCOLOR colour) {
  if (!m_bBuilt || !IsReady() || pDevice == nullptr) return;
  // Clamping keeps texture filtering at an image's border from blending in texels of the opposite
  // edge.
  SetAddressModes(pDevice, D3DTADDRESS_CLAMP);
  const size_t count = m_bFaceOnly ? size_t{1} : size_t{SLOT_COUNT};
  for (size_t slot = 0; slot < count; ++slot)
    if (m_Parts[slot] != nullptr)
      m_pManager->DrawPart(m_Parts[slot], pDevice, static_cast<float>(x), static_cast<float>(y), colour);
  // Wrap is set outright, not restored from a saved value, so a caller that needs another mode
  // must set it again.
  SetAddressModes(pDevice, D3DTADDRESS_WRAP);
}

// Does nothing for an empty slot or a part that is not animated. nSlot is not range-checked and
// must be below SLOT_COUNT.
void CCharaFace::SetLoop(size_t nSlot, int32_t nCount) {
  t_FacePartData* pPart = m_Parts[nSlot];
  if (!m_bBuilt || !IsAnimated(pPart)) return;
  pPart->pSprAnim->SetLoop(nCount);
  pPart->nPlayStep = 1;
}

// The scale is stored in the part instances, not in this object, so it has no effect before Build
// and must be set again after a rebuild. The same holds for SetRotation.
void CCharaFace::SetScale(float x, float y) {
  for (t_FacePartData* pPart : m_Parts) {
    if (pPart == nullptr) continue;
    pPart->fScaleX = x;
    pPart->fScaleY = y;
  }
}

void CCharaFace::SetRotation(float angle) {
  for (t_FacePartData* pPart : m_Parts)
    if (pPart != nullptr) pPart->fRotation = angle;
}

// Empty slots and still parts count as ready, so a portrait that was never built also returns
// true; that is why Draw tests m_bBuilt separately.
bool CCharaFace::IsReady() const {
  for (t_FacePartData* pPart : m_Parts)
    if (IsAnimated(pPart) && pPart->pSprAnim->CheckLoaded() != 1) return false;
  return true;
}

void CCharaFace::Release() {
  // Makes repeated calls harmless, and ensures m_pManager is not null below, since Build succeeds
  // only with a manager.
  if (!m_bBuilt) return;
  for (t_FacePartData*& pPart : m_Parts) {
    m_pManager->ReleasePart(pPart);
    pPart = nullptr;
  }
  m_bBuilt = false;
  m_bFaceOnly = false;
}
