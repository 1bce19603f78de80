// BSTR: a 32-bit byte count, then the characters and a terminator; the
// pointer handed out is to the characters.
#include <oaidl.h>

#include <cstdlib>
#include <cstring>

BSTR SysAllocString(const OLECHAR* psz) {
  if (psz == nullptr) return nullptr;
  size_t length = 0;
  while (psz[length] != 0) ++length;
  return SysAllocStringLen(psz, static_cast<UINT>(length));
}

// With two-byte characters, len 5 allocates 4 + 12 = 16 bytes and stores 10 as the count. A null
// psz gives a zeroed string of that length to fill in. The terminator comes from calloc, and NULs
// inside psz are copied like other characters.
BSTR SysAllocStringLen(const OLECHAR* psz, UINT len) {
  auto* block = static_cast<char*>(std::calloc(1, sizeof(uint32_t) + (size_t{len} + 1) * sizeof(OLECHAR)));
  if (block == nullptr) return nullptr;
  const uint32_t bytes = static_cast<uint32_t>(len * sizeof(OLECHAR));
  std::memcpy(block, &bytes, sizeof(bytes));
  auto* text = reinterpret_cast<OLECHAR*>(block + sizeof(uint32_t));
  if (psz != nullptr) std::memcpy(text, psz, size_t{len} * sizeof(OLECHAR));
  return text;
}

void SysFreeString(BSTR bstr) {
  if (bstr != nullptr) std::free(reinterpret_cast<char*>(bstr) - sizeof(uint32_t));
}

// Reads the count in front of the text, so embedded NULs count as characters.
UINT SysStringLen(BSTR bstr) {
  if (bstr == nullptr) return 0;
  uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<char*>(bstr) - sizeof(uint32_t), sizeof(bytes));
  return bytes / sizeof(OLECHAR);
}

void VariantInit(VARIANT* pvarg) {
  std::memset(pvarg, 0, sizeof(*pvarg));
}

HRESULT VariantClear(VARIANT* pvarg) {
  if (pvarg == nullptr) return E_INVALIDARG;
  // VT_ARRAY is a flag joined to the element type, so it is tested as a bit and before the plain
  // types. A locked array fails here and leaves the variant as it was.
  if ((pvarg->vt & VT_ARRAY) != 0) {
    if (pvarg->parray != nullptr && FAILED(SafeArrayDestroy(pvarg->parray))) return DISP_E_ARRAYISLOCKED;
  } else if (pvarg->vt == VT_BSTR) {
    SysFreeString(pvarg->bstrVal);
  } else if ((pvarg->vt == VT_DISPATCH || pvarg->vt == VT_UNKNOWN) && pvarg->punkVal != nullptr) {
    pvarg->punkVal->Release();
  }
  VariantInit(pvarg);
  return S_OK;
}
