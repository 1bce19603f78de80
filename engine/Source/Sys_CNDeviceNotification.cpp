/*
 * Asks Windows to send a window the device messages of USB device interfaces. Register looks up
 * the two API functions in USER32 at run time and gives up quietly where they are missing.
 * Unregister undoes whatever part of that succeeded, so it also suits a Register that stopped
 * halfway.
 */
#include "Sys_CNDeviceNotification.h"

#include "Sys_CustomAssert.h"

#include <cstring>

namespace qvk {
namespace {

// GUID_DEVINTERFACE_USB_DEVICE.
constexpr GUID kUsbDeviceInterface = {
    0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};

// Windows 98 has the functions only from its second edition on.
bool HasDeviceNotifications() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof(info);
  GetVersionExA(&info);
  const bool bWindows98 = info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && info.dwMajorVersion == 4 &&
                          info.dwMinorVersion == 10;
  return !bWindows98 || std::strcmp(info.szCSDVersion, "A") == 0;
}

template <typename Proc>
Proc FindProc(HMODULE hModule, const char* pszName) {
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, pszName)));
}

}  // namespace

bool CNDeviceNotification::LoadFunctions() {
  HMODULE hUser32 = LoadLibraryA("USER32.DLL");
  // LoadLibrary reports failure as null, which this range covers along with the small error codes
  // of 16-bit Windows.
  if (reinterpret_cast<uintptr_t>(hUser32) < 32) return false;
  m_hUser32 = hUser32;
  m_pfnRegister = FindProc<PFN_RegisterDeviceNotificationA>(hUser32, "RegisterDeviceNotificationA");
  m_pfnUnregister = FindProc<PFN_UnregisterDeviceNotification>(hUser32, "UnregisterDeviceNotification");
  // Both functions or neither: a registration that could not be cancelled later is not started.
  if (m_pfnRegister && m_pfnUnregister) return true;
  m_pfnRegister = nullptr;
  m_pfnUnregister = nullptr;
  FreeLibrary(m_hUser32);
  m_hUser32 = nullptr;
  return false;
}

void CNDeviceNotification::Register(HWND hWnd) {
  m_hWnd = hWnd;
  if (!HasDeviceNotifications() || !LoadFunctions()) return;
  DEV_BROADCAST_DEVICEINTERFACE_A filter{};
  filter.dbcc_size = sizeof(filter);
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = kUsbDeviceInterface;
  m_hDevNotify = m_pfnRegister(hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  if (!m_hDevNotify) GetLastError();
}

void CNDeviceNotification::Unregister() {
  // The notification is cancelled before the library is freed, because m_pfnUnregister points into
  // that library.
  if (m_hDevNotify) {
    if (m_pfnUnregister) {
      m_pfnUnregister(m_hDevNotify);
    } else {
      NASSERT(0);
    }
    m_hDevNotify = nullptr;
  }
  if (m_hUser32) {
    FreeLibrary(m_hUser32);
    m_hUser32 = nullptr;
  }
  m_hWnd = nullptr;
  m_pfnRegister = nullptr;
  m_pfnUnregister = nullptr;
}

}  // namespace qvk
