/*
 * Gives option pages access to two settings stores that may both be missing: each getter looks its
 * store up anew on every call and passes null on, and OptionCheck turns a null store into an
 * unchecked box.
 */
#include "OptionStores.h"

#include "CGWCheckBoxCtrl.h"
#include "CGWUISystem.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"

#include <Gam_CNGameProperty.h>

qvk::CNGameProperty* PlayerOptionStore() {
  CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pPlayerOption : nullptr;
}

qvk::CNGameProperty* GameOptionStore() {
  return g_pGameInterface != nullptr ? g_pGameInterface->m_pGameOption : nullptr;
}

// Any nonzero value counts as checked: a stored 2 gives 1.
int OptionCheck(const qvk::CNGameProperty* store, int32_t id) {
  return store != nullptr && store->GetInt(id) != 0 ? 1 : 0;
}

void LoadCheck(CGWCheckBoxCtrl& box, const qvk::CNGameProperty* store, int32_t id) {
  box.SetCheck(OptionCheck(store, id));
}

void PlayOptionClick(CGWBase* window) {
  if (CGWUISystem* ui = window != nullptr ? window->GetUISystem() : nullptr) ui->PlayUISound4();
}
