// The user component as the pseudo-module "user32.dll", for programs that
// bind its functions at run time.
#include <layer/modules.h>

#include "UserState.h"

namespace user {

void RegisterModule() {
  layer::RegisterModule("user32.dll",
                        {
                            {"MessageBoxA", layer::ExportOf(&MessageBoxA)},
                            {"GetActiveWindow", layer::ExportOf(&GetActiveWindow)},
                            {"GetLastActivePopup", layer::ExportOf(&GetLastActivePopup)},
                            {"GetProcessWindowStation", layer::ExportOf(&GetProcessWindowStation)},
                            {"GetUserObjectInformationA", layer::ExportOf(&GetUserObjectInformationA)},
                        });
}

}  // namespace user
