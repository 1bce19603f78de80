/*
 * Runs the key configuration page: a pair of radio buttons for the Enter mode, and a selector that
 * decides which of two key lists is visible. Both lists are created at the same place and filled
 * once, so switching only shows one and hides the other. The Enter mode is kept in the player
 * option store and copied to a flag of the UI system, and SetEnterChat keeps these and the buttons
 * in step. A reset also restores the key mappers and saves the keys with the character data.
 */
#include "CGWOptKeyConfigWnd.h"

#include "CGWUISystem.h"
#include "MsgText.h"
#include "OptionStores.h"

#include "CGameContextCl.h"
#include "UserDataFiles.h"

#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNGameProperty.h>
#include <ZivA_CNFont.h>

// The closing row of zeros has to stay last, because SetEntries is given no row count.
const CGWKeyConfigRow CGWOptKeyConfigWnd::kList1[] = {
    {2, 16, 4400}, {2, 17, 4401}, {2, 18, 4402}, {2, 19, 4403}, {2, 20, 4404}, {2, 21, 4405}, {2, 22, 4406},
    {2, 23, 4407}, {2, 24, 4408}, {2, 25, 4409}, {2, 27, 4410}, {2, 28, 4411}, {2, 29, 4412}, {2, 30, 4413},
    {2, 31, 4414}, {2, 32, 4415}, {2, 33, 4416}, {2, 34, 4417}, {2, 35, 4418}, {2, 36, 4419}, {2, 47, 4420},
    {2, 48, 4421}, {2, 49, 4427}, {3, 45, 4429}, {3, 44, 4422}, {2, 26, 4428}, {2, 51, 4430}, {2, 50, 4431},
    {0, 0, 0}};
const CGWKeyConfigRow CGWOptKeyConfigWnd::kList2[] = {
    {3, 32, 4510}, {3, 24, 4506}, {3, 28, 4507}, {3, 31, 4509}, {3, 38, 4515}, {3, 36, 4514}, {3, 29, 4508},
    {3, 37, 4516}, {3, 35, 4513}, {3, 40, 4519}, {3, 25, 4502}, {3, 26, 4503}, {3, 27, 4504}, {3, 39, 4517},
    {3, 33, 4511}, {3, 34, 4512}, {3, 42, 4518}, {3, 43, 4520}, {3, 20, 4500}, {3, 30, 4501}, {0, 0, 0}};

namespace {

constexpr int32_t kOptEnterChatMode = 2;
constexpr uint32_t kEnterText = 4300, kListText = 4301, kListNames[] = {4302, 4303};
constexpr uint32_t kBlack = 0xFF000000;
constexpr int kLeft = 8, kSecondColumn = 168, kTextWidth = 160, kSelectorWidth = 108;

// Keys are saved per character, so nothing is written while there is no character data.
void SaveKeys() {
  CGameContextCl* context = GetGameContext();
  if (context != nullptr && context->m_pMyCharaData != nullptr) SaveKeyConfig(*context->m_pMyCharaData);
}

}  // namespace

int CGWOptKeyConfigWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWOptionWnd::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  qvk::CNFont* font = GetWindowFont();
  const int f = font != nullptr ? font->GetPixelHeight() : 0;
  // A radio button is its own height plus three font heights wide, to hold the mark and the short
  // text; OFF starts where ON ends.
  const int radioH = Metric(kMetricRadioHeight), radioW = Metric(kMetricRadioHeight) + 3 * f;
  const int comboH = Metric(kMetricComboHeight);
  if (!m_Texts[0].Create(ui, GetMsgText(kEnterText).c_str(), kLeft, kLeft, kTextWidth, radioH, 0x24, 0x100, this,
                         this, 0, 0, 0) ||
      !m_On.Create(ui, u"ON", kSecondColumn, kLeft, radioW, radioH, 0x24, 0, this, this, kOnId, 0, 0) ||
      !m_Off.Create(ui, u"OFF", kSecondColumn + radioW, kLeft, radioW, radioH, 0x24, 0, this, this, kOffId, 0, 0) ||
      !m_Texts[1].Create(ui, GetMsgText(kListText).c_str(), kLeft, radioH + 16, kTextWidth, comboH, 0x24, 0x100,
                         this, this, 0, 0, 0) ||
      !m_Selector.Create(ui, nullptr, kSecondColumn, radioH + 16, kSelectorWidth, comboH, 0x24, 0x44, this, this,
                         kSelectorId, 0, 0))
    return GW_RESULT_FAIL;
  for (CGWStaticText& text : m_Texts) text.SetTextColor(kBlack);
  m_On.m_dwTextColor = kBlack;
  m_Off.m_dwTextColor = kBlack;
  for (uint32_t name : kListNames) m_Selector.m_Popup.AddString(GetMsgText(name).c_str());
  m_Selector.m_Popup.SetCurSel(0);
  // The selector starts at radioH + 16, so the lists begin 8 pixels below it. With heights of 16
  // and 20 the selector covers 32 to 52 and the lists start at 60.
  m_nListTop = radioH + 24 + comboH;
  RECT client;
  GetClientRect(&client);
  for (int i = 0; i < 2; ++i) {
    if (!m_Lists[i].Create(ui, nullptr, kLeft, m_nListTop, client.right - client.left - 2 * kLeft,
                           client.bottom - client.top - m_nListTop, 0x4, 0, this, this, kList1Id + uint32_t(i), 0,
                           0))
      return GW_RESULT_FAIL;
    m_Lists[i].SetEntries(i == 0 ? kList1 : kList2);
  }
  // Both lists lie on top of each other, so one is hidden at once; index 0 matches the selector's
  // first choice set above.
  ShowList(0);
  return GW_RESULT_HANDLED;
}

// The lists take all the height left under the selector. The created test is needed because a
// resize can come before the lists exist.
int CGWOptKeyConfigWnd::OnResize(int w, int h) {
  const int r = CGWOptionWnd::OnResize(w, h);
  RECT client;
  GetClientRect(&client);
  for (CGWKeyConfigListCtrl& list : m_Lists)
    if (list.IsCreated())
      list.SetWindowPos(kLeft, m_nListTop, client.right - client.left - 2 * kLeft,
                        client.bottom - client.top - m_nListTop, 0);
  return r;
}

void CGWOptKeyConfigWnd::ShowList(int index) {
  m_Lists[0].ShowWindow(index == 0 ? GW_SW_NORMAL : GW_SW_HIDE);
  m_Lists[1].ShowWindow(index == 1 ? GW_SW_NORMAL : GW_SW_HIDE);
}

// The value has to be 0 or 1, since the OFF button gets 1 - on: 1 gives 1 and 0, 0 gives 0 and 1.
void CGWOptKeyConfigWnd::SetEnterChat(int on) {
  if (qvk::CNGameProperty* options = PlayerOptionStore()) options->SetInt(kOptEnterChatMode, on);
  if (CGWUISystem* ui = GetUISystem()) ui->m_bFocusNoQuery = on != 0;
  m_On.SetCheck(on);
  m_Off.SetCheck(1 - on);
}

int CGWOptKeyConfigWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWRBN_CLICKED && (a == kOnId || a == kOffId)) {
    PlayOptionClick(this);
    CGWRadioButtonCtrl& button = a == kOnId ? m_On : m_Off;
    // A click on the button that is already set plays the sound but writes nothing.
    if (button.GetCheck() == 0) SetEnterChat(a == kOnId ? 1 : 0);
    return GW_RESULT_HANDLED;
  }
  // The pick is accepted from the combo box or from its popup list, whichever is named as sender.
  if (code == GWCBN_PICKED && (sender == &m_Selector || sender == &m_Selector.m_Popup)) {
    PlayOptionClick(this);
    const int index = m_Selector.m_Popup.GetCurSel();
    if (index == 0 || index == 1) ShowList(index);
    return GW_RESULT_HANDLED;
  }
  return CGWOptionWnd::OnCommand(code, a, b, c, sender);
}

void CGWOptKeyConfigWnd::ResetToDefault() {
  if (!IsCreated()) return;
  qvk::CNGameProperty* options = PlayerOptionStore();
  if (options != nullptr) options->ResetToDefault(kOptEnterChatMode);
  CGameContextCl* context = GetGameContext();
  if (context != nullptr && context->m_pKeyMapperMan != nullptr) context->m_pKeyMapperMan->ResetAllKeys();
  // Read back after the reset, so that the UI system follows the default and not the earlier
  // choice. The radio buttons are left for LoadSettings.
  if (CGWUISystem* ui = GetUISystem()) ui->m_bFocusNoQuery = OptionCheck(options, kOptEnterChatMode) != 0;
  SaveKeys();
}

// Sets only the two buttons; the UI system's flag and the key lists are not touched.
void CGWOptKeyConfigWnd::LoadSettings() {
  if (!IsCreated()) return;
  const int on = OptionCheck(PlayerOptionStore(), kOptEnterChatMode);
  m_On.SetCheck(on);
  m_Off.SetCheck(1 - on);
}
