/*
 * Serves the Win32 global memory calls with malloc and one process-wide table from handle to
 * block. GlobalAlloc enters a block, the other calls look it up through WithBlock, and GlobalFree
 * takes it out, each under the same mutex.
 */
#include <win32/kernel.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// Every block the process holds, by handle: a fixed block's handle is its
// address, a movable one's a separate record.
struct Block {
  void* data;
  // The size asked for, so 0 for an empty block although one byte is allocated.
  SIZE_T size;
  bool movable;
  DWORD lockCount = 0;
};

struct Blocks {
  std::mutex lock;
  std::unordered_map<HGLOBAL, Block> byHandle;
};

Blocks& All() {
  static Blocks* blocks = new Blocks;
  return *blocks;
}

// Runs `use` on the handle's entry under the lock; `missing` when it is unknown.
template <typename Use, typename Result>
Result WithBlock(HGLOBAL handle, Use use, Result missing) {
  Blocks& blocks = All();
  // std::mutex is not recursive, so `use` must not call back into a function that takes this lock.
  std::lock_guard guard(blocks.lock);
  auto found = blocks.byHandle.find(handle);
  if (found == blocks.byHandle.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return missing;
  }
  return use(found);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  // malloc(0) may return null, which would look like a lack of memory.
  void* data = std::malloc(bytes == 0 ? 1 : bytes);
  if (data == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (flags & GMEM_ZEROINIT) std::memset(data, 0, bytes);
  const bool movable = (flags & GMEM_MOVEABLE) != 0;
  // The one-byte allocation serves only as a unique address for the handle; GlobalFree deletes it.
  HGLOBAL handle = movable ? static_cast<HGLOBAL>(new char) : static_cast<HGLOBAL>(data);
  Blocks& blocks = All();
  std::lock_guard guard(blocks.lock);
  blocks.byHandle.emplace(handle, Block{data, bytes, movable});
  return handle;
}

LPVOID GlobalLock(HGLOBAL memory) {
  return WithBlock(
      memory,
      [](auto found) {
        Block& block = found->second;
        if (block.movable) ++block.lockCount;
        return block.data;
      },
      static_cast<void*>(nullptr));
}

BOOL GlobalUnlock(HGLOBAL memory) {
  return WithBlock(
      memory,
      [](auto found) -> BOOL {
        Block& block = found->second;
        if (!block.movable || block.lockCount == 0) {
          SetLastError(ERROR_NOT_LOCKED);
          return FALSE;
        }
        // After two locks, the first unlock returns TRUE and the second FALSE with NO_ERROR; only
        // the last error tells that from ERROR_NOT_LOCKED.
        if (--block.lockCount > 0) return TRUE;
        SetLastError(NO_ERROR);
        return FALSE;
      },
      FALSE);
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  return WithBlock(
      memory,
      [memory](auto found) -> HGLOBAL {
        std::free(found->second.data);
        if (found->second.movable) delete static_cast<char*>(memory);
        // The erase comes last because it invalidates `found`.
        All().byHandle.erase(found);
        return nullptr;
      },
      memory);
}

SIZE_T GlobalSize(HGLOBAL memory) {
  return WithBlock(
      memory, [](auto found) { return found->second.size; }, SIZE_T{0});
}
