// The world list of the world-select screen: the worlds the status query
// found with their state, OK and back. OK writes title request 6 when the
// selected world is usable (its address then kept, scrambled), back writes 7.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWHeaderListCtrl.h"
#include "CGWStaticText.h"
#include "CGWTitleAllFrame.h"

#include <Alv_CRequestClient.h>
#include <Sys_TNSecureStrBuff.h>

#include <string>
#include <vector>

class CServerStatusQuery;

class CGWndTtlWorldSelWnd : public CGWSkinTtlBaseWnd {
 public:
  static constexpr uint32_t kCtrlId = 107;
  static constexpr uint32_t kWorldList = 108;
  static constexpr uint32_t kOkButton = 110;
  static constexpr uint32_t kBackButton = 111;
  // World state bits: no state shown, and the two states that refuse a login.
  static constexpr uint8_t kFlagNoState = 0x1;
  static constexpr uint8_t kFlagState1934 = 0x10;
  static constexpr uint8_t kFlagState1933 = 0x20;

  explicit CGWndTtlWorldSelWnd(CServerStatusQuery* pQuery) : m_pQuery(pQuery) {}

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnUpdate() override;

  void SetLastWorld(const char* pszAddress, const char* pszName);
  // Keeps the selected usable world's name and dotted address; true when
  // the address reads back as a non-empty text.
  bool TakeSelection();
  const qvk::TNSecureStrBuff<260>& GetAddressRecord() const { return m_Address; }
  const std::u16string& GetWorldName() const { return m_strWorldName; }
  CGWHeaderListCtrl& GetList() { return m_List; }
  CGWButtonCtrl& GetOkButton() { return m_OkButton; }

  // The state text of a world (empty for none) and whether it may be chosen.
  static std::u16string StateText(const t_RqServerWork& world);
  static bool IsUsable(const t_RqServerWork& world);

 private:
  // The world of a row; null for a message row.
  const t_RqServerWork* WorldOfRow(int nRow) const;
  void ShowMessageRow(uint32_t nMsg);
  void FillWorlds();
  void EnableOkFor(int nRow, uint8_t byRefused);

  CGWStaticText m_Title;
  CGWHeaderListCtrl m_List;
  CGWButtonCtrl m_OkButton;
  CGWButtonCtrl m_BackButton;
  qvk::TNSecureStrBuff<260> m_Address;
  std::u16string m_strWorldName;
  CServerStatusQuery* m_pQuery;
  std::vector<t_RqServerWork> m_Worlds;
  std::u16string m_strCellText;
};
