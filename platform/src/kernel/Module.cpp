/*
 * Serves the Win32 module calls from a registry of modules known to the program; no library file
 * is loaded. RegisterModule must enter a module before LoadLibraryA can find it. LoadLibraryA and
 * FreeLibrary then move its load count, and the lookups accept a module only while that count is
 * above zero. The program itself has a handle outside the registry.
 */
#include "Path.h"

#include <win32/crt.h>
#include <win32/kernel.h>

#include <layer/modules.h>

#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Only the address of this object matters; it serves as the program's handle.
struct ProgramModule {
  int unused;
} g_programModule;

HMODULE ProgramHandle() {
  return reinterpret_cast<HMODULE>(&g_programModule);
}

struct Module {
  std::string name;
  std::map<std::string, FARPROC> exports;
  // Zero means registered but not loaded, a state in which GetModuleHandleA does not find the
  // module.
  int loadCount = 0;
};

struct Registry {
  std::mutex lock;
  // A handle is the address of its Module, so an entry must stay in place as long as a caller may
  // hold one.
  std::map<std::string, std::unique_ptr<Module>> modules;  // by folded name; never removed
};

Registry& Modules() {
  static Registry* registry = new Registry;
  return *registry;
}

// "C:\x\User32" and "user32.dll" name the same module.
std::string FoldName(const char* fileName) {
  const char* base = fileName;
  for (const char* p = fileName; *p; ++p) {
    if (*p == '\\' || *p == '/') base = p + 1;
  }
  std::string name;
  for (const char* p = base; *p; ++p) {
    // Only ASCII letters are lowered; other bytes are compared as they stand.
    name += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
  }
  // Any dot in the name stops the suffix, so "Winspool.DRV" folds to "winspool.drv".
  if (name.find('.') == std::string::npos) name += ".dll";
  return name;
}

// The module of a handle, or null; the registry's lock must be held.
Module* FindLoaded(Registry& registry, HMODULE handle) {
  for (auto& [name, module] : registry.modules) {
    // The handle is compared and not followed, so a stale or made-up value does no more than fail
    // to match.
    if (reinterpret_cast<HMODULE>(module.get()) == handle && module->loadCount > 0) return module.get();
  }
  return nullptr;
}

// Copies a name into the caller's buffer with GetModuleFileNameA's cut rule.
DWORD CopyName(const std::string& name, LPSTR out, DWORD size) {
  // Must come first, as size - 1 below would wrap around.
  if (size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // "abc" with size 4 is copied whole and returns 3. With size 3 the buffer gets "ab" and a NUL,
  // and the result is again 3, so the last error marks the cut.
  if (name.size() < size) {
    std::memcpy(out, name.c_str(), name.size() + 1);
    return static_cast<DWORD>(name.size());
  }
  std::memcpy(out, name.data(), size - 1);
  out[size - 1] = '\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

}  // namespace

namespace layer {

void RegisterModule(const char* moduleName, std::initializer_list<ModuleExport> exports) {
  Registry& registry = Modules();
  std::lock_guard guard(registry.lock);
  std::unique_ptr<Module>& module = registry.modules[FoldName(moduleName)];
  if (!module) {
    module = std::make_unique<Module>();
    module->name = FoldName(moduleName);
  }
  // Registering a name again adds to its exports and replaces those of the same name; the load
  // count stays.
  for (const ModuleExport& entry : exports) module->exports[entry.name] = entry.proc;
}

}  // namespace layer

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName == nullptr) return ProgramHandle();
  Registry& registry = Modules();
  std::lock_guard guard(registry.lock);
  auto found = registry.modules.find(FoldName(moduleName));
  if (found != registry.modules.end() && found->second->loadCount > 0) {
    // The load count is not raised, so a handle from here needs no FreeLibrary.
    return reinterpret_cast<HMODULE>(found->second.get());
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (fileName == nullptr || fileName[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Registry& registry = Modules();
  std::lock_guard guard(registry.lock);
  auto found = registry.modules.find(FoldName(fileName));
  if (found == registry.modules.end()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ++found->second->loadCount;
  return reinterpret_cast<HMODULE>(found->second.get());
}

BOOL FreeLibrary(HMODULE module) {
  Registry& registry = Modules();
  std::lock_guard guard(registry.lock);
  // The program's own handle is not in the registry and is refused here.
  Module* loaded = FindLoaded(registry, module);
  if (loaded == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // At zero the module stays registered, and a later LoadLibraryA returns the same handle.
  --loaded->loadCount;
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  Registry& registry = Modules();
  std::lock_guard guard(registry.lock);
  Module* loaded = FindLoaded(registry, module);
  // The program's handle is valid but has no exports, so it falls through to ERROR_PROC_NOT_FOUND.
  if (loaded == nullptr && module != ProgramHandle()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // An ordinal is a small integer in place of a pointer, and null passes for one too, so neither
  // may be read as a string.
  if (loaded != nullptr && !IS_INTRESOURCE(procName)) {
    auto found = loaded->exports.find(procName);
    if (found != loaded->exports.end()) return found->second;
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  if (module == nullptr || module == ProgramHandle()) {
    char host[4096];
    // readlink writes no NUL, so the length has to go along with the buffer.
    const ssize_t length = readlink("/proc/self/exe", host, sizeof host - 1);
    std::string windows;
    if (length <= 0 || !kernel::HostToWindowsPath(std::string(host, static_cast<size_t>(length)), windows)) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return 0;
    }
    return CopyName(windows, fileName, size);
  }
  Registry& registry = Modules();
  std::lock_guard guard(registry.lock);
  Module* loaded = FindLoaded(registry, module);
  if (loaded == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  // A registered module reports its folded name without a folder, such as "user32.dll".
  return CopyName(loaded->name, fileName, size);
}
