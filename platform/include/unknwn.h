// The COM base interface and interface identity. Objects of the layer count
// their references per interface, as the platform's do, so a Release that
// returns 0 means that interface is gone.
#pragma once

#include <win32.h>

#include <cstring>

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
  return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
inline bool operator==(REFGUID a, REFGUID b) {
  return IsEqualGUID(a, b);
}

extern const IID IID_IUnknown;
