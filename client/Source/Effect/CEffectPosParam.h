// Where an effect plays: a small counted object shared by a control object
// and every element it spawned. The first source says where the effect is,
// the second where it aims. Sources also carry a direction (2 mirrors), a
// second vector, a height and a link to the character the effect belongs to.
#pragma once

#include <Sys_CNVec.h>
#include <Sys_TNref_object.h>
#include <Sys_TNref_ptr.h>

#include <cstdint>

class CCharaDrawCl;
using EffectLink = qvk::TNsync_ref_object<CCharaDrawCl>;

class CEffectPosParam {
 public:
  CEffectPosParam() = default;
  virtual ~CEffectPosParam();
  CEffectPosParam& operator=(const CEffectPosParam&) = delete;

  virtual qvk::TNref_ptr<CEffectPosParam> Clone() const = 0;
  virtual bool IsValid() const { return false; }
  virtual qvk::CNVec3 GetPos() const { return {}; }
  virtual qvk::CNVec3 GetVec() const { return {}; }
  virtual int32_t GetDir() const { return 0; }
  virtual void SetPos(const qvk::CNVec3& /*pos*/) {}
  virtual void SetHeight(float fHeight) { m_fHeight = fHeight; }
  virtual float GetHeight() const { return m_fHeight; }
  // Lets go of the held link and holds the given one (one count each).
  virtual void SetLink(EffectLink* hLink);
  virtual EffectLink** GetLink() { return &m_hLink; }

 protected:
  // A copy holds its own count of the link.
  CEffectPosParam(const CEffectPosParam& other);

  EffectLink* m_hLink = nullptr;
  float m_fHeight = 96.0f;
};

using CEffectPosParamRef = qvk::TNref_ptr<CEffectPosParam>;
