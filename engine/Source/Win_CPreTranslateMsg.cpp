/*
 * Offers a message to the registered callbacks and returns what Walk yields.
 */
#include "Win_CPreTranslateMsg.h"

namespace qvk {

UINT CNPreTranslateMsgManager::PreTranslate(MSG* pMsg) {
  return m_Callbacks.Walk(
      [pMsg](CNPreTranslateMsgCallback* pCallback) { return pCallback->PreTranslate(pMsg); });
}

}  // namespace qvk
