/*
 * Opens the macro editor for a given macro number, hides it for number 0 and passes line texts to
 * it.
 */
#include "CGWUIManager.h"

#include "CGWMacroEditFrame.h"
#include "CGWPlayWindows.h"

void CGWUIManager::ShowMacroEditFrm(int nNumber) {
  auto* pEdit = static_cast<CGWMacroEditFrame*>(GetPlayWindow(kWndMacroEdit));
  if (pEdit == nullptr) return;
  if (nNumber == 0) {
    pEdit->ShowWindow(GW_SW_HIDE);
    return;
  }
  // The editor is given its macro before it is shown, so it does not appear with the previous one.
  pEdit->OpenMacro(nNumber);
  pEdit->ShowWindow(GW_SW_NORMAL);
}

void CGWUIManager::SetMacroEditLineText(int nLine, const char16_t* pszText) {
  if (auto* pEdit = static_cast<CGWMacroEditFrame*>(GetPlayWindow(kWndMacroEdit))) pEdit->SetLineText(nLine, pszText);
}
