// The status window's upper page: nine rows of the own character's values
// (level, name, job, title, party, money, experience, the next value and
// the rank marks) read from the own actor as it draws, beside the face
// portrait and the signboard text.
#pragma once

#include "CGWBase.h"
#include "CGWMsgTextListCtrl.h"
#include "CGWUiSkinManager.h"
#include "CGWWhiteFrame.h"

#include "CCharaFace.h"

#include <cstdint>
#include <memory>
#include <string>

class CActorCl;

class CGWUserStatus : public CGWBase {
 public:
  static constexpr int kRows = 9;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnUpdate() override { return GW_RESULT_HANDLED; }

  // The portrait rebuilt from the own actor (a floor was built).
  void UpdateFace();
  // The comment list holds the own signboard text.
  void RefreshSignboard();
  const CGWMsgTextListCtrl& Comment() const { return m_Comment; }
  const CCharaFace* Face() const { return m_pFace.get(); }

  // The value of row i for the actor and its colour (empty: nothing drawn).
  static std::u16string RowValue(const CActorCl& own, int row, uint32_t* color, const CGWBase& measure);

 private:
  CGWUiSkinManager m_Skin;
  std::unique_ptr<CCharaFace> m_pFace;
  CGWWhiteFrame m_Signboard;
  CGWMsgTextListCtrl m_Comment;
};
