// Asks the system to tell a window when a USB device arrives or leaves. The
// functions are looked up in "USER32.DLL" at run time; the platform layer
// exports neither, so registration fails quietly and no notification comes.
#pragma once

#include <win32.h>

namespace qvk {

class CNDeviceNotification {
 public:
  CNDeviceNotification() = default;
  ~CNDeviceNotification() { Unregister(); }
  CNDeviceNotification(const CNDeviceNotification&) = delete;
  CNDeviceNotification& operator=(const CNDeviceNotification&) = delete;

  // Registers the window for USB device interfaces; the handle tells whether it worked.
  void Register(HWND hWnd);
  // Ends the registration and frees the library.
  void Unregister();

  HWND GetWindow() const { return m_hWnd; }
  HMODULE GetLibrary() const { return m_hUser32; }
  HDEVNOTIFY GetHandle() const { return m_hDevNotify; }

 private:
  bool LoadFunctions();

  HWND m_hWnd = nullptr;
  PFN_RegisterDeviceNotificationA m_pfnRegister = nullptr;
  PFN_UnregisterDeviceNotification m_pfnUnregister = nullptr;
  HMODULE m_hUser32 = nullptr;
  HDEVNOTIFY m_hDevNotify = nullptr;
};

}  // namespace qvk
