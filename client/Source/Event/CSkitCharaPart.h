// The characters of the skit stage: face descriptions by face id and the
// characters by id, each a face portrait with its tween tracks of position,
// colour, scale, rotation and shake offset.
#pragma once

#include "CCharaFace.h"
#include "CTweenTrack.h"

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CGWImageSrcManager;
class CGWUiSkinManager;

class CSkitChara {
 public:
  static constexpr int32_t kDefaultExpression = 3;

  // Busy while a track has segments; the shake offset returns to (0, 0)
  // once its track is empty.
  bool IsBusy();
  // The top-left of the portrait: origin + position + shake offset.
  t_TweenPoint DrawPoint(int32_t nOriginX, int32_t nOriginY);
  // The face window first when pFrame is given, then the face.
  void Draw(IDirect3DDevice9* pDevice, int32_t nOriginX, int32_t nOriginY, CGWImageSrcManager* pFrame);

  std::unique_ptr<CCharaFace> m_pFace;

  std::array<uint8_t, 24> m_FaceDesc{};
  int32_t m_nExpression = kDefaultExpression;
  bool m_bVisible = true;
  std::u16string m_Name;
  bool m_bRemoveWhenIdle = false;
  CTweenPoint m_Pos;
  CTweenColor m_Colour{0x00FFFFFF};
  CTweenVec2 m_Scale{{1.0f, 1.0f}};
  CTweenFloat m_Rotation;
  CTweenPoint m_Shake;
};

class CSkitCharaPart {
 public:
  static constexpr uint32_t kFadeMs = 1000;

  CSkitCharaPart();
  ~CSkitCharaPart();
  CSkitCharaPart(const CSkitCharaPart&) = delete;
  CSkitCharaPart& operator=(const CSkitCharaPart&) = delete;

  // Where the portraits' parts come from, and the UI images the face window
  // is drawn from (no face windows without them or without the face skin).
  void Create(CFaceDataManager* pFaces, CGWImageSrcManager* pImages);
  bool HasFaceSkin() const { return m_pFaceSkin != nullptr; }

  // Record 212: a face id keeps the first description it was given.
  void RegisterFace(uint32_t dwFaceId, const uint8_t* pRecord);
  // Record 213: fades in over a second at (x, y), blinking; a taken id keeps
  // its character, and a face that cannot be built adds none.
  bool Add(uint32_t dwId, uint32_t dwFaceId, int32_t nExpression, int16_t x, int16_t y, uint32_t dwCurve);
  CSkitChara* Find(uint32_t dwId) const;
  void FadeOut(uint32_t dwId, uint32_t dwCurve);
  void SetName(uint32_t dwId, const std::u16string& name);
  void Move(uint32_t dwId, int16_t x, int16_t y, uint32_t dwCurve, uint32_t dwDuration);
  // Record 217: the expression (negative keeps it), then 1 scale, 2 rotate,
  // 3 shake, 4 tint.
  void Change(uint32_t dwId, int32_t nExpression, uint32_t dwOperation, int32_t a, int32_t b,
              uint32_t dwDuration, uint32_t dwCurve);
  // Also deletes the characters that are to go and are idle.
  bool IsBusy();
  void Clear();
  // In ascending id order, the visible characters with a face.
  void Draw(IDirect3DDevice9* pDevice, int32_t nOriginX, int32_t nOriginY);
  size_t GetCount() const { return m_Charas.size(); }

 private:
  CFaceDataManager* m_pFaces = nullptr;
  CGWImageSrcManager* m_pImages = nullptr;
  std::unique_ptr<CGWUiSkinManager> m_pFaceSkin;
  std::map<uint32_t, std::array<uint8_t, 24>> m_Faces;
  std::map<uint32_t, std::unique_ptr<CSkitChara>> m_Charas;
};
