#include <win32.h>

namespace {
// The program's one module; any stable non-null value serves as its handle.
struct ProgramModule {
  int unused;
} g_programModule;
}  // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName == nullptr) return reinterpret_cast<HMODULE>(&g_programModule);
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}
