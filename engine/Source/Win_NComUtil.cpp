/*
 * Builds VARIANT values for COM calls, each initialised and tagged with its type before the
 * payload is set.
 */
#include "Win_NComUtil.h"

namespace qvk {

namespace {

VARIANT Typed(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}

}  // namespace

VARIANT NVariantBool(bool value) {
  VARIANT v = Typed(VT_BOOL);
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

VARIANT NVariantLong(LONG value) {
  VARIANT v = Typed(VT_I4);
  v.lVal = value;
  return v;
}

VARIANT NVariantNull() {
  return Typed(VT_NULL);
}

// Copies by length, so embedded zeros survive; whoever receives the VARIANT must free the string
// with VariantClear.
VARIANT NVariantString(const std::u16string& text) {
  VARIANT v = Typed(VT_BSTR);
  v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return v;
}

}  // namespace qvk
