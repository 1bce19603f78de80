// The process's one window station, which is always visible: boxes get an
// owner rather than being shown as service notifications.
#include "UserState.h"

namespace {

struct WindowStation {
  int unused;
} g_station;

}  // namespace

HWINSTA GetProcessWindowStation() {
  return reinterpret_cast<HWINSTA>(&g_station);
}

BOOL GetUserObjectInformationA(HANDLE object, int index, LPVOID info, DWORD length, LPDWORD needed) {
  if (object != static_cast<HANDLE>(&g_station) || index != UOI_FLAGS) {
    SetLastError(object != static_cast<HANDLE>(&g_station) ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (needed != nullptr) *needed = sizeof(USEROBJECTFLAGS);
  if (info == nullptr || length < sizeof(USEROBJECTFLAGS)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  *static_cast<USEROBJECTFLAGS*>(info) = USEROBJECTFLAGS{FALSE, FALSE, WSF_VISIBLE};
  return TRUE;
}
