// A minimal dispatch object: counted, answers IUnknown and IDispatch, has no
// type information; T supplies Invoke.
#pragma once

#include <oaidl.h>

#include <atomic>

namespace qvk {

template <class T>
class CIDispatchObject : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IDispatch)) return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_lRefCount; }
  ULONG Release() override {
    const ULONG left = --m_lRefCount;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Names are not mapped; the caller's ids stay as they are.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return S_OK; }

 protected:
  virtual ~CIDispatchObject() = default;

 private:
  std::atomic<ULONG> m_lRefCount{1};
};

}  // namespace qvk
