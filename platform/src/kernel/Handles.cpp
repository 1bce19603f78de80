/*
 * Maps HANDLE values to shared kernel objects in one mutex-guarded table. AddHandle enters an
 * object, FindHandle gives out a further reference, and CloseHandle drops the table's own through
 * RemoveHandle, so an object in use outlives its closed handle.
 */
#include "KernelObject.h"

#include <unordered_map>

namespace kernel {
namespace {

struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  uintptr_t next = 0x1000;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // lives as long as any thread may close a handle
  return *table;
}

}  // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
  HandleTable& table = Table();
  std::lock_guard guard(table.lock);
  uintptr_t value = table.next;
  // The first handles are 0x1000, 0x1004 and 0x1008.
  table.next += 4;
  table.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle) {
  HandleTable& table = Table();
  std::lock_guard guard(table.lock);
  auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  return found == table.objects.end() ? nullptr : found->second;
}

bool RemoveHandle(HANDLE handle) {
  // Locals are destroyed in reverse order, so this must stay declared above the guard.
  std::shared_ptr<KernelObject> removed;  // destroyed outside the table's lock
  HandleTable& table = Table();
  std::lock_guard guard(table.lock);
  auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (found == table.objects.end()) return false;
  removed = std::move(found->second);
  table.objects.erase(found);
  return true;
}

}  // namespace kernel

BOOL CloseHandle(HANDLE handle) {
  if (kernel::RemoveHandle(handle)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}
