// The DirectX 8 effects a buffer can carry, each with its default settings.
// Echo and the two reverbs change the sound; the others pass it through.
#pragma once

#include <dsound.h>

#include <memory>
#include <vector>

namespace layer::dsound {

class Effect {
 public:
  virtual ~Effect() = default;
  // Works on interleaved stereo frames at the mixer's rate, in place.
  virtual void Process(float* stereo, int frames) = 0;
  const GUID& Class() const { return m_class; }
  const IID& Interface() const { return m_interface; }

 protected:
  Effect(const GUID& effectClass, const IID& iface) : m_class(effectClass), m_interface(iface) {}

 private:
  GUID m_class;
  IID m_interface;
};

// The effect of a class, or null for a class the layer does not know.
std::unique_ptr<Effect> MakeEffect(const GUID& effectClass);

// The COM object that stands for an attached effect.
IUnknown* MakeEffectObject(std::shared_ptr<Effect> effect);

}  // namespace layer::dsound
