// Cursors and icons: the system's own by id, the program's from its resource
// table. A handle names one loaded image; loading it again gives the same one.
#include <layer/host.h>
#include <layer/resources.h>

#include "UserState.h"

#include <map>
#include <memory>

namespace user {
namespace {

// Either a system image, with its id and no resource, or a program's image, with systemId 0 and
// its resource.
struct CursorObject {
  WORD systemId = 0;
  const layer::ImageResource* image = nullptr;
};

std::mutex g_lock;
// Keyed by both fields, so the same image finds its old entry. Entries are not erased here, which
// is why ObjectOf can return a pointer that is used after the lock is released.
std::map<std::pair<WORD, const layer::ImageResource*>, std::unique_ptr<CursorObject>> g_objects;
HCURSOR g_current = nullptr;

bool IsSystemCursor(ULONG_PTR id) {
  return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32646) || (id >= 32648 && id <= 32651);
}

bool IsSystemIcon(ULONG_PTR id) {
  return id >= 32512 && id <= 32517;
}

HICON HandleFor(WORD systemId, const layer::ImageResource* image) {
  std::lock_guard guard(g_lock);
  auto& object = g_objects[{systemId, image}];
  if (!object) object = std::make_unique<CursorObject>(CursorObject{systemId, image});
  return reinterpret_cast<HICON>(object.get());
}

// Compares addresses and does not follow the handle, so an unknown or stale value gives null
// instead of a read through it.
const CursorObject* ObjectOf(HICON handle) {
  std::lock_guard guard(g_lock);
  for (auto& [key, object] : g_objects) {
    if (reinterpret_cast<HICON>(object.get()) == handle) return object.get();
  }
  return nullptr;
}

HICON Load(HINSTANCE instance, LPCSTR name, bool (*isSystem)(ULONG_PTR),
           const layer::ImageResource* (*find)(HINSTANCE, LPCSTR)) {
  ULONG_PTR id = reinterpret_cast<ULONG_PTR>(name);
  // System images need a null instance and a numeric id. A null instance with a string name, or
  // with an id outside the ranges, ends in the error below.
  if (instance == nullptr && IS_INTRESOURCE(name) && isSystem(id))
    return HandleFor(static_cast<WORD>(id), nullptr);
  if (instance != nullptr) {
    if (const layer::ImageResource* image = find(instance, name)) return HandleFor(0, image);
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

}  // namespace

bool IconImageOf(HICON icon, layer::IconImage* image) {
  const CursorObject* object = ObjectOf(icon);
  // System icons have no resource and so no pixels to give; they fail like unknown handles and
  // leave *image untouched.
  if (object == nullptr || object->image == nullptr) return false;
  *image = layer::IconImage{object->image->width, object->image->height, layer::DecodeImage(*object->image)};
  return true;
}

}  // namespace user

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return user::Load(instance, name, user::IsSystemCursor, layer::FindCursor);
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  return user::Load(instance, name, user::IsSystemIcon, layer::FindIcon);
}

HCURSOR SetCursor(HCURSOR cursor) {
  layer::CursorImage shown;
  if (cursor != nullptr) {
    const user::CursorObject* object = user::ObjectOf(cursor);
    // An unknown handle leaves the current cursor as it was.
    if (object == nullptr) {
      SetLastError(ERROR_INVALID_CURSOR_HANDLE);
      return nullptr;
    }
    shown.systemId = object->systemId;
    if (const layer::ImageResource* image = object->image) {
      // Replaces the whole description, with system id 0, so the host gets the decoded pixels and
      // the hot spot.
      shown = layer::CursorImage{0,           image->width, image->height,
                                 image->hotX, image->hotY,  layer::DecodeImage(*image)};
    }
  }
  HCURSOR previous = std::exchange(user::g_current, cursor);
  // The host hears only of changes, so setting the same cursor again costs no call.
  if (previous != cursor) layer::CurrentHost().SetCursor(shown);
  return previous;
}

HCURSOR GetCursor() {
  return user::g_current;
}
