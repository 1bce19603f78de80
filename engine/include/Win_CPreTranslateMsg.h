// The pre-translate manager: callbacks that see every message the loop takes
// before anything else does.
#pragma once

#include "Win_TNCallbackList.h"

#include <win32.h>

namespace qvk {

class CNPreTranslateMsgCallback {
 public:
  virtual ~CNPreTranslateMsgCallback() = default;
  // Non-zero: the message was consumed.
  virtual UINT PreTranslate(MSG* pMsg) = 0;
};

class CNPreTranslateMsgManager {
 public:
  virtual ~CNPreTranslateMsgManager() = default;
  // The first non-zero answer of the callbacks in order of adding, else 0.
  virtual UINT PreTranslate(MSG* pMsg);

  // Appends a callback; false (and an assertion) for null or a repeat.
  bool AddCallback(CNPreTranslateMsgCallback* pCallback) { return m_Callbacks.AddCallback(pCallback); }
  // Removes a callback; null or absent does nothing.
  void RemoveCallback(CNPreTranslateMsgCallback* pCallback) { m_Callbacks.RemoveCallback(pCallback); }

 private:
  TNCallbackList<CNPreTranslateMsgCallback> m_Callbacks;
};

}  // namespace qvk
