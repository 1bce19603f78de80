// A position source that follows a field actor (battle id 0) or a battle
// actor by uid. An actor that has left gives its offset as the position,
// direction 0, and ignores SetPos.
#pragma once

#include "CEffectPosParam.h"

#include <cstdint>

class CActorCl;
class CActorListCl;
class CBtlActorCl;

class CEffectPosParamActorCl : public CEffectPosParam {
 public:
  CEffectPosParamActorCl(uint64_t uUid, uint64_t uBattleId, const qvk::CNVec3& offset)
      : m_uUid(uUid), m_uBattleId(uBattleId), m_vOffset(offset) {}

  qvk::TNref_ptr<CEffectPosParam> Clone() const override {
    return qvk::TNref_ptr<CEffectPosParam>(new CEffectPosParamActorCl(*this));
  }
  bool IsValid() const override;
  qvk::CNVec3 GetPos() const override;
  qvk::CNVec3 GetVec() const override { return {}; }
  int32_t GetDir() const override;
  void SetPos(const qvk::CNVec3& pos) override;

 private:
  CEffectPosParamActorCl(const CEffectPosParamActorCl&) = default;
  // The own character's floor actor list; null without a followed uid.
  const CActorListCl* OwnList() const;
  // The followed actor's position and direction; false when it is not there
  // (a battle actor is looked for in the battle on the own floor).
  bool Followed(qvk::CNVec3& pos, int32_t& dir) const;
  // The position of a found field actor, measured from its floor's camera.
  qvk::CNVec3 ActorPos(const CActorCl& actor) const;
  // The position of a found battle actor, lifted by half the height.
  qvk::CNVec3 BattlePos(const CBtlActorCl& actor) const;

  uint64_t m_uUid;
  uint64_t m_uBattleId;
  qvk::CNVec3 m_vOffset;
};
