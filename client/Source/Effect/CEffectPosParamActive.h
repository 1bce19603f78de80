// A position source that follows a position in memory (an actor's position,
// say). The followed memory is not held: whoever builds the source keeps it
// alive while the effect runs. Null pointers name the source's own fields.
#pragma once

#include "CEffectPosParamFixed.h"

class CEffectPosParamActive : public CEffectPosParamFixed {
 public:
  // Direction 6 in the own field unless a pointer names another.
  CEffectPosParamActive(const qvk::CNVec3* pPos, const qvk::CNVec3* pVec, const int32_t* pDir);
  CEffectPosParamActive(const qvk::CNVec3* pPos, const qvk::CNVec3* pVec, int32_t nDir);

  qvk::TNref_ptr<CEffectPosParam> Clone() const override;
  // The followed position plus the offset, lifted by half the height.
  qvk::CNVec3 GetPos() const override;
  qvk::CNVec3 GetVec() const override { return *m_pVec; }
  int32_t GetDir() const override { return *m_pDir; }
  // Keeps the difference to the followed position as the offset.
  void SetPos(const qvk::CNVec3& pos) override;

 private:
  CEffectPosParamActive(const CEffectPosParamActive& other);

  const qvk::CNVec3* m_pPos;
  qvk::CNVec3 m_vOffset;
  const qvk::CNVec3* m_pVec;
  const int32_t* m_pDir;
};
