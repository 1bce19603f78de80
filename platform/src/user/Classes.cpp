// Window classes: registration, look-up and the class values.
#include "Controls.h"
#include "UserState.h"

#include <strings.h>
#include <cstring>

namespace user {
namespace {

// Holds the registered window classes and answers look-ups by name or atom. A class belongs to a
// module, and a null module means the program. FindClass prefers the module's own class and falls
// back to any other module's, while registering, unregistering and GetClassInfoExA deal with the
// exact module alone. g_classLock guards the list and the atom counter; the class value queries
// reach the class through its window instead.
std::mutex g_classLock;
// Held by pointer, so a WindowClass keeps its address when the list grows; windows and callers of
// FindClass refer to it directly.
std::vector<std::unique_ptr<WindowClass>> g_classes;
// Rises by one with each class registered; unregistering does not give a number back.
ATOM g_nextAtom = 0xC000;

HINSTANCE ModuleOrProgram(HINSTANCE instance) {
  return instance ? instance : GetModuleHandleA(nullptr);
}

bool NameMatches(const WindowClass& windowClass, LPCSTR name) {
  // A small value in place of the pointer is an atom. It has to be sorted out first, as strcasecmp
  // would read it as an address.
  if (IS_INTRESOURCE(name)) return windowClass.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
  return strcasecmp(windowClass.name.c_str(), name) == 0;
}

// The class registered under this name for exactly this module.
WindowClass* FindOwnClass(LPCSTR name, HINSTANCE instance) {
  // The caller holds g_classLock.
  for (auto& windowClass : g_classes) {
    if (windowClass->instance == instance && NameMatches(*windowClass, name)) return windowClass.get();
  }
  return nullptr;
}

}  // namespace

WindowClass* FindClass(LPCSTR name, HINSTANCE instance) {
  if (name == nullptr) return nullptr;
  // Has to come before the lock: RegisterClassExA takes g_classLock too, and a std::mutex cannot
  // be locked twice by one thread.
  RegisterControlClasses();
  std::lock_guard guard(g_classLock);
  if (WindowClass* own = FindOwnClass(name, ModuleOrProgram(instance))) return own;
  // Any module's class will do now, the earliest registered first.
  for (auto& windowClass : g_classes) {
    if (NameMatches(*windowClass, name)) return windowClass.get();
  }
  return nullptr;
}

}  // namespace user

using user::WindowClass;

ATOM RegisterClassExA(const WNDCLASSEXA* info) {
  // The name must be real text, since a small value would be taken for an atom in later look-ups.
  if (info == nullptr || info->cbSize != sizeof(WNDCLASSEXA) || info->lpszClassName == nullptr ||
      IS_INTRESOURCE(info->lpszClassName) || info->cbWndExtra < 0 || info->cbClsExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  HINSTANCE instance = user::ModuleOrProgram(info->hInstance);
  std::lock_guard guard(user::g_classLock);
  // Names compare without regard to case, so "List" and "LIST" clash within one module; two
  // modules may use the same name.
  if (user::FindOwnClass(info->lpszClassName, instance) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto windowClass = std::make_unique<WindowClass>();
  windowClass->name = info->lpszClassName;
  windowClass->atom = user::g_nextAtom++;
  windowClass->style = info->style;
  windowClass->proc = info->lpfnWndProc;
  windowClass->classExtra = info->cbClsExtra;
  windowClass->windowExtra = info->cbWndExtra;
  windowClass->instance = instance;
  windowClass->icon = info->hIcon;
  windowClass->smallIcon = info->hIconSm;
  windowClass->cursor = info->hCursor;
  windowClass->background = info->hbrBackground;
  // Unlike the name, this stays the caller's pointer, so text behind it must live as long as the
  // class.
  windowClass->menuName = info->lpszMenuName;
  // Read out now, because the move below leaves windowClass null.
  ATOM atom = windowClass->atom;
  user::g_classes.push_back(std::move(windowClass));
  return atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  std::lock_guard guard(user::g_classLock);
  auto& classes = user::g_classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if ((*it)->instance != user::ModuleOrProgram(instance) || !user::NameMatches(**it, className)) continue;
    // Windows point at their class, so it may go only when none is left.
    if ((*it)->windowCount > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    classes.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA info) {
  if (info == nullptr || className == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard guard(user::g_classLock);
  // No fallback to other modules here, unlike FindClass.
  const WindowClass* windowClass = user::FindOwnClass(className, user::ModuleOrProgram(instance));
  if (windowClass == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  info->style = windowClass->style;
  info->lpfnWndProc = windowClass->proc;
  info->cbClsExtra = windowClass->classExtra;
  info->cbWndExtra = windowClass->windowExtra;
  info->hInstance = windowClass->instance;
  info->hIcon = windowClass->icon;
  info->hIconSm = windowClass->smallIcon;
  info->hCursor = windowClass->cursor;
  info->hbrBackground = windowClass->background;
  info->lpszMenuName = windowClass->menuName;
  // Hands back the caller's own pointer, or the atom it passed, and not the stored name.
  info->lpszClassName = className;
  // The atom doubles as the success value.
  return windowClass->atom;
}

ULONG_PTR GetClassLongPtrA(HWND handle, int index) {
  const user::Window* window = user::Require(handle);
  if (window == nullptr) return 0;
  const WindowClass& c = *window->windowClass;
  switch (index) {
    case GCLP_MENUNAME:
      return reinterpret_cast<ULONG_PTR>(c.menuName);
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR:
      return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON:
      return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM:
      return reinterpret_cast<ULONG_PTR>(c.smallIcon);
    case GCLP_HMODULE:
      return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCLP_WNDPROC:
      return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_CBWNDEXTRA:
      return static_cast<ULONG_PTR>(c.windowExtra);
    case GCL_CBCLSEXTRA:
      return static_cast<ULONG_PTR>(c.classExtra);
    case GCL_STYLE:
      return c.style;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

DWORD GetClassLongA(HWND handle, int index) {
  // Keeps the low 32 bits; where pointers are wider, handles and procedures need GetClassLongPtrA.
  return static_cast<DWORD>(GetClassLongPtrA(handle, index));
}

int GetClassNameA(HWND handle, LPSTR buffer, int bufferSize) {
  const user::Window* window = user::Require(handle);
  if (window == nullptr || buffer == nullptr || bufferSize <= 0) return 0;
  const std::string& name = window->windowClass->name;
  // Leaves room for the terminator: "Button" with bufferSize 4 gives "But" and returns 3.
  size_t count = std::min(name.size(), static_cast<size_t>(bufferSize - 1));
  std::memcpy(buffer, name.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}
