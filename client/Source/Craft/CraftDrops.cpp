/*
 * Offers a dropped item to a synthesis window and reports its answer. The target is tested before
 * the action, so a drop on the elemental window never reaches the other one.
 */
#include "Craft/CraftDrops.h"

#include "Ui/CGWElementalRefine.h"
#include "Ui/CGWPlayWindows.h"
#include "Ui/CGWRefine.h"
#include "Ui/CGWUIManager.h"

CraftDrop DropOnCraftWindow(CGWUIManager& manager, int32_t nTarget, uint32_t dwAction, int32_t nSlot,
                            const t_ItemKey& key) {
  bool taken = false;
  if (nTarget == kWndElmRefine) {
    CGWElementalRefine* pElm = manager.GetElmRefineFrm();
    // A window that is absent gives kRefused, not kNotCraft.
    taken = pElm != nullptr && pElm->SetMaterial(key, true);
  } else if (dwAction == CGWUIManager::kDropMaterial) {
    CGWRefine* pRefine = manager.GetRefineFrm();
    taken = pRefine != nullptr && pRefine->SetMaterial(nSlot, key);
  } else {
    return CraftDrop::kNotCraft;
  }
  return taken ? CraftDrop::kTaken : CraftDrop::kRefused;
}
