/*
 * Manages the counted uses a face part holds on its animation data, image bank and image: sharing
 * adds one use each, and the destructor gives them back.
 */
#include "t_FacePartData.h"

#include "CImageBankHandle.h"
#include "CSprAnimData.h"

#include <ZivA_CNImage.h>

t_FacePartData::~t_FacePartData() {
  // Reset by hand because members are destroyed only after this body, when the resources would
  // already be released.
  pSprAnim.reset();
  if (pAnimData) pAnimData->Release();
  if (pBank) pBank->Release();
  if (pImage) pImage->Release();
}

// The pointers are overwritten without a release, so this part must not hold resources yet.
void t_FacePartData::ShareResources(const t_FacePartData& other) {
  pAnimData = other.pAnimData;
  pBank = other.pBank;
  pImage = other.pImage;
  if (pAnimData) pAnimData->AddUse();
  if (pBank) pBank->AddRef();
  if (pImage) ++pImage->m_nRefCount;
}

void t_FacePartData::CopySelectors(const t_FacePartData& other) {
  dwSex = other.dwSex;
  dwSize = other.dwSize;
  dwExpression = other.dwExpression;
  dwPart = other.dwPart;
  nEye = other.nEye;
  nChoker = other.nChoker;
  nGem = other.nGem;
  nGemPos = other.nGemPos;
  nHair = other.nHair;
  nMouth = other.nMouth;
  dwDrawKind = other.dwDrawKind;
  dwKey = other.dwKey;
  nLoopCount = other.nLoopCount;
}
