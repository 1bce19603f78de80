#include "Sys_NDisplayInfo.h"

#include <win32.h>

namespace qvk {

// The NT family reads the refresh rate from the screen's device context. The
// platform never reports another family, whose display settings it lacks.
bool NGetDisplayInfo(t_NDisplayInfo& info) {
  HDC hdc = GetDC(nullptr);
  info.m_nWidth = GetDeviceCaps(hdc, HORZRES);
  info.m_nHeight = GetDeviceCaps(hdc, VERTRES);
  info.m_nBitsPerPixel = GetDeviceCaps(hdc, BITSPIXEL);
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  const bool isNT = GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
  info.m_nRefreshRate = isNT ? GetDeviceCaps(hdc, VREFRESH) : 0;
  ReleaseDC(nullptr, hdc);
  return isNT;
}

}  // namespace qvk
