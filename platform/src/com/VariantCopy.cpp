/*
 * Makes a deep copy of a variant: arrays and strings are duplicated, interface pointers gain a
 * reference, and other values are copied as they are.
 */
#include <oaidl.h>

HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc) {
  if (pvargDest == nullptr || pvargSrc == nullptr) return E_INVALIDARG;
  // Clearing the target would destroy the source here.
  if (pvargDest == pvargSrc) return S_OK;
  const HRESULT cleared = VariantClear(pvargDest);
  if (FAILED(cleared)) return cleared;
  // Built aside, so a failed copy leaves the target empty.
  VARIANT copy = *pvargSrc;
  if ((copy.vt & VT_ARRAY) != 0) {
    if (copy.parray != nullptr) {
      const HRESULT hr = SafeArrayCopy(pvargSrc->parray, &copy.parray);
      if (FAILED(hr)) return hr;
    }
  } else if (copy.vt == VT_BSTR) {
    copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
    if (pvargSrc->bstrVal != nullptr && copy.bstrVal == nullptr) return E_OUTOFMEMORY;
  } else if ((copy.vt == VT_DISPATCH || copy.vt == VT_UNKNOWN) && copy.punkVal != nullptr) {
    copy.punkVal->AddRef();
  }
  *pvargDest = copy;
  return S_OK;
}
