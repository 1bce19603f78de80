// Key records of the effect file's tracks: each starts with its frame; the
// tracks keep them in ascending frame order.
#pragma once

#include <Sys_CNVec.h>

#include <cstdint>
#include <string>
#include <vector>

struct t_EffectKeyF {
  int32_t m_nFrame = 0;
  float m_fValue = 0.0f;
  uint8_t m_bLerp = 0;  // non-zero: interpolate towards the next key
};

struct t_EffectKeyV2 {
  int32_t m_nFrame = 0;
  float m_afValue[2] = {};
  uint8_t m_bLerp = 0;
};

struct t_EffectKeyV3 {
  int32_t m_nFrame = 0;
  qvk::CNVec3 m_vValue;
  uint8_t m_bLerp = 0;
};

struct t_EffectKeyV4 {
  int32_t m_nFrame = 0;
  float m_afValue[4] = {};
  uint8_t m_bLerp = 0;
};

struct t_EffectKeySound {
  int32_t m_nFrame = 0;
  int32_t m_nSoundId = 0;
  uint32_t m_dwSoundFlags = 0x200;
  float m_anSoundArg[3] = {};  // a fixed position x, y, z
  int32_t m_nState = 0;        // run time only
};

struct t_EffectKeyImage {
  int32_t m_nFrame = 0;
  std::string m_strImage;
  int32_t m_anRect[4] = {};  // x, y, width, height in pixels
};

struct t_EffectKeyCamera {
  int32_t m_nFrame = 0;
  uint32_t m_dwCamFlags = 1;  // bits 0-3: the anchor of the camera position
  qvk::CNVec3 m_vCamOffset;
  qvk::CNVec3 m_vCamAngle{0.08726647f, 0.0f, 0.0f};  // pitch, yaw, roll
  float m_fCamDist = 0.0f;
  uint8_t m_bLerp = 0;
};

template <class K>
using TEffectKeyList = std::vector<K>;
