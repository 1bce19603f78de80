// The reference count of the layer's COM objects: one count per object,
// deleted at the last Release. Each class answers QueryInterface itself.
#pragma once

#include <unknwn.h>

#include <atomic>

namespace layer {

template <class... Interfaces>
class ComObject : public Interfaces... {
 public:
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  // Hands out this object as the interface, with one more reference.
  template <class Interface>
  HRESULT Give(Interface* self, void** ppv) {
    *ppv = self;
    AddRef();
    return S_OK;
  }

 private:
  std::atomic<ULONG> m_refs{1};
};

}  // namespace layer
