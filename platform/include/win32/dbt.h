// Device-change notifications. The layer has no device notifications:
// "user32.dll" exports neither RegisterDeviceNotificationA nor
// UnregisterDeviceNotification, so a program that looks them up at run time
// finds nothing and receives no WM_DEVICECHANGE. Only the types of the
// registration are declared here.
#pragma once

#include "types.h"

typedef LPVOID HDEVNOTIFY;

#define DEVICE_NOTIFY_WINDOW_HANDLE 0x00000000
#define DBT_DEVTYP_DEVNODE 0x00000001
#define DBT_DEVTYP_DEVICEINTERFACE 0x00000005

// WM_DEVICECHANGE's wParam; lParam points at a DEV_BROADCAST_HDR for the
// arrival and the removal.
#define DBT_DEVNODES_CHANGED 0x0007
#define DBT_DEVICEARRIVAL 0x8000
#define DBT_DEVICEREMOVECOMPLETE 0x8004

typedef struct _DEV_BROADCAST_HDR {
  DWORD dbch_size;
  DWORD dbch_devicetype;
  DWORD dbch_reserved;
} DEV_BROADCAST_HDR;

typedef struct _DEV_BROADCAST_DEVICEINTERFACE_A {
  DWORD dbcc_size;
  DWORD dbcc_devicetype;
  DWORD dbcc_reserved;
  GUID dbcc_classguid;
  char dbcc_name[1];
} DEV_BROADCAST_DEVICEINTERFACE_A;

// The functions' types, for the run-time look-up.
typedef HDEVNOTIFY(WINAPI* PFN_RegisterDeviceNotificationA)(HANDLE recipient, LPVOID filter, DWORD flags);
typedef BOOL(WINAPI* PFN_UnregisterDeviceNotification)(HDEVNOTIFY handle);
static_assert(sizeof(DEV_BROADCAST_DEVICEINTERFACE_A) == 32, "the filter record has its Windows size");
