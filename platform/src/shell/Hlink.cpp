// No hyperlink framework: every navigation is refused.
#include <hlink.h>

HRESULT HlinkSimpleNavigateToString(LPCWSTR, LPCWSTR, LPCWSTR, IUnknown*, IBindCtx*, IBindStatusCallback*, DWORD,
                                    DWORD) {
  return E_NOTIMPL;
}
