/*
 * Fills a form from one numbered macro and, on OK, gathers the boxes into a fresh t_MacroData and
 * saves that. OpenMacro sets the number and icon that Accept writes back later, so it must run
 * before a save can store anything. The icon takes its own path: a double click opens the chooser,
 * whose notice returns through OnCommand to SetIcon. Cancel and an accepted OK both end in Close,
 * and hiding the frame or its parent also closes the chooser and the refusal box.
 */
#include "CGWMacroEditFrame.h"

#include "CGWModelessMsgBox.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CMacroDataCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "FormatWString.h"
#include "ItemMarkIcons.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kBackColor = 0xC0000000, kBoxBack = 0x80000000, kBoxText = 0xFFE0E0E0, kLabelColor = 0xFF000000;
// Both sizes count one unit more than the user can type: OnCreate limits the boxes to 15 and 63
// units.
constexpr int kNameUnits = 16, kLineUnits = 64;
// Five lines give tops of 44, 64, 84, 104 and 124; the last box ends at 140, just above the
// buttons at 148.
constexpr int kLineTop = 44, kLineStep = 20;
constexpr int kButtonWidth = 64, kButtonTop = 148, kButtonMetric = 21;
constexpr uint32_t kRepeatBoxType = 0x211;
constexpr uint32_t kDefaultIconEntry = 0;
constexpr uint32_t kIconSet = 1, kIconExStyle = 0x220000, kLeftButton = 1;
constexpr uint32_t kChooserStyle = 0x1045a8;
constexpr int kChooserX = 40, kChooserY = 0, kChooserW = 246, kChooserH = 288;
constexpr uint32_t kCloseNotify = 1;
constexpr size_t kCompareUnits = 255;
constexpr char16_t kSkillCommand[] = u"/skill";
// The array has 7 elements with its terminator, so the length compared is 6.
constexpr size_t kSkillLength = sizeof kSkillCommand / sizeof kSkillCommand[0] - 1;

// Folds only A to Z; other characters, full-width letters included, pass unchanged.
char16_t Lower(char16_t ch) {
  return ch >= u'A' && ch <= u'Z' ? char16_t(ch - u'A' + u'a') : ch;
}

// A plain prefix test: "/SKILL [A]" matches, while a line with a space before the slash does not.
bool StartsWithSkill(const std::u16string& line) {
  const std::u16string head = line.substr(0, std::min(line.size(), kCompareUnits));
  // Keeps head[i] in range below; an empty or short line is simply no match.
  if (head.size() < kSkillLength) return false;
  for (size_t i = 0; i < kSkillLength; ++i)
    if (Lower(head[i]) != kSkillCommand[i]) return false;
  return true;
}

}  // namespace

CGWMacroEditFrame::~CGWMacroEditFrame() {
  m_Chooser.DestroyWindow();
  m_IconBtn.DestroyWindow();
  m_Ok.DestroyWindow();
  m_Cancel.DestroyWindow();
  for (auto& label : m_Labels) label.DestroyWindow();
  for (auto& line : m_Lines) line.DestroyWindow();
  m_Name.DestroyWindow();
}

int CGWMacroEditFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  SetBkColor(kBackColor);
  if (!m_IconBtn.Create(ui, nullptr, 4, 4, 32, 32, 0x24, kIconExStyle, this, this, kIconId, 0, 0))
    return GW_RESULT_FAIL;
  if (!m_Name.Create(ui, nullptr, 52, 12, 192, 16, 0x24, 0, this, this, kNameId, 0, 0)) return GW_RESULT_FAIL;
  m_Name.SetLimitText(kNameUnits - 1);
  m_Name.SetBkColor(kBoxBack);
  m_Name.SetTextColor(kBoxText);
  for (int k = 0; k < t_MacroData::kLines; ++k) {
    const int y = kLineTop + kLineStep * k;
    // A one-digit string with its terminator: k = 0 gives "1", k = 4 gives "5".
    const char16_t label[2] = {char16_t(u'1' + k), 0};
    // Label ids run from 1007 to 1011 and line ids from 1002 to 1006, so a larger line count would
    // make the ranges collide.
    if (!m_Labels[k].Create(ui, label, 8, y + 2, 12, 16, 0x24, 0x100, this, this, kFirstLabelId + uint32_t(k), 0, 0))
      return GW_RESULT_FAIL;
    m_Labels[k].SetTextAndColor(label, kLabelColor);
    if (!m_Lines[k].Create(ui, nullptr, 24, y, 288, 16, 0x24, 0, this, this, kFirstLineId + uint32_t(k), 0, 0))
      return GW_RESULT_FAIL;
    m_Lines[k].SetLimitText(kLineUnits - 1);
    m_Lines[k].SetBkColor(kBoxBack);
    m_Lines[k].SetTextColor(kBoxText);
  }
  const int h = Metric(kButtonMetric);
  if (!m_Ok.Create(ui, u"確定", 8, kButtonTop, kButtonWidth, h, 0x24, 0, this, this, kOkId, 0, 0) ||
      !m_Cancel.Create(ui, u"キャンセル", 88, kButtonTop, kButtonWidth, h, 0x24, 0, this, this, kCancelId, 0, 0))
    return GW_RESULT_FAIL;
  m_Ok.SetText(u"確定");
  m_Cancel.SetText(u"キャンセル");
  return GW_RESULT_HANDLED;
}

void CGWMacroEditFrame::OpenMacro(int nNumber) {
  m_dwNumber = uint32_t(nNumber);
  const t_MacroData* pMacro = FindMacroData(m_dwNumber);
  if (pMacro != nullptr) {
    m_Name.SetEditText(pMacro->m_Title.c_str());
    for (int k = 0; k < t_MacroData::kLines; ++k) m_Lines[k].SetEditText(pMacro->m_aLines[k].c_str());
    // The stored number is signed; Accept casts it back to int16_t, so the 16 bits survive the
    // round trip.
    SetIcon(pMacro->m_dwIconGroup, uint16_t(pMacro->m_shIconNumber));
  } else {
    // Number 3 gives the name "マクロ3". Nothing is stored until OK.
    m_Name.SetEditText(FormatWString(u"%s%d", u"マクロ", nNumber).c_str());
    for (auto& line : m_Lines) line.SetEditText(u"");
    SetIcon(kMacroIconGroup, kDefaultIconEntry);
  }
  if (CGWUISystem* ui = GetUISystem()) ui->SetFocus(&m_Name);
}

// Category 0 drops the entry as well: (0, 7) becomes entry 0 of kMacroIconGroup. The fields
// therefore hold a real group after this call, and that is what gets saved.
void CGWMacroEditFrame::SetIcon(uint32_t dwCategory, uint16_t ushEntry) {
  m_dwIconGroup = dwCategory != 0 ? dwCategory : kMacroIconGroup;
  m_ushIconEntry = dwCategory != 0 ? ushEntry : uint16_t(kDefaultIconEntry);
  const uint32_t dwIndex = GetCategoryIconIndex(int32_t(m_dwIconGroup), m_ushIconEntry);
  m_IconBtn.SetIconInfo(kIconSet, dwIndex, MacroIconOverlay(dwIndex), nullptr, 0, 0, 0);
}

void CGWMacroEditFrame::OpenChooser() {
  CGWUISystem* ui = GetUISystem();
  if (ui == nullptr) return;
  // Finish in the chooser only queues its destruction. A reopening in the same frame would find
  // the old window still created but about to go, so it is destroyed now and a new one is made.
  if (m_Chooser.IsCreated() && ui->IsDestroyPending(&m_Chooser)) ui->DestroyWindowNow(&m_Chooser);
  if (!m_Chooser.IsCreated() &&
      !m_Chooser.Create(ui, u"アイコンエディット", kChooserX, kChooserY, kChooserW, kChooserH, kChooserStyle, 0, nullptr,
                        this, kChooserId, 0, 0))
    return;
  // Has to follow Create, because the chooser's OnCreate sets a choice of its own.
  m_Chooser.SetChoice(m_dwIconGroup, m_ushIconEntry);
}

void CGWMacroEditFrame::CloseChildren() {
  // The chooser's OnCommand treats this code like Cancel and ends through Finish(false), so the
  // macro's icon stays as it was.
  if (m_Chooser.IsCreated() && m_Chooser.IsWindowVisible(false))
    PostNotify(&m_Chooser, kCloseNotify, 0, 0, 0, this);
  if (CGWBase* pBox = FindChildByCtrlID(kRepeatBoxId)) PostNotify(pBox, kCloseNotify, 0, 0, 0, this);
}

int CGWMacroEditFrame::OnShowWindow(int cmd, int previousState) {
  const int r = CGWLayoutFrame::OnShowWindow(cmd, previousState);
  if (cmd == GW_SW_HIDE) CloseChildren();
  return r;
}

int CGWMacroEditFrame::OnParentShow(bool bShow) {
  if (!bShow) CloseChildren();
  return CGWLayoutFrame::OnParentShow(bShow);
}

void CGWMacroEditFrame::SetLineText(int nLine, const char16_t* pszText) {
  // A null text empties the line.
  if (t_MacroData::IsLine(nLine)) m_Lines[nLine].SetEditText(pszText != nullptr ? pszText : u"");
}

int CGWMacroEditFrame::GetDropLine(const POINT* pPt) const {
  if (pPt == nullptr || !IsWindowVisible(false)) return -1;
  for (int k = 0; k < t_MacroData::kLines; ++k) {
    RECT rc;
    m_Lines[k].GetWindowRect(&rc);
    // Right and bottom edges are exclusive. The boxes are 16 high at a step of 20, so a point in
    // the gap of 4 between two lines hits neither.
    if (pPt->x >= rc.left && pPt->x < rc.right && pPt->y >= rc.top && pPt->y < rc.bottom) return k;
  }
  return -1;
}

std::u16string CGWMacroEditFrame::SkillLine(const std::u16string& name) {
  return FormatWString(u"%s [%s]", kSkillCommand, name.c_str());
}

std::u16string CGWMacroEditFrame::ItemLine(const std::u16string& name) {
  return FormatWString(u"/useitem [%s]", name.c_str());
}

bool CGWMacroEditFrame::FindRepeatedCommand(const std::u16string (&lines)[t_MacroData::kLines]) {
  // One "/skill" line may stand beside other commands; only the second one makes this true.
  return std::count_if(std::begin(lines), std::end(lines), StartsWithSkill) >= 2;
}

std::u16string CGWMacroEditFrame::BoxText(CGWEditCtrl& box) const {
  // The qualified name picks the base class's GetText, whatever CGWEditCtrl itself declares.
  return box.CGWTextEditBox::GetText();
}

void CGWMacroEditFrame::Accept() {
  CGWUISystem* ui = GetUISystem();
  t_MacroData macro;
  for (int k = 0; k < t_MacroData::kLines; ++k) macro.m_aLines[k] = BoxText(m_Lines[k]);
  // Checked before anything is stored, so a refusal leaves the saved macro untouched and the frame
  // open with the typed text.
  if (FindRepeatedCommand(macro.m_aLines)) {
    CGWModelessMsgBox* pBox = new (std::nothrow) CGWModelessMsgBox;
    if (pBox != nullptr &&
        !pBox->Create(ui, kRepeatBoxId, u"", FormatWString(u"%s は１つしか使用できません。", kSkillCommand).c_str(),
                      kRepeatBoxType, this, nullptr, kRepeatBoxId))
      delete pBox;
    if (ui != nullptr) ui->PlayUISound5();
    return;
  }
  CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
  // Number 0 is the state before OpenMacro and is never saved.
  if (m_dwNumber != 0 && pSet != nullptr && pSet->m_pMacros != nullptr) {
    macro.m_dwNumber = m_dwNumber;
    macro.m_Title = BoxText(m_Name);
    macro.m_dwIconGroup = m_dwIconGroup;
    macro.m_shIconNumber = int16_t(m_ushIconEntry);
    // The index comes from the button, where SetIcon put it for the same group and entry.
    macro.m_dwIconIndex = m_IconBtn.m_dwIconId;
    pSet->m_pMacros->SaveMacro(m_dwNumber, macro);
  }
  if (ui != nullptr) ui->PlayUISound0();
  Close();
}

// Without a UI manager the frame hides itself.
void CGWMacroEditFrame::Close() {
  CGameContextCl* pGame = GetGameContext();
  if (pGame != nullptr && pGame->m_pUIManager != nullptr)
    pGame->m_pUIManager->ShowMacroEditFrm(0);
  else
    ShowWindow(GW_SW_HIDE);
}

int CGWMacroEditFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && a == kOkId) {
    Accept();
    return GW_RESULT_HANDLED;
  }
  if (code == GWIBN_DBLCLK && sender == &m_IconBtn && a == kLeftButton) {
    OpenChooser();
    return GW_RESULT_HANDLED;
  }
  // The chooser and the name box share id 1001, so the sender's address tells them apart, not the
  // id.
  if (code == CGWMacroIconEditFrame::kChosen && sender == &m_Chooser) {
    // a and b are the category and entry that the chooser's Finish posted.
    SetIcon(uint32_t(a), uint16_t(b));
    if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound0();
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kCancelId) {
    if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound3();
    Close();
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
