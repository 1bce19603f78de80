// The status window's title page: the title worn and the list of the own
// titles. The set button asks the server to wear the chosen title (438); a
// right click on the player-named title offers to delete it (440).
#pragma once

#include "CGWBase.h"
#include "CGWButtonCtrl.h"
#include "CGWCharaTitleListCtrl.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include <cstdint>
#include <string>

class CCharaTitleStateCl;

class CGWCharaTitleFrame : public CGWBase {
 public:
  static constexpr uint32_t kCaptionId = 1000, kCurrentId = 1001, kListId = 1002, kSetId = 1004, kCloseId = 1005;
  static constexpr uint32_t kDeleteBoxId = 1006;
  static constexpr uint32_t kMenuDelete = 10000, kMenuCancel = 10001;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int DrawSkinBackground(CGWDrawContext* ctx) override;

  // The list refilled, the current title shown and the set button enabled
  // while the list holds a title.
  void SetData(const CCharaTitleStateCl* titles, const std::u16string& current);
  void EnableSetButton(bool enable) { m_Buttons[0].EnableWindow(enable); }

  CGWCharaTitleListCtrl& List() { return m_List; }
  CGWButtonCtrl& SetButton() { return m_Buttons[0]; }
  const CGWStaticText& Current() const { return m_Texts[1]; }

 private:
  uint32_t SelectedTitle() const;
  void SendSelected();
  void OpenDeleteMenu(const POINT& at);
  void OpenDeleteBox();
  void AnswerDelete();
  // A row offered for drawing or for its tooltip: header and group rows
  // have no tooltip and no hover colour; a title's tooltip names it.
  int OfferRow(CGWListBoxDrawInfo& record) const;
  std::u16string TitleTip(const CGWListBoxDrawInfo& record) const;
  void Layout(int w, int h);

  CGWStaticText m_Texts[2];
  CGWWhiteFrame m_Back;
  CGWCharaTitleListCtrl m_List;
  CGWButtonCtrl m_Buttons[2];
  int m_nListTop = 0;
};
