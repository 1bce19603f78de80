#include "CGWUIManager.h"

#include "CGWGrowthCreatorMainFrame.h"
#include "CGWPlayWindows.h"

CGWGrowthCreatorMainFrame* CGWUIManager::GetGrowthCreatorFrm() const {
  return dynamic_cast<CGWGrowthCreatorMainFrame*>(GetPlayWindow(kWndGrowthCreator));
}
