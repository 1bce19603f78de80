// The world-select screen: the world list centred over the title scene and
// the web-page button. The world-select task gives it the status query and
// reads the chosen world back.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWndTtlWorldSelWnd.h"

#include <string>

class CGWndTtlWorldSelFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kCtrlId = 38;
  static constexpr uint32_t kWebButton = 100;
  static constexpr int32_t kWebPage = 2;

  explicit CGWndTtlWorldSelFrame(CServerStatusQuery* pQuery) : m_WorldWnd(pQuery) {}

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  void SetLastWorld(const char* pszAddress, const char* pszName) {
    m_WorldWnd.SetLastWorld(pszAddress, pszName);
  }
  bool TakeSelection() { return m_WorldWnd.TakeSelection(); }
  // The chosen address: its length, or -1 and an empty text.
  int GetAddress(char* pBuffer, int nSize) const {
    return m_WorldWnd.GetAddressRecord().GetString(pBuffer, nSize);
  }
  // The chosen world's name as 8-bit text.
  void GetWorldName(std::string* pOut) const;
  CGWndTtlWorldSelWnd& GetWorldWnd() { return m_WorldWnd; }

 private:
  CGWndTtlWorldSelWnd m_WorldWnd;
  CGWButtonCtrl m_WebButton;
};
