// Small helpers of the browser code for counted interfaces, strings and
// variants.
#pragma once

#include <oaidl.h>

#include <string>

namespace qvk {

// Makes held refer to fresh, counting fresh and releasing what held had.
template <class I>
void NComExchange(I*& held, I* fresh) {
  if (fresh != nullptr) fresh->AddRef();
  if (held != nullptr) held->Release();
  held = fresh;
}

// Releases and forgets.
template <class I>
void NComRelease(I*& held) {
  if (held != nullptr) held->Release();
  held = nullptr;
}

// The text of a string getter; empty when it fails or gives none.
template <class I, class Getter>
std::u16string NComGetText(I* object, Getter getter) {
  BSTR text = nullptr;
  std::u16string result;
  if (SUCCEEDED((object->*getter)(&text)) && text != nullptr) result.assign(text, SysStringLen(text));
  SysFreeString(text);
  return result;
}

// The interface iid of an object, counted; null when it has none.
template <class I>
I* NComQuery(IUnknown* object, REFIID iid) {
  void* answer = nullptr;
  if (object == nullptr || FAILED(object->QueryInterface(iid, &answer))) return nullptr;
  return static_cast<I*>(answer);
}

// Variants owning nothing or a new string.
VARIANT NVariantBool(bool value);
VARIANT NVariantLong(LONG value);
VARIANT NVariantNull();
// A VT_BSTR the caller clears.
VARIANT NVariantString(const std::u16string& text);

}  // namespace qvk
