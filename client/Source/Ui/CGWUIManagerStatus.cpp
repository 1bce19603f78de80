// The play screen's status and choice windows as the rest of the client
// reaches them.
#include "CGWSelectFrame.h"
#include "CGWStatusInfo_TypeBar.h"
#include "CGWStatusInfo_TypeBox.h"
#include "CGWUIManager.h"

CGWSelectFrame* CGWUIManager::GetSelectFrm() const {
  return static_cast<CGWSelectFrame*>(GetPlayWindow(kWndSelect));
}

CGWStatusInfo_TypeBox* CGWUIManager::GetStatusInfoTypeBox() const {
  return static_cast<CGWStatusInfo_TypeBox*>(GetPlayWindow(kWndStatusBox));
}

CGWStatusInfo_TypeBar* CGWUIManager::GetStatusInfoTypeBar() const {
  return static_cast<CGWStatusInfo_TypeBar*>(GetPlayWindow(kWndStatusBar));
}
