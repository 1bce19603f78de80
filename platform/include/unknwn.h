// The COM base interface: reference counting and interface queries.
#pragma once

#include "win32/types.h"

#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method

struct IUnknown {
  // S_OK and a counted reference when the object has the interface, else
  // E_NOINTERFACE and a null result.
  STDMETHOD(QueryInterface)(REFIID riid, void** object) = 0;
  // The new reference count.
  STDMETHOD_(ULONG, AddRef)() = 0;
  // The new reference count; the object is gone when it reaches 0.
  STDMETHOD_(ULONG, Release)() = 0;

 protected:
  virtual ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}

// IID of IUnknown.
extern const IID IID_IUnknown;
