/*
 * Keeps the portraits of the stage and animates each through five tween tracks. Create supplies
 * the face data that Add builds from, RegisterFace stores the descriptions Add looks up, and the
 * later calls push segments onto a character's tracks. IsBusy polls the tracks and deletes
 * characters marked by FadeOut, while Draw reads the current values. A pointer from Find therefore
 * ends with the IsBusy or Clear that removes its character.
 */
#include "CSkitCharaPart.h"

#include "CGWImageSrcManager.h"
#include "CGWUiSkinManager.h"
#include "FaceSkin.h"

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kClearWhite = 0x00FFFFFF;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kPerMille = 0.001f;
constexpr float kFaceCentre = 48.0f;

enum : uint32_t { kOpScale = 1, kOpRotate = 2, kOpShake = 3, kOpTint = 4 };

std::array<uint8_t, 24> DefaultFace() {
  std::array<uint8_t, 24> face{};
  face[0] = 1;
  face[4] = 1;
  return face;
}

}  // namespace

bool CSkitChara::IsBusy() {
  // The returned values are not needed here; the tracks are polled before their step counts are
  // read below.
  m_Pos.Get();
  m_Colour.Get();
  m_Scale.Get();
  m_Rotation.Get();
  m_Shake.Get();
  // A shake can end on an offset other than (0, 0), which would leave the portrait displaced, so
  // the track is replaced by a fresh one.
  if (m_Shake.GetStepCount() == 0 && !(m_Shake.GetCurrent() == t_TweenPoint{})) m_Shake = CTweenPoint();
  return m_Pos.GetStepCount() + m_Colour.GetStepCount() + m_Scale.GetStepCount() + m_Rotation.GetStepCount() +
             m_Shake.GetStepCount() !=
         0;
}

t_TweenPoint CSkitChara::DrawPoint(int32_t nOriginX, int32_t nOriginY) {
  const t_TweenPoint pos = m_Pos.Get();
  const t_TweenPoint shake = m_Shake.Get();
  return {nOriginX + pos.x + shake.x, nOriginY + pos.y + shake.y};
}

void CSkitChara::Draw(IDirect3DDevice9* pDevice, int32_t nOriginX, int32_t nOriginY, CGWImageSrcManager* pFrame) {
  if (m_pFace == nullptr || !m_bVisible) return;
  const t_TweenPoint at = DrawPoint(nOriginX, nOriginY);
  const uint32_t colour = m_Colour.Get();
  const t_TweenVec2 scale = m_Scale.Get();
  const float rotation = m_Rotation.Get();
  if (pFrame != nullptr)
    pFrame->DrawImageCentred(pDevice, kFaceFrameImage, static_cast<float>(at.x) + kFaceCentre,
                             static_cast<float>(at.y) + kFaceCentre, scale.x, scale.y, rotation, colour);
  m_pFace->SetScale(scale.x, scale.y);
  m_pFace->SetRotation(rotation);
  m_pFace->Draw(pDevice, at.x, at.y, colour);
}

CSkitCharaPart::CSkitCharaPart() = default;
CSkitCharaPart::~CSkitCharaPart() = default;

void CSkitCharaPart::Create(CFaceDataManager* pFaces, CGWImageSrcManager* pImages) {
  m_pFaces = pFaces;
  m_pImages = pImages;
  m_pFaceSkin.reset();
  if (pImages == nullptr) return;
  auto pSkin = std::make_unique<CGWUiSkinManager>();
  // The skin is kept only when it loads, and Draw takes its presence as the sign that face windows
  // can be drawn.
  if (pSkin->LoadWithImages(kFaceSkinFile, kFaceFrameSkin.data(), pImages)) m_pFaceSkin = std::move(pSkin);
}

void CSkitCharaPart::RegisterFace(uint32_t dwFaceId, const uint8_t* p) {
  if (m_Faces.count(dwFaceId) != 0) return;
  std::array<uint8_t, 24> face{};
  // Record bytes 8 to 11 become face bytes 0 to 3 and bytes 12 to 15 become 4 to 7. The single
  // bytes after them are reordered, and face bytes not set here stay zero. The record must hold at
  // least 28 bytes.
  for (int i = 0; i < 4; ++i) {
    face[i] = p[8 + i];
    face[4 + i] = p[12 + i];
  }
  face[14] = p[16];
  face[15] = p[20];
  face[12] = p[24];
  face[13] = p[25];
  face[16] = p[26];
  face[18] = p[27];
  m_Faces[dwFaceId] = face;
}

bool CSkitCharaPart::Add(uint32_t dwId, uint32_t dwFaceId, int32_t nExpression, int16_t x, int16_t y,
                         uint32_t dwCurve) {
  if (m_Charas.count(dwId) != 0) return false;
  auto pChara = std::make_unique<CSkitChara>();
  const auto face = m_Faces.find(dwFaceId);
  // An unregistered face id is no error; the character gets the default description.
  pChara->m_FaceDesc = face != m_Faces.end() ? face->second : DefaultFace();
  if (nExpression >= 0) pChara->m_nExpression = nExpression;
  pChara->m_pFace = std::make_unique<CCharaFace>(m_pFaces);
  // The face is built before the character enters the map, so a failure leaves no trace of it.
  if (!pChara->m_pFace->BuildFromKind(pChara->m_FaceDesc, static_cast<uint32_t>(pChara->m_nExpression))) return false;
  pChara->m_pFace->SetEyeLoop(-1);
  pChara->m_Pos.Push(kTweenStep, 0, {x, y});
  // The colour track begins at 0x00FFFFFF, so moving to opaque white changes nothing but the
  // alpha.
  pChara->m_Colour.Push(dwCurve, kFadeMs, kOpaqueWhite);
  m_Charas.emplace(dwId, std::move(pChara));
  return true;
}

CSkitChara* CSkitCharaPart::Find(uint32_t dwId) const {
  const auto found = m_Charas.find(dwId);
  return found != m_Charas.end() ? found->second.get() : nullptr;
}

void CSkitCharaPart::FadeOut(uint32_t dwId, uint32_t dwCurve) {
  if (CSkitChara* pChara = Find(dwId)) {
    pChara->m_Colour.Push(dwCurve, kFadeMs, kClearWhite);
    // The character stays in the map while it fades; IsBusy erases it once all its tracks are
    // empty, so a long move delays that. Its open speech lines end at their next update.
    pChara->m_bRemoveWhenIdle = true;
  }
}

void CSkitCharaPart::SetName(uint32_t dwId, const std::u16string& name) {
  if (CSkitChara* pChara = Find(dwId)) pChara->m_Name = name;
}

void CSkitCharaPart::Move(uint32_t dwId, int16_t x, int16_t y, uint32_t dwCurve, uint32_t dwDuration) {
  if (CSkitChara* pChara = Find(dwId)) pChara->m_Pos.Push(dwCurve, dwDuration, {x, y});
}

void CSkitCharaPart::Change(uint32_t dwId, int32_t nExpression, uint32_t dwOperation, int32_t a, int32_t b,
                            uint32_t dwDuration, uint32_t dwCurve) {
  CSkitChara* pChara = Find(dwId);
  if (pChara == nullptr) return;
  if (nExpression >= 0) pChara->m_nExpression = nExpression;
  // The face is rebuilt on each change, even when a negative expression keeps the old one.
  if (pChara->m_pFace != nullptr)
    pChara->m_pFace->BuildFromKind(pChara->m_FaceDesc, static_cast<uint32_t>(pChara->m_nExpression));
  switch (dwOperation) {
    case kOpScale:
      // Scales arrive in thousandths, so 1500 means 1.5; the rotation below arrives in whole
      // degrees, so 90 becomes about 1.571 radians.
      pChara->m_Scale.Push(dwCurve, dwDuration, {a * kPerMille, b * kPerMille});
      break;
    case kOpRotate:
      pChara->m_Rotation.Push(dwCurve, dwDuration, a * kDegreesToRadians);
      break;
    case kOpShake:
      // A shake always uses the random curve; dwCurve is ignored.
      pChara->m_Shake.Push(kTweenRandom, dwDuration, {a, b});
      break;
    case kOpTint:
      // The bits of a are taken as the 32-bit colour, so a negative number is valid and simply has
      // the top alpha bit set.
      pChara->m_Colour.Push(dwCurve, dwDuration, static_cast<uint32_t>(a));
      break;
    default:
      break;
  }
}

bool CSkitCharaPart::IsBusy() {
  bool bBusy = false;
  for (auto it = m_Charas.begin(); it != m_Charas.end();) {
    const bool bCharaBusy = it->second->IsBusy();
    // Without a face there is nothing to fade, so such a character goes at once even if its tracks
    // still run. An erased character does not count towards the busy result.
    if ((!bCharaBusy || it->second->m_pFace == nullptr) && it->second->m_bRemoveWhenIdle) {
      it = m_Charas.erase(it);
      continue;
    }
    bBusy = bBusy || bCharaBusy;
    ++it;
  }
  return bBusy;
}

void CSkitCharaPart::Clear() {
  // Registered faces go too, so they must be registered again before the next Add; the face data,
  // images and skin from Create remain.
  m_Charas.clear();
  m_Faces.clear();
}

void CSkitCharaPart::Draw(IDirect3DDevice9* pDevice, int32_t nOriginX, int32_t nOriginY) {
  CGWImageSrcManager* pFrame = m_pFaceSkin != nullptr ? m_pImages : nullptr;
  for (auto& [id, pChara] : m_Charas) pChara->Draw(pDevice, nOriginX, nOriginY, pFrame);
}
