// One-dimensional safe arrays. The element type is kept in the feature bits
// (and the element size), which is all SafeArrayDestroy and SafeArrayCopy
// need to free or copy the elements.
#include <oaidl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// How one supported element type is stored: its size, and the feature bit that later tells which
// clean-up its elements need. Plain numbers have no bit and need no clean-up.
struct ElementKind {
  VARTYPE vt;
  ULONG size;
  USHORT features;
};

constexpr ElementKind kKinds[] = {
    {VT_UI1, sizeof(BYTE), 0},
    {VT_I2, sizeof(SHORT), 0},
    {VT_I4, sizeof(LONG), 0},
    {VT_BOOL, sizeof(VARIANT_BOOL), 0},
    {VT_BSTR, sizeof(BSTR), FADF_BSTR},
    {VT_UNKNOWN, sizeof(IUnknown*), FADF_UNKNOWN},
    {VT_DISPATCH, sizeof(IDispatch*), FADF_DISPATCH},
    {VT_VARIANT, sizeof(VARIANT), FADF_VARIANT},
};

// Null for a type outside the table, which makes SafeArrayCreateVector return null too.
const ElementKind* FindKind(VARTYPE vt) {
  for (const ElementKind& kind : kKinds)
    if (kind.vt == vt) return &kind;
  return nullptr;
}

// Builds an unlocked array with zeroed elements. Zero is a valid empty value for each kind (null
// string, null pointer, VT_EMPTY), so an array can be destroyed even when only half filled.
SAFEARRAY* Allocate(ULONG size, USHORT features, LONG lower, ULONG count) {
  auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
  if (array == nullptr) return nullptr;
  // An empty array still gets room for one element, since calloc may return null for a zero count
  // and that would look like a failure.
  array->pvData = std::calloc(count == 0 ? 1 : count, size);
  if (array->pvData == nullptr) {
    std::free(array);
    return nullptr;
  }
  array->cDims = 1;
  array->fFeatures = features;
  array->cbElements = size;
  array->rgsabound[0] = {count, lower};
  return array;
}

// Gives up what the elements own but not the memory they lie in; SafeArrayDestroy frees that
// afterwards.
void FreeElements(SAFEARRAY* psa) {
  const ULONG count = psa->rgsabound[0].cElements;
  if ((psa->fFeatures & FADF_BSTR) != 0) {
    auto* strings = static_cast<BSTR*>(psa->pvData);
    for (ULONG i = 0; i < count; ++i) SysFreeString(strings[i]);
  } else if ((psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) != 0) {
    auto* objects = static_cast<IUnknown**>(psa->pvData);
    for (ULONG i = 0; i < count; ++i)
      if (objects[i] != nullptr) objects[i]->Release();
  } else if ((psa->fFeatures & FADF_VARIANT) != 0) {
    auto* variants = static_cast<VARIANT*>(psa->pvData);
    for (ULONG i = 0; i < count; ++i) VariantClear(&variants[i]);
  }
}

// Fills a zeroed array of the same shape so that it holds its own strings and references. After a
// failure the target is still fit for SafeArrayDestroy, which SafeArrayCopy relies on.
HRESULT CopyElements(const SAFEARRAY* from, SAFEARRAY* to) {
  const ULONG count = from->rgsabound[0].cElements;
  // VariantCopy clears its target first, so it needs zeroed slots; copying the bits beforehand
  // would make it free the source's contents.
  if ((from->fFeatures & FADF_VARIANT) != 0) {
    const auto* source = static_cast<const VARIANT*>(from->pvData);
    auto* target = static_cast<VARIANT*>(to->pvData);
    for (ULONG i = 0; i < count; ++i) {
      const HRESULT hr = VariantCopy(&target[i], &source[i]);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }
  std::memcpy(to->pvData, from->pvData, size_t{count} * from->cbElements);
  if ((from->fFeatures & FADF_BSTR) != 0) {
    auto* strings = static_cast<BSTR*>(to->pvData);
    for (ULONG i = 0; i < count; ++i) {
      if (strings[i] == nullptr) continue;
      // Until this line the slot holds the source's pointer, which is why it can serve as the text
      // to duplicate.
      strings[i] = SysAllocStringLen(strings[i], SysStringLen(strings[i]));
      if (strings[i] != nullptr) continue;
      // The rest still point at the source's strings: not ours to free.
      std::fill(strings + i, strings + count, nullptr);
      return E_OUTOFMEMORY;
    }
  } else if ((from->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) != 0) {
    auto* objects = static_cast<IUnknown**>(to->pvData);
    for (ULONG i = 0; i < count; ++i)
      if (objects[i] != nullptr) objects[i]->AddRef();
  }
  return S_OK;
}

// Serves both bound queries. Dimensions are numbered from 1 and the upper bound is inclusive:
// lower 1 with 3 elements gives 3, lower 0 with none gives -1.
HRESULT Bound(SAFEARRAY* psa, UINT nDim, LONG* out, bool upper) {
  if (psa == nullptr || out == nullptr) return E_INVALIDARG;
  if (nDim != 1) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& bound = psa->rgsabound[0];
  *out = upper ? bound.lLbound + static_cast<LONG>(bound.cElements) - 1 : bound.lLbound;
  return S_OK;
}

}  // namespace

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  const ElementKind* kind = FindKind(vt);
  if (kind == nullptr) return nullptr;
  return Allocate(kind->size, kind->features, lLbound, cElements);
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (psa == nullptr || ppvData == nullptr) return E_INVALIDARG;
  // SafeArrayDestroy refuses while a lock is left, so the pointer handed out stays valid until the
  // matching SafeArrayUnaccessData.
  ++psa->cLocks;
  *ppvData = psa->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) {
  if (psa == nullptr) return E_INVALIDARG;
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  return Bound(psa, nDim, plLbound, false);
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  return Bound(psa, nDim, plUbound, true);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (psa == nullptr) return S_OK;
  if (psa->cLocks != 0) return DISP_E_ARRAYISLOCKED;
  FreeElements(psa);
  std::free(psa->pvData);
  std::free(psa);
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (psa == nullptr || ppsaOut == nullptr) return E_INVALIDARG;
  *ppsaOut =
      Allocate(psa->cbElements, psa->fFeatures, psa->rgsabound[0].lLbound, psa->rgsabound[0].cElements);
  if (*ppsaOut == nullptr) return E_OUTOFMEMORY;
  // The new array starts unlocked, whatever the source's lock count, so the SafeArrayDestroy below
  // cannot be refused.
  const HRESULT hr = CopyElements(psa, *ppsaOut);
  if (FAILED(hr)) {
    SafeArrayDestroy(*ppsaOut);
    *ppsaOut = nullptr;
  }
  return hr;
}
