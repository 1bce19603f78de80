/*
 * Builds the title, field and two buttons that the party's create and rename windows share. The
 * caller supplies texts, ids and sizes, and handles the clicks itself.
 */
#include "CGWPartyNameForm.h"

#include "MsgText.h"

namespace {

constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kShown = GWS_CHILD | GWS_VISIBLE;

}  // namespace

bool CGWPartyNameForm::Create(CGWBase* pParent, const t_Look& look, int nButtonHeight) {
  CGWUISystem* ui = pParent->GetUISystem();
  RECT client;
  pParent->GetClientRect(&client);
  // Buttons are placed from the right edge: a client width of 200 with a step of 68 puts them at
  // 64 and 132, and a button width of 60 leaves 8 pixels after each.
  const int w = client.right - client.left;
  const int h = nButtonHeight;
  // Each control has pParent as parent and owner, not this form. The first failure stops the
  // chain, and the caller then fails its own creation.
  if (!m_Title.Create(ui, GetMsgText(look.dwTitleMsg).c_str(), 4, 4, 200, 16, kShown, 0, pParent, pParent, 0,
                      0, 0) ||
      !m_Frame.Create(ui, nullptr, 4, 20, look.nFieldWidth, 20, kShown, 0, pParent, pParent, 0, 0, 0) ||
      !m_Edit.Create(ui, nullptr, 8, 22, look.nFieldWidth, 16, kShown, look.dwEditExStyle, pParent, pParent,
                     kEditId, 0, 0) ||
      !m_Ok.Create(ui, GetMsgText(look.dwOkMsg).c_str(), w - 2 * look.nButtonStep, 46, look.nButtonWidth, h,
                   kShown, 0, pParent, pParent, look.dwOkId, 0, 0) ||
      !m_Cancel.Create(ui, GetMsgText(look.dwCancelMsg).c_str(), w - look.nButtonStep, 46, look.nButtonWidth,
                       h, kShown, 0, pParent, pParent, look.dwCancelId, 0, 0))
    return false;
  m_Title.SetTextColor(kTextColor);
  return true;
}
