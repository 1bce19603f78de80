// The COM base interface and interface identity. Objects of the layer count
// their references per interface, as the platform's do, so a Release that
// returns 0 means that interface is gone.
#pragma once

#include <win32.h>

#include <cstring>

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

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
  return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
inline bool operator==(REFGUID a, REFGUID b) {
  return IsEqualGUID(a, b);
}

// IID of IUnknown.
extern const IID IID_IUnknown;
