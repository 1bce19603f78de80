// The description of one element of one effect as the effect file gives it;
// filled by the loader, never changed afterwards. Subclasses add the values
// of the element's class.
#pragma once

#include "EffectKeys.h"
#include "t_EffectElementStartValues.h"
#include "t_EffectElementValues.h"

#include <Sys_CNVec.h>
#include <Sys_TNref_ptr.h>

#include <cstdint>
#include <string>
#include <vector>

class CEffectSrcParam : public t_EffectElementValues, public t_EffectElementStartValues {
 public:
  static constexpr uint32_t FLAG_HITBOX = 0x1000;

  CEffectSrcParam() = default;
  virtual ~CEffectSrcParam() = default;
  // A copy of the same class that shares nothing with this one.
  virtual qvk::TNref_ptr<CEffectSrcParam> Clone() const = 0;

  TEffectKeyList<t_EffectKeyV3> m_lstPosKeys;
  TEffectKeyList<t_EffectKeyV3> m_lstScaleKeys;
  TEffectKeyList<t_EffectKeyImage> m_lstImageKeys;
  TEffectKeyList<t_EffectKeyF> m_alstColorKeys[8];
  TEffectKeyList<t_EffectKeySound> m_lstSoundKeys;

 protected:
  CEffectSrcParam(const CEffectSrcParam&) = default;
  CEffectSrcParam& operator=(const CEffectSrcParam&) = default;

  // The copy of a subclass behind a new counted reference.
  template <class T>
  static qvk::TNref_ptr<CEffectSrcParam> CloneOf(const T& src) {
    return qvk::TNref_ptr<CEffectSrcParam>(new T(src));
  }
};

using CEffectSrcParamRef = qvk::TNref_ptr<CEffectSrcParam>;
