/*
 * Builds a page indicator from two children of equal size at the same place, a frame and a text,
 * and writes the page numbers into the text.
 */
#include "CGWVMBFPageWnd.h"

#include <Bas_GNStr.h>

CGWVMBFPageWnd::~CGWVMBFPageWnd() {
  if (IsCreated()) DestroyWindow();
}

int CGWVMBFPageWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  if (!m_Frame.Create(GetUISystem(), u"枠(ページ表示)", 0, 0, 60, 16, 0x10000024, 0, this, this, 0, 0, 0) ||
      !m_Number.Create(GetUISystem(), u"ページ番号(ページ表示)", 0, 0, 60, 16, 36, GWS_EX_ST_VCENTER, this, this,
                       0, 0, 0))
    return GW_RESULT_FAIL;
  m_Number.SetFontID(GetFontID());
  return GW_RESULT_HANDLED;
}

void CGWVMBFPageWnd::SetPage(int32_t nPage, int32_t nCount) {
  char16_t text[32];
  // Two 32-bit numbers and the slash need at most 23 characters, so 32 is enough.
  qvk::NSPrintfW(text, 32, u"%d/%d", nPage, nCount);
  m_Number.SetTextAndColor(text, 0xFF000000);
}
