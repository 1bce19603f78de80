// What the option pages change: the two settings stores, and the parts of
// the client that take a setting at once.
#pragma once

#include <cstdint>

namespace qvk {
class CNGameProperty;
}
class CGWBase;
class CGWCheckBoxCtrl;

// The per-character player options, or null outside play.
qvk::CNGameProperty* PlayerOptionStore();
// The machine-wide game options, or null.
qvk::CNGameProperty* GameOptionStore();
// A store's option as a check box state (0 or 1); 0 without the store.
int OptionCheck(const qvk::CNGameProperty* store, int32_t id);
// Sets a check box from an option.
void LoadCheck(CGWCheckBoxCtrl& box, const qvk::CNGameProperty* store, int32_t id);
// The click sound of the option pages.
void PlayOptionClick(CGWBase* window);
