// One face part: a registered part of the part table, or an instance handed
// out by the part manager with its own sprite animation and palette. Holds
// one use of each resource it refers to and lets them go when it dies.
#pragma once

#include "CSprAnim.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CImageBankHandle;
class CSprAnimData;
namespace qvk {
class CNImage;
}

enum : uint32_t { FACEDRAW_NONE = 0, FACEDRAW_ANIM = 1, FACEDRAW_IMAGE = 2 };

struct t_FacePartData {
  t_FacePartData() = default;
  ~t_FacePartData();
  t_FacePartData(const t_FacePartData&) = delete;
  t_FacePartData& operator=(const t_FacePartData&) = delete;
  // The resources of the other part, with a use each for this one.
  void ShareResources(const t_FacePartData& other);
  // The selecting numbers, draw kind, key and loop count of the other part.
  void CopySelectors(const t_FacePartData& other);

  uint32_t dwSex = 0;
  uint32_t dwSize = 0;
  uint32_t dwExpression = 0;
  uint32_t dwPart = 0;
  std::string strPackage;
  std::string strAnim;
  std::string strBank;
  std::string strImage;
  int32_t nEye = 0;
  int32_t nChoker = 0;
  int32_t nGem = 0;
  int32_t nGemPos = 0;
  int32_t nHair = 0;
  int32_t nMouth = 0;
  uint32_t dwColour = 0;
  CSprAnimData* pAnimData = nullptr;
  CImageBankHandle* pBank = nullptr;
  qvk::CNImage* pImage = nullptr;
  uint32_t dwDrawKind = FACEDRAW_NONE;
  uint32_t dwKey = 0;
  std::unique_ptr<CSprAnim> pSprAnim;
  std::unique_ptr<CSprAnim::t_Palette> pPalette;
  int32_t nPlayStep = 0;
  bool bLoaded = false;
  float fAnchorX = 48.0f;
  float fAnchorY = 48.0f;
  float fScaleX = 1.0f;
  float fScaleY = 1.0f;
  float fRotation = 0.0f;
  int32_t nLoopCount = -1;
};
