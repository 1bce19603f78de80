// The user component as the pseudo-module "user32.dll", for programs that
// bind its functions at run time.
#include <layer/modules.h>

#include "UserState.h"

namespace user {
namespace {

// Through the generic function pointer type, which any function casts to freely.
template <typename F>
FARPROC ExportOf(F* function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

}  // namespace

void RegisterModule() {
  layer::RegisterModule("user32.dll", {
                                          {"MessageBoxA", ExportOf(&MessageBoxA)},
                                          {"GetActiveWindow", ExportOf(&GetActiveWindow)},
                                          {"GetLastActivePopup", ExportOf(&GetLastActivePopup)},
                                          {"GetProcessWindowStation", ExportOf(&GetProcessWindowStation)},
                                          {"GetUserObjectInformationA", ExportOf(&GetUserObjectInformationA)},
                                      });
}

}  // namespace user
