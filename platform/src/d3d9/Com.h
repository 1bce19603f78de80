// Reference counting for the layer's Direct3D objects.
#pragma once

#include <d3d9.h>

#include <initializer_list>

namespace layer::d3d9 {

class Device;

// The public count of an object; it is deleted at 0 unless Retained says it
// still has a use (a binding, an owner).
template <class Interface>
class Counted : public Interface {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override {
    if (count_++ == 0) OnFirstReference();
    return count_;
  }
  ULONG STDMETHODCALLTYPE Release() override {
    if (count_ == 0) return 0;
    ULONG left = --count_;
    if (left == 0) {
      OnLastReference();
      if (!Retained()) delete this;
    }
    return left;
  }
  ULONG PublicCount() const { return count_; }

 protected:
  explicit Counted(ULONG initial) : count_(initial) {}
  virtual void OnFirstReference() {}
  virtual void OnLastReference() {}
  virtual bool Retained() const { return false; }
  // Deletes an object nobody references once its last private use ends.
  void DeleteIfUnused() {
    if (count_ == 0 && !Retained()) delete this;
  }

 private:
  ULONG count_;
};

// Answers QueryInterface for an object that has IUnknown and the listed
// interfaces (single inheritance, so one pointer serves them all).
inline HRESULT AnswerQuery(IUnknown* self, REFIID riid, void** object,
                           std::initializer_list<const IID*> iids) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  bool found = riid == IID_IUnknown;
  for (const IID* iid : iids) found = found || riid == *iid;
  if (!found) return E_NOINTERFACE;
  self->AddRef();
  *object = self;
  return S_OK;
}

}  // namespace layer::d3d9
