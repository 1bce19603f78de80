/*
 * Both inputs pass through one gate, whose && order reads the key only after the modal and focus
 * checks.
 */
#include "TitleTaskKeys.h"

#include "TitleScreenSteps.h"

#include <Dx8_CNDxInput.h>
#include <dinput.h>

bool IsTitleKeyWithFocus(uint16_t wKey) {
  return !HasTitleModal() && HasTitleKeyFocus() && IsTitleKeyPressed(wKey);
}

bool IsTitleDecide() {
  return IsTitleKeyWithFocus(qvk::NDIKEX_ENTER);
}

bool IsTitleCancel() {
  return IsTitleKeyWithFocus(DIK_ESCAPE);
}
