// The banner a battle can show over its scene: a plate slides in from the
// right, a sound, a second image chosen by the banner's id slides in below
// it, and at the end it swells and fades out.
#pragma once

#include "Ui/CGWDrawContext.h"

#include <cstdint>

class CBtlBanner {
 public:
  static constexpr int32_t kLength = 150;
  static constexpr int32_t kFadeLength = 25;
  static constexpr int32_t kSwellLength = 10;
  static constexpr int32_t kSecondStart = 10;
  static constexpr int32_t kPlateImage = 9;
  static constexpr uint32_t kSound = 22;

  // False for id 0 (the banner stays off); a start restarts a running banner.
  bool Start(uint32_t dwId);
  void Update();
  int32_t Draw(CGWDrawContext* ctx, float x, float y);
  // The second image of a banner id: 10-59 for ids 1-50, else 0.
  static int32_t SecondImageFor(uint32_t dwId);

  uint8_t m_byActive = 0;
  uint8_t m_bySecondShown = 0;
  int32_t m_nFrame = 0;
  float m_fAlpha = 1.0f;
  float m_fScale = 1.0f;
  uint32_t m_dwId = 0;
  int32_t m_nFirstImage = 0;
  int32_t m_nSecondImage = 0;
  float m_afFirstOffset[2] = {};
  float m_afSecondOffset[2] = {};
};

using CBtlBannerCl = CBtlBanner;
