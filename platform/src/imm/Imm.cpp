// Input contexts and the composition the host reports, as IMM32 messages.
#include <imm.h>

#include "imm/ImmHost.h"
#include "user/UserState.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace imm {
namespace {

constexpr DWORD kFirstConversion = IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN;
constexpr UINT_PTR kJapaneseLayout = 0x04110411;

// Attributes hold one byte per UTF-16 unit of the composition, and clauses hold offsets into it.
// The result outlives its composition and stays readable until the next one replaces it.
struct Context {
  bool open = false;
  bool composing = false;
  DWORD conversion = kFirstConversion;
  DWORD sentence = IME_SMODE_PHRASEPREDICT;
  std::u16string composition;
  std::vector<BYTE> attributes;
  std::vector<DWORD> clauses;
  DWORD cursor = 0;
  std::u16string result;
  std::vector<DWORD> resultClauses;
  std::optional<LOGFONTA> font;
};

// Map elements keep their address when others are added, so a Context reference held across a sent
// message survives a handler that creates contexts.
std::map<HIMC, Context> g_contexts;
// An entry with a null context is different from no entry: it turns the input method off for that
// window.
std::map<HWND, HIMC> g_associations;  // windows without an entry use the default context
HIMC g_default = nullptr;
// Starts at 1 because 0 would be the null handle.
UINT_PTR g_nextContext = 1;

HIMC NewContext() {
  HIMC handle = reinterpret_cast<HIMC>(g_nextContext++);
  g_contexts[handle] = Context{};
  return handle;
}

// Made on first use; ImmDestroyContext refuses to destroy it.
HIMC DefaultContext() {
  if (g_default == nullptr) g_default = NewContext();
  return g_default;
}

Context* Find(HIMC handle) {
  auto it = g_contexts.find(handle);
  return it == g_contexts.end() ? nullptr : &it->second;
}

// Returns null for a window whose association was set to null, so callers must allow for that.
HIMC ContextOf(HWND window) {
  auto it = g_associations.find(window);
  return it == g_associations.end() ? DefaultContext() : it->second;
}

// The focus window when it uses the context, else null.
HWND WindowUsing(HIMC handle) {
  HWND focus = GetFocus();
  return IsWindow(focus) && ContextOf(focus) == handle ? focus : nullptr;
}

std::u16string Wide(const std::string& text) {
  // The first call measures and the second converts. Text that is empty or cannot be converted
  // gives length 0 and so an empty string.
  int length = MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string wide(static_cast<size_t>(length), u'\0');
  MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// One clause over the whole text, as clause offsets.
std::vector<DWORD> WholeClause(const std::u16string& text) {
  return {0, static_cast<DWORD>(text.size())};
}

void Notify(HWND window, WPARAM command) {
  if (window) user::Send(window, WM_IME_NOTIFY, command, 0);
}

void EndComposition(HWND window, Context& context) {
  // Cleared before the message goes out, so a handler that calls back in finds the composition
  // already over.
  context.composing = false;
  if (window) user::Send(window, WM_IME_ENDCOMPOSITION, 0, 0);
}

// Leaves the result and the composing flag alone; Finish relies on that, as it stores the result
// and ends the composition itself.
void ClearComposition(Context& context) {
  context.composition.clear();
  context.attributes.clear();
  context.clauses.clear();
  context.cursor = 0;
}

// Drops the composition: an empty composition message, then the end.
void Cancel(HWND window, Context& context) {
  if (!context.composing) return;
  // Emptied before the messages, so a handler reading the string back gets nothing. Without a
  // window the state is still reset, only silently.
  ClearComposition(context);
  if (window) user::Send(window, WM_IME_COMPOSITION, 0, 0);
  EndComposition(window, context);
}

// Does nothing during a composition, so Compose and Finish can both call it without sending a
// second start message. Unlike Cancel, it expects a window.
void Start(HWND window, Context& context) {
  if (context.composing) return;
  context.composing = true;
  user::Send(window, WM_IME_STARTCOMPOSITION, 0, 0);
}

void Compose(HWND window, Context& context, const layer::HostEvent& event) {
  std::u16string text = Wide(event.text);
  // Empty text from the host means the composition was given up, and it also keeps text.back()
  // below valid.
  if (text.empty()) {
    Cancel(window, context);
    return;
  }
  Start(window, context);
  context.composition = text;
  context.attributes.assign(text.size(), ATTR_INPUT);
  // The event's x and y are used as start and length of the selected part. For five units with x 1
  // and y 2, units 1 and 2 become the converted target, the rest plain input, and the cursor is 1.
  // Negative values count as 0, and a start past the end marks nothing and puts the cursor at the
  // end.
  size_t selected = static_cast<size_t>(std::max(event.x, 0));
  size_t selectedEnd = std::min(text.size(), selected + static_cast<size_t>(std::max(event.y, 0)));
  for (size_t i = selected; i < selectedEnd; ++i) context.attributes[i] = ATTR_TARGET_CONVERTED;
  context.clauses = WholeClause(text);
  context.cursor = static_cast<DWORD>(std::min(selected, text.size()));
  user::Send(window, WM_IME_COMPOSITION, text.back(),
             GCS_COMPSTR | GCS_COMPATTR | GCS_COMPCLAUSE | GCS_CURSORPOS);
}

// The result is taken by value because ImmNotifyIME passes the context's own composition, which is
// cleared here before the result is stored.
void Finish(HWND window, Context& context, std::u16string result) {
  // A result can come without a composition before it; the window then still gets a start message
  // to match the end.
  Start(window, context);
  ClearComposition(context);
  context.result = std::move(result);
  context.resultClauses = WholeClause(context.result);
  WPARAM first = context.result.empty() ? 0 : context.result.front();
  user::Send(window, WM_IME_COMPOSITION, first, GCS_RESULTSTR | GCS_RESULTCLAUSE);
  EndComposition(window, context);
}

// Sizes are in bytes, not characters, and no terminator is added. Without a buffer it returns the
// size needed, otherwise the bytes copied: three UTF-16 units need 6, and a buffer of 4 receives
// two of them.
template <class T>
LONG CopyOut(const T* data, size_t count, LPVOID buffer, DWORD bufferLength) {
  size_t bytes = count * sizeof(T);
  if (buffer == nullptr || bufferLength == 0) return static_cast<LONG>(bytes);
  bytes = std::min<size_t>(bytes, bufferLength);
  std::memcpy(buffer, data, bytes);
  return static_cast<LONG>(bytes);
}

}  // namespace

void OnHostComposition(HWND target, const layer::HostEvent& event) {
  if (!IsWindow(target)) return;
  auto association = g_associations.find(target);
  // With the input method off for this window, composition updates are dropped, but finished text
  // still arrives as plain characters.
  if (association != g_associations.end() && association->second == nullptr) {
    if (event.kind == layer::HostEvent::kCompositionResult) {
      // One message per code page 932 byte, so a two-byte character takes two. The cast to BYTE
      // stops bytes from 0x80 up from being sign-extended.
      for (char c : event.text) user::Post(target, WM_CHAR, static_cast<BYTE>(c), 1);
    }
    return;
  }
  HIMC handle = ContextOf(target);
  Context& context = g_contexts[handle];
  // Text from the host shows that the input method is in use, so the context is opened and the
  // window told before any composition message.
  if (!context.open && !event.text.empty()) {
    context.open = true;
    Notify(target, IMN_SETOPENSTATUS);
  }
  if (event.kind == layer::HostEvent::kComposition) {
    Compose(target, context, event);
  } else {
    Finish(target, context, Wide(event.text));
  }
}

void ForgetWindow(HWND window) {
  // Only the association goes; the context belongs to whoever created it and may serve other
  // windows.
  g_associations.erase(window);
}

// Turns a result into characters in two steps: the composition message posts one WM_IME_CHAR per
// UTF-16 unit, and each of those, when it comes back here, posts its code page 932 bytes as
// WM_CHAR. U+3042 becomes 0x82 and then 0xA0. A window that handles either message itself stops
// the chain there.
void DefaultImeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IME_CHAR) {
    char16_t wide = static_cast<char16_t>(wParam);
    char bytes[2];
    int length = WideCharToMultiByte(932, 0, &wide, 1, bytes, sizeof(bytes), nullptr, nullptr);
    for (int i = 0; i < length; ++i) user::Post(window, WM_CHAR, static_cast<BYTE>(bytes[i]), 1);
    return;
  }
  if (message != WM_IME_COMPOSITION || !(lParam & GCS_RESULTSTR)) return;
  const Context* context = Find(ContextOf(window));
  if (context == nullptr) return;
  for (char16_t c : context->result) user::Post(window, WM_IME_CHAR, c, 1);
}

}  // namespace imm

HKL GetKeyboardLayout(DWORD) {
  // The thread argument is ignored: every thread gets the same Japanese layout.
  return reinterpret_cast<HKL>(imm::kJapaneseLayout);
}

HIMC ImmCreateContext() {
  return imm::NewContext();
}

BOOL ImmDestroyContext(HIMC handle) {
  if (handle == imm::g_default || imm::Find(handle) == nullptr) return FALSE;
  imm::g_contexts.erase(handle);
  // Windows that used the context go back to the default one, so no association keeps a dead
  // handle.
  for (auto& [window, context] : imm::g_associations) {
    if (context == handle) context = imm::DefaultContext();
  }
  return TRUE;
}

HIMC ImmAssociateContext(HWND window, HIMC handle) {
  // A null handle is valid here and turns the input method off for the window; an unknown one is
  // refused.
  if (!IsWindow(window) || (handle != nullptr && imm::Find(handle) == nullptr)) return nullptr;
  HIMC previous = imm::ContextOf(window);
  imm::g_associations[window] = handle;
  return previous;
}

HIMC ImmGetContext(HWND window) {
  if (!IsWindow(window)) return nullptr;
  return imm::ContextOf(window);
}

BOOL ImmReleaseContext(HWND window, HIMC handle) {
  // Contexts are not counted or locked by ImmGetContext, so there is nothing to release and this
  // only checks the arguments.
  return IsWindow(window) && imm::Find(handle) != nullptr;
}

BOOL ImmGetOpenStatus(HIMC handle) {
  const imm::Context* context = imm::Find(handle);
  return context && context->open;
}

BOOL ImmSetOpenStatus(HIMC handle, BOOL open) {
  imm::Context* context = imm::Find(handle);
  if (context == nullptr) return FALSE;
  // BOOL can be any nonzero value, so it is reduced to true or false before comparing. Setting the
  // same state again sends no notification.
  if (context->open == (open != FALSE)) return TRUE;
  HWND window = imm::WindowUsing(handle);
  // A running composition must end before the context closes. The host drops its side first, then
  // the window is told, if it has the focus.
  if (!open && context->composing) {
    layer::CurrentHost().CancelComposition();
    imm::Cancel(window, *context);
  }
  context->open = open != FALSE;
  // Sent after the change, so a handler that asks for the status sees the new one.
  imm::Notify(window, IMN_SETOPENSTATUS);
  return TRUE;
}

BOOL ImmGetConversionStatus(HIMC handle, LPDWORD conversion, LPDWORD sentence) {
  const imm::Context* context = imm::Find(handle);
  if (context == nullptr) return FALSE;
  if (conversion) *conversion = context->conversion;
  if (sentence) *sentence = context->sentence;
  return TRUE;
}

BOOL ImmSetConversionStatus(HIMC handle, DWORD conversion, DWORD sentence) {
  imm::Context* context = imm::Find(handle);
  if (context == nullptr) return FALSE;
  bool changed = context->conversion != conversion;
  context->conversion = conversion;
  context->sentence = sentence;
  // A change of the sentence mode alone is stored without a notification.
  if (changed) imm::Notify(imm::WindowUsing(handle), IMN_SETCONVERSIONMODE);
  return TRUE;
}

DWORD ImmGetProperty(HKL, DWORD index) {
  return index == IGP_PROPERTY ? IME_PROP_AT_CARET | IME_PROP_UNICODE : 0;
}

BOOL ImmNotifyIME(HIMC handle, DWORD action, DWORD index, DWORD) {
  imm::Context* context = imm::Find(handle);
  if (context == nullptr || action != NI_COMPOSITIONSTR || (index != CPS_CANCEL && index != CPS_COMPLETE))
    return FALSE;
  // With nothing being composed there is nothing to cancel or complete, which counts as success.
  if (!context->composing) return TRUE;
  layer::CurrentHost().CancelComposition();
  HWND window = imm::WindowUsing(handle);
  if (index == CPS_CANCEL) {
    imm::Cancel(window, *context);
  } else if (window) {
    // Completing turns the text composed so far into the result, as if the host had delivered it.
    imm::Finish(window, *context, context->composition);
  }
  return TRUE;
}

LONG ImmGetCompositionStringW(HIMC handle, DWORD index, LPVOID buffer, DWORD bufferLength) {
  const imm::Context* context = imm::Find(handle);
  if (context == nullptr) return IMM_ERROR_GENERAL;
  switch (index) {
    case GCS_COMPSTR:
      return imm::CopyOut(context->composition.data(), context->composition.size(), buffer, bufferLength);
    case GCS_COMPATTR:
      return imm::CopyOut(context->attributes.data(), context->attributes.size(), buffer, bufferLength);
    case GCS_COMPCLAUSE:
      return imm::CopyOut(context->clauses.data(), context->clauses.size(), buffer, bufferLength);
    // The position is the return value itself, and the buffer is not used.
    case GCS_CURSORPOS:
      return static_cast<LONG>(context->cursor);
    case GCS_RESULTSTR:
      return imm::CopyOut(context->result.data(), context->result.size(), buffer, bufferLength);
    case GCS_RESULTCLAUSE:
      return imm::CopyOut(context->resultClauses.data(), context->resultClauses.size(), buffer, bufferLength);
  }
  return IMM_ERROR_NODATA;
}

DWORD ImmGetCandidateListA(HIMC, DWORD, LPCANDIDATELIST, DWORD) {
  return 0;
}

BOOL ImmSetCompositionWindow(HIMC handle, LPCOMPOSITIONFORM form) {
  if (imm::Find(handle) == nullptr || form == nullptr) return FALSE;
  // For a rectangle the top left corner serves as the point; the other styles use the current
  // position.
  POINT point = form->dwStyle & CFS_RECT ? POINT{form->rcArea.left, form->rcArea.top} : form->ptCurrentPos;
  HWND window = imm::WindowUsing(handle);
  layer::CurrentHost().SetCompositionPoint(window, point.x, point.y);
  return TRUE;
}

BOOL ImmSetCompositionFontA(HIMC handle, LPLOGFONTA font) {
  imm::Context* context = imm::Find(handle);
  if (context == nullptr || font == nullptr) return FALSE;
  // Kept just to be handed back by ImmGetCompositionFontA, which fails until a font has been set.
  context->font = *font;
  return TRUE;
}

BOOL ImmGetCompositionFontA(HIMC handle, LPLOGFONTA font) {
  const imm::Context* context = imm::Find(handle);
  if (context == nullptr || font == nullptr || !context->font) return FALSE;
  *font = *context->font;
  return TRUE;
}
