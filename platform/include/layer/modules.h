// Pseudo-modules: the libraries that LoadLibraryA finds. Each component
// registers the functions it exports under the library's name before the
// program loads it (for example the user component's "user32.dll").
#pragma once

#include <win32/kernel.h>

#include <initializer_list>

namespace layer {

struct ModuleExport {
  const char* name;
  FARPROC proc;
};

// Adds exports to the named module, creating it on first use. Names compare
// without regard to case, ".dll" being implied; a second export of the same
// name replaces the first. Thread-safe.
void RegisterModule(const char* moduleName, std::initializer_list<ModuleExport> exports);

// Casts a function to the export pointer type, and an export back to the
// function type its caller knows (through void (*)(), which the compiler
// accepts as a neutral function pointer).
template <typename F>
FARPROC ExportOf(F* function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}
template <typename F>
F ProcAs(FARPROC proc) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace layer
