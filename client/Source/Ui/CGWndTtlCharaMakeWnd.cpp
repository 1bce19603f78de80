/*
 * Builds the window in which a new character is put together and keeps the choices in a make
 * record it does not own. Setup has to hand over that record first; after that a click goes
 * through OnCommand to a setter, which writes the record and the matching text, and then to a
 * rebuild of the sprite or the face from the record. OnUpdate keeps the animation moving, and
 * OnDraw paints skin, sprite, face and birthplace picture from the same state. The name is the
 * exception: it stays in its edit control and enters the record only when OK has checked it.
 */
#include "CGWndTtlCharaMakeWnd.h"

#include "CGWCheckBoxCtrl.h"
#include "CGWDrawContext.h"
#include "CGWEditCtrl.h"
#include "CGWImageSrcManager.h"
#include "CGWStaticText.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "TtlCharaSprite.h"

#include "../CCharaDrawCl.h"
#include "../CCharaFace.h"
#include "../CFaceDataManager.h"
#include "../CGameContextCl.h"
#include "../CGameInterfaceCl.h"
#include "../CImageBankHandle.h"
#include "../CImageBankMap.h"
#include "../CStaticGameDataCl.h"
#include "../FormatWString.h"
#include "../MsgText.h"
#include "../NameCheck.h"
#include "../t_CharaMakeParam.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <Gam_CNFileSys.h>
#include <Net_LeBytes.h>
#include <Sys_CNRect.h>
#include <Sys_NRand.h>
#include <Sys_TNSecureStrBuff.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

namespace {

enum : uint32_t { kStatic = 0, kEdit = 1, kButton = 2, kCheckBox = 3, kEnd = 4 };
constexpr char kPrev[] = "ui/btn03.bcv";
constexpr char kNext[] = "ui/btn04.bcv";
constexpr char kBox[] = "ui/chkbox02.bcv";
constexpr uint32_t kStyle = 0x24;
// A name has 1 to 10 characters, half- or full-width alike.
constexpr int kNameChars = 10;

// The code finds these controls again by their id, so the ids must agree with the class constants,
// kValueIds and kSteppers; rows with id 0 are plain captions that nothing looks up. Statics 154
// and 155 start with messages 1983 and 1984, the same ones SetJob falls back to.
constexpr TtlCtrlDesc kControls[] = {
    {kStatic, 0, 1970, 24, 92, 56, 20, nullptr, kStyle, 0x100, 0},
    {kEdit, 126, 0, 94, 88, 176, 20, nullptr, kStyle, 0, 0},
    {kButton, 127, 0, 16, 168, 32, 20, kPrev, kStyle, 0x1000, 0},
    {kButton, 128, 0, 132, 168, 32, 20, kNext, kStyle, 0x1000, 0},
    {kStatic, 0, 1972, 22, 264, 56, 20, nullptr, kStyle, 0x100, 0},
    {kCheckBox, 129, 1990, 82, 262, 72, 20, kBox, kStyle, 0, 0},
    {kCheckBox, 130, 1991, 172, 262, 72, 20, kBox, kStyle, 0, 0},
    {kStatic, 0, 1973, 20, 285, 90, 20, nullptr, kStyle, 0x100, 0},
    {kButton, 131, 0, 110, 282, 32, 20, kPrev, kStyle, 0x1000, 0},
    {kStatic, 132, 0, 150, 285, 90, 20, nullptr, kStyle, 0, 14},
    {kButton, 133, 0, 240, 282, 32, 20, kNext, kStyle, 0x1000, 0},
    {kStatic, 0, 1974, 20, 305, 90, 20, nullptr, kStyle, 0x100, 0},
    {kButton, 134, 0, 110, 302, 32, 20, kPrev, kStyle, 0x1000, 0},
    {kStatic, 135, 0, 166, 305, 80, 20, nullptr, kStyle, 0x100, 14},
    {kButton, 136, 0, 240, 302, 32, 20, kNext, kStyle, 0x1000, 0},
    {kStatic, 0, 1975, 20, 325, 90, 20, nullptr, kStyle, 0x100, 0},
    {kButton, 137, 0, 110, 322, 32, 20, kPrev, kStyle, 0x1000, 0},
    {kStatic, 138, 0, 166, 325, 80, 20, nullptr, kStyle, 0x100, 14},
    {kButton, 139, 0, 240, 322, 32, 20, kNext, kStyle, 0x1000, 0},
    {kStatic, 0, 1976, 20, 345, 90, 20, nullptr, kStyle, 0x100, 0},
    {kButton, 140, 0, 110, 342, 32, 20, kPrev, kStyle, 0x1000, 0},
    {kStatic, 141, 0, 166, 345, 80, 20, nullptr, kStyle, 0x100, 14},
    {kButton, 142, 0, 240, 342, 32, 20, kNext, kStyle, 0x1000, 0},
    {kStatic, 0, 1977, 20, 365, 90, 20, nullptr, kStyle, 0x100, 0},
    {kButton, 143, 0, 110, 362, 32, 20, kPrev, kStyle, 0x1000, 0},
    {kStatic, 144, 0, 166, 365, 80, 20, nullptr, kStyle, 0x100, 14},
    {kButton, 145, 0, 240, 362, 32, 20, kNext, kStyle, 0x1000, 0},
    {kStatic, 0, 1978, 20, 385, 90, 20, nullptr, kStyle, 0x100, 0},
    {kButton, 146, 0, 110, 382, 32, 20, kPrev, kStyle, 0x1000, 0},
    {kStatic, 147, 0, 166, 385, 80, 20, nullptr, kStyle, 0x100, 14},
    {kButton, 148, 0, 240, 382, 32, 20, kNext, kStyle, 0x1000, 0},
    {kStatic, 0, 1981, 20, 449, 86, 20, nullptr, kStyle, 0x100, 0},
    {kStatic, 152, 0, 106, 449, 36, 20, nullptr, kStyle, 0x200, 8},
    {kStatic, 0, 1982, 20, 469, 86, 20, nullptr, kStyle, 0x100, 0},
    {kStatic, 153, 0, 106, 469, 36, 20, nullptr, kStyle, 0x200, 8},
    {kStatic, 154, 1983, 20, 489, 86, 20, nullptr, kStyle, 0x100, 0},
    {kStatic, 156, 0, 106, 489, 36, 20, nullptr, kStyle, 0x200, 8},
    {kStatic, 155, 1984, 20, 509, 86, 20, nullptr, kStyle, 0x100, 0},
    {kStatic, 157, 0, 106, 509, 36, 20, nullptr, kStyle, 0x200, 8},
    {kStatic, 0, 1985, 150, 449, 86, 20, nullptr, kStyle, 0x100, 0},
    {kStatic, 158, 0, 236, 449, 36, 20, nullptr, kStyle, 0x200, 8},
    {kStatic, 0, 1986, 150, 469, 86, 20, nullptr, kStyle, 0x100, 0},
    {kStatic, 159, 0, 236, 469, 36, 20, nullptr, kStyle, 0x200, 8},
    {kStatic, 0, 1988, 150, 489, 86, 20, nullptr, kStyle, 0x100, 0},
    {kStatic, 160, 0, 236, 489, 36, 20, nullptr, kStyle, 0x200, 8},
    {kStatic, 0, 1989, 150, 509, 86, 20, nullptr, kStyle, 0x100, 0},
    {kStatic, 161, 0, 236, 509, 36, 20, nullptr, kStyle, 0x200, 8},
    {kStatic, 162, 1980, 300, 73, 220, 20, nullptr, kStyle, 0, 0},
    {kButton, 164, 0, 318, 431, 32, 20, kPrev, kStyle, 0x1000, 0},
    {kButton, 165, 0, 468, 431, 32, 20, kNext, kStyle, 0x1000, 0},
    {kButton, 110, 1993, 352, 492, 80, 24, kTtlButtonSkin, kStyle, 0x1000, 0},
    {kButton, 111, 1994, 448, 492, 80, 24, kTtlButtonSkin, kStyle, 0x1000, 0},
    {kEnd, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

// The numbers given here are repeated in the image constants and part id sets below, and the
// compiler does not compare them: a row that gets a new number needs the same change there.
constexpr CGWSkinPartName kMakeRows[] = {
    {"GW_IMG_IDX_CM_STATUS_BG1", 144},        {"GW_IMG_IDX_CM_STATUS_BG1_2", 145},
    {"GW_IMG_IDX_CM_STATUS_BG2", 146},        {"GW_IMG_IDX_CM_FACE_BG", 147},
    {"GW_IMG_IDX_CM_MARK", 148},              {"GW_IMG_IDX_CM_NAME_BK1_L", 149},
    {"GW_IMG_IDX_CM_NAME_BK1_C", 150},        {"GW_IMG_IDX_CM_NAME_BK1_R", 151},
    {"GW_IMG_IDX_CM_NAME_BK2_L", 152},        {"GW_IMG_IDX_CM_NAME_BK2_C", 153},
    {"GW_IMG_IDX_CM_NAME_BK2_R", 154},        {"GW_IMG_IDX_CM_BOX1_TL", 155},
    {"GW_IMG_IDX_CM_BOX1_TT", 156},           {"GW_IMG_IDX_CM_BOX1_TR", 157},
    {"GW_IMG_IDX_CM_BOX1_LL", 158},           {"GW_IMG_IDX_CM_BOX1_RR", 159},
    {"GW_IMG_IDX_CM_BOX1_BL", 160},           {"GW_IMG_IDX_CM_BOX1_BB", 161},
    {"GW_IMG_IDX_CM_BOX1_BR", 162},           {"GW_IMG_IDX_CM_BOX1_BR_NO_RESIZE", 163},
    {"GW_IMG_IDX_CM_BOX1_BC", 164},           {"GW_IMG_IDX_CM_FILTER", 165},
    {"GW_IMG_IDX_CM_TITLE", 166},             {"GW_IMG_IDX_CM_BORNSEL_BK_L", 167},
    {"GW_IMG_IDX_CM_BORNSEL_BK_C", 168},      {"GW_IMG_IDX_CM_BORNSEL_BK_R", 169}};
constexpr auto kMakeParts = JoinSkinParts(kTtlFrameRows, kMakeRows);

enum : uint32_t {
  kImgStatus1 = 144,
  kImgStatus1b = 145,
  kImgStatus2 = 146,
  kImgFaceBack = 147,
  kImgMark = 148,
  kImgFilter = 165,
  kImgTitle = 166
};
constexpr CGWNinePartIDs kNameBox{155, 156, 157, 158, 159, 160, 161, 162, 163, 164};
constexpr CGWThreePartIDs kNameBar{149, 150, 151};
constexpr CGWThreePartIDs kBirthBar{167, 168, 169};
constexpr int kMarkReach = 32, kMarkSize = 200;
constexpr int kSpriteX = 94, kSpriteY = 220;

// The body part of the sprite by character resource; others wear the plain dress.
constexpr std::pair<int, uint32_t> kBodyParts[] = {{1, 4132},  {10, 4132}, {2, 4276},  {11, 4276}, {3, 4420},
                                                   {12, 4420}, {4, 4564},  {13, 4564}, {5, 4708},  {14, 4708}};
constexpr uint32_t kPlainDress = 200;
// The job record's four starting parts {slot, id, variant} by sex.
constexpr size_t kEquipWordsSex1 = 12, kEquipWordsSex2 = 28;
constexpr uint32_t kEyeEveryMs = 2000, kMouthEveryMs = 10000;

// Two resources share each body part: 3 and 12 both give 4420, while a resource outside the table,
// such as 9, gives the plain dress 200.
uint32_t BodyPart(int nResId) {
  for (const auto& [res, part] : kBodyParts)
    if (res == nResId) return part;
  return kPlainDress;
}

constexpr uint32_t kValueColour = 0xFFA0FFB4;
constexpr uint32_t kStatColour = 0xFF23AF05;
// The job name and the five look letters, which share one text colour.
constexpr uint32_t kValueIds[] = {132, 135, 138, 141, 144, 147};

// A field the arrows step: its previous and next buttons and its range.
struct t_Stepper {
  uint32_t m_nPrev;
  uint32_t m_nNext;
  int m_nLook;  // 0 to 4 looks A to E; -1 the job, -2 the birthplace
  // Both ends belong to the range.
  uint32_t m_dwLow;
  uint32_t m_dwHigh;
};
// The row {134, 136, 0, 0, 7} lets buttons 134 and 136 step look A through eight values, 0 to 7.
// Look F has no row, so no arrow changes it.
constexpr t_Stepper kSteppers[] = {{131, 133, -1, 1, 5}, {134, 136, 0, 0, 7}, {137, 139, 1, 0, 7},
                                   {140, 142, 2, 0, 2},  {143, 145, 3, 0, 2}, {146, 148, 4, 0, 3},
                                   {164, 165, -2, 2, 4}};

// Birthplace pictures of "resource/ttlbp.bnd" by birthplace.
constexpr std::pair<uint32_t, const char*> kPictureNames[] = {
    {2, "bp_pelquas.bmp"}, {3, "bp_quellin.bmp"}, {4, "bp_tovane.bmp"}};
constexpr int kPictureW = 220, kPictureH = 420;
// The UI's own depth: the device draws no quad at depth 0.
constexpr float kPictureDepth = 1.0f;

// Name check results with a box, by the checks' codes.
struct t_NameMessage {
  int m_nCode;
  uint32_t m_nMsg;
};
constexpr t_NameMessage kTextMessages[] = {{kNameEmpty, 2010},   {kNameTooShort, 2011},
                                           {kNameControl, 2012}, {kNameSpace, 2013},
                                           {kNameIdeographicSpace, 2014}, {kNameTooLong, 2015}};
constexpr t_NameMessage kNgMessages[] = {{-1, 2016}, {-20, 2017}, {-21, 2018}, {-22, 2019}, {-23, 2012}};

// The result is false in every case, so CheckName can return it directly as its refusal. A code
// that has no row is still refused, but without a box.
template <size_t N>
bool ShowNameError(CGWBase* owner, const t_NameMessage (&table)[N], int nCode) {
  for (const t_NameMessage& row : table)
    if (row.m_nCode == nCode) ShowTtlErrorBox(owner, GetMsgText(row.m_nMsg).c_str());
  return false;
}

// Stepping past one end lands on the other: 0 less 1 in the range 0 to 7 gives 7, and job 5 plus 1
// in the range 1 to 5 gives 1. A value already outside the range is brought to an end in the same
// way.
uint32_t Wrap(uint32_t dwValue, int nDelta, uint32_t dwLow, uint32_t dwHigh) {
  // The sum is made in 64 signed bits, so 0 less 1 is -1 and falls below the range; in 32 unsigned
  // bits it would be 4294967295.
  const int64_t v = static_cast<int64_t>(dwValue) + nDelta;
  if (v < dwLow) return dwHigh;
  if (v > dwHigh) return dwLow;
  return static_cast<uint32_t>(v);
}

}  // namespace

// Defined here and not in the header, because the header only declares CCharaDrawCl and
// CCharaFace, and the unique_ptr members need the full types to destroy them.
CGWndTtlCharaMakeWnd::CGWndTtlCharaMakeWnd() = default;

CGWndTtlCharaMakeWnd::~CGWndTtlCharaMakeWnd() {
  // The picture bank is a plain pointer that has to be given back through Release; the sprite and
  // the face are deleted by their unique_ptrs.
  if (m_pPictureBank != nullptr) m_pPictureBank->Release();
}

int CGWndTtlCharaMakeWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlInnerBack);
  // Later failures leave the window without that part.
  CreateControlsFromTable(this, kControls);
  // The box holds no more than the name check lets pass (the limit counts the end mark).
  if (auto* pEdit = static_cast<CGWEditCtrl*>(FindChildByCtrlID(kNameEdit))) pEdit->SetLimitText(kNameChars + 1);
  // The casts to the static text type are unchecked, so each id listed must belong to a static row
  // of kControls. The null test covers a control that could not be created.
  for (uint32_t id : kValueIds)
    if (auto* pText = static_cast<CGWStaticText*>(FindChildByCtrlID(id))) pText->SetTextColor(kValueColour);
  for (uint32_t id : kStatIds)
    if (auto* pText = static_cast<CGWStaticText*>(FindChildByCtrlID(id))) pText->SetTextColor(kStatColour);
  if (auto* pTitle = static_cast<CGWStaticText*>(FindChildByCtrlID(162))) {
    pTitle->SetFontID(10);
    pTitle->SetTextColor(kTtlTextColor);
  }
  for (uint32_t id : {kOkButton, kBackButton})
    if (auto* pButton = static_cast<CGWButtonCtrl*>(FindChildByCtrlID(id)))
      pButton->SetTextColors(kTtlButtonUp, kTtlButtonPressed, kTtlButtonHover);
  LoadSkinImages("ui/ttlfrm1.bcv", kMakeParts.data());
  OpenPictures();
  // This is 96 pixels square, in client coordinates. The ground painted by DrawSkinParts starts at
  // the same corner but is 104 square, so a change of place must be made in both.
  m_rcFace = {174, 136, 270, 232};
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

// Can be run again: the old bank is released and its indices are dropped with it, since an index
// means something only in the bank it came from. If the map or the bank is lacking, the list stays
// empty and DrawPicture paints nothing.
void CGWndTtlCharaMakeWnd::OpenPictures() {
  if (m_pPictureBank != nullptr) m_pPictureBank->Release();
  m_pPictureBank = nullptr;
  m_Pictures.clear();
  CImageBankMap* pMap = g_pGameInterface != nullptr ? g_pGameInterface->m_pImageBankMap : nullptr;
  if (pMap == nullptr) return;
  const std::string path = g_pGameInterface->m_pFileSys != nullptr
                               ? g_pGameInterface->m_pFileSys->GetFullPathString("resource/ttlbp.bnd")
                               : std::string("resource/ttlbp.bnd");
  pMap->Open(&m_pPictureBank, path.c_str(), false, false, true, true);
  if (m_pPictureBank == nullptr) return;
  for (const auto& [place, name] : kPictureNames) {
    const int32_t index = m_pPictureBank->FindImage(name);
    // A picture the bank does not hold gets no entry, so its birthplace reads as -1 later.
    if (index >= 0) m_Pictures[place] = index;
  }
}

// The bank is tested here as well, which is why DrawPicture can use m_pPictureBank without a test
// of its own once the index is not negative.
int32_t CGWndTtlCharaMakeWnd::GetPictureIndex(uint32_t dwPlace) const {
  const auto it = m_Pictures.find(dwPlace);
  return it != m_Pictures.end() && m_pPictureBank != nullptr ? it->second : -1;
}

// The setters write to m_pRecord, so it is stored before any of them runs; here they mostly write
// back what the record already holds and bring the controls into line with it. A null record only
// detaches the window: later steps and rebuilds then return early.
void CGWndTtlCharaMakeWnd::Setup(t_CharaMakeParam* pRecord, const std::vector<t_JobRecord>& table) {
  m_pRecord = pRecord;
  if (pRecord == nullptr) return;
  // The copy must come before SetJob, which takes the job's numbers from this table.
  m_JobTable = table;
  SetSex(pRecord->m_dwKind2);
  SetJob(pRecord->m_dwKind3);
  for (int i = 0; i < 5; ++i) SetLook(i, pRecord->m_adwLooks[i]);
  // Look F is kept in word 6 of the record. Word 5 has no setter in this window, yet RebuildFace
  // reads it.
  SetLook(5, pRecord->m_adwLooks[6]);
  // The birthplace in the record is replaced by a random one: a draw of 0 gives 2 and a draw of 2
  // gives 4, the same range the arrows keep.
  SetBirthplace(static_cast<uint32_t>(qvk::NRandGlobal(3)) + 2);
  // RebuildSprite applies both direction and motion to the sprite, so they are set before it.
  m_nDir = 0;
  m_nMotion = kMotionCycle[0];
  RebuildSprite();
  if (CGWBase* pEdit = FindChildByCtrlID(kNameEdit)) GetUISystem()->ActivateWindow(pEdit);
}

void CGWndTtlCharaMakeWnd::SetStaticText(uint32_t nId, const std::u16string& text) {
  if (CGWBase* pText = FindChildByCtrlID(nId)) pText->SetText(text.c_str());
}

// One of the two boxes ends up checked, whatever the value: 1 checks the first, anything else the
// second. The sprite is not touched, so the caller has to rebuild it afterwards.
void CGWndTtlCharaMakeWnd::SetSex(uint32_t dwSex) {
  if (m_pRecord != nullptr) m_pRecord->m_dwKind2 = dwSex;
  if (auto* pBox = static_cast<CGWCheckBoxCtrl*>(FindChildByCtrlID(kSex1Box))) pBox->SetCheck(dwSex == 1);
  if (auto* pBox = static_cast<CGWCheckBoxCtrl*>(FindChildByCtrlID(kSex2Box))) pBox->SetCheck(dwSex != 1);
}

const CGWndTtlCharaMakeWnd::t_JobRecord* CGWndTtlCharaMakeWnd::JobRecord(uint32_t dwJob) const {
  // Job 0 has to be turned away before the subtraction below, and a job beyond the table has no
  // record.
  if (dwJob == 0 || dwJob > m_JobTable.size()) return nullptr;
  const t_JobRecord& record = m_JobTable[dwJob - 1];
  // Each record repeats its job number in its first word: job 3 is looked up at index 2 and
  // accepted only if that record begins with 3, so a table in another order yields nothing instead
  // of the wrong job.
  return qvk::NGetLE32(record.data()) == dwJob ? &record : nullptr;
}

// Changes the record and the texts but not the sprite; callers follow it with RebuildSprite. The
// numbers on show are replaced only when the table has a record for the job.
void CGWndTtlCharaMakeWnd::SetJob(uint32_t dwJob) {
  if (m_pRecord != nullptr) m_pRecord->m_dwKind3 = dwJob;
  std::u16string name;
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pStaticData != nullptr)
    g_pGameInterface->m_pStaticData->GetJobName(name, static_cast<int>(dwJob));
  SetStaticText(kJobName, name);
  if (const t_JobRecord* pRecord = JobRecord(dwJob)) {
    // The third number shows twice; the fourth word goes to the fifth static.
    constexpr int kWords[8] = {1, 2, 3, 3, 4, 5, 6, 7};
    // Word numbers become byte offsets by the factor 4: at i = 4 word 4 is read from byte 16 and
    // goes to static 158, while i = 2 and i = 3 both read byte 12, for statics 156 and 157.
    for (size_t i = 0; i < std::size(kStatIds); ++i) {
      const auto value = static_cast<int32_t>(qvk::NGetLE32(pRecord->data() + 4 * kWords[i]));
      SetStaticText(kStatIds[i], FormatWString(u"%d", value));
    }
  }
  // Two captions depend on the job: 3 and 4 use messages 2052 and 2053, 5 uses 2050 and 2051. The
  // ordinary pair is set again for the other jobs, since the job shown before may have changed it.
  const bool bMagic = dwJob == 3 || dwJob == 4;
  SetStaticText(154, GetMsgText(bMagic ? 2052 : dwJob == 5 ? 2050 : 1983));
  SetStaticText(155, GetMsgText(bMagic ? 2053 : dwJob == 5 ? 2051 : 1984));
}

void CGWndTtlCharaMakeWnd::SetLook(int nIndex, uint32_t dwValue) {
  if (nIndex < 0 || nIndex > 5) return;
  // Index 5 goes to word 6; the other indices are the word numbers themselves.
  if (m_pRecord != nullptr) m_pRecord->m_adwLooks[nIndex == 5 ? 6 : nIndex] = dwValue;
  // Message 1992 is the format that receives the letter's character code: value 0 passes A, value
  // 7 passes H.
  if (nIndex < 5)
    SetStaticText(kLookLetterIds[nIndex],
                  FormatWString(GetMsgText(1992).c_str(), static_cast<int>(u'A' + dwValue)));
}

// No rebuild is needed after this, because DrawPicture looks the birthplace up in the record at
// each draw.
void CGWndTtlCharaMakeWnd::SetBirthplace(uint32_t dwPlace) {
  if (m_pRecord != nullptr) m_pRecord->m_dwLast = dwPlace;
}

// Works from the record alone, so the setters must have run before it. The order inside matters:
// resource and looks, then the dress, then the job's parts over it, then the images, and the
// motion last.
void CGWndTtlCharaMakeWnd::RebuildSprite() {
  if (m_pRecord == nullptr) return;
  const int resId = GetCharaResIdByJob(static_cast<int>(m_pRecord->m_dwKind3),
                                       static_cast<int>(m_pRecord->m_dwKind2), 0);
  // Without a sprite OnDraw paints nothing of the window's own, and the face is left as it was
  // because this return comes before RebuildFace.
  if (resId == 0) {
    m_pSprite.reset();
    return;
  }
  // Only the low byte of a look counts, and it is signed: 3 stays 3, while 255 becomes -1.
  const auto look = [&](int i) { return static_cast<int32_t>(static_cast<int8_t>(m_pRecord->m_adwLooks[i])); };
  // The record's m_dwKind1 goes in less one here, whereas RebuildFace passes it on unchanged.
  CCharaDrawCl* pSprite = SetupTtlCharaSprite(m_pSprite, static_cast<uint32_t>(resId), look(0),
                                              static_cast<int32_t>(m_pRecord->m_dwKind1) - 1, look(1), look(4));
  if (pSprite == nullptr) return;
  pSprite->SetPart(1, BodyPart(resId), 0, 1);
  // Slots 2 and 3 are emptied before the job's parts are set, so that what an earlier job put
  // there does not stay when the new one leaves them out.
  pSprite->SetPart(2, 0, 0, 1);
  pSprite->SetPart(3, 0, 0, 1);
  if (const t_JobRecord* pJob = JobRecord(m_pRecord->m_dwKind3)) {
    // Four parts of three words take 12 words: for sex 1 words 12 to 23, otherwise words 28 to 39,
    // which end exactly at byte 160, the size of the record. The second part for sex 1 starts at
    // word 15, byte 60.
    const size_t first = m_pRecord->m_dwKind2 == 1 ? kEquipWordsSex1 : kEquipWordsSex2;
    for (size_t e = 0; e < 4; ++e) {
      const uint8_t* p = pJob->data() + 4 * (first + 3 * e);
      pSprite->SetPart(qvk::NGetLE32(p), qvk::NGetLE32(p + 4), qvk::NGetLE32(p + 8), 1);
    }
  }
  // Comes after the last SetPart, so that the images loaded are those of the finished outfit.
  pSprite->LoadImages();
  // Rebinding faced the sprite down: it keeps the window's facing.
  pSprite->SetMotionDir(m_nMotion, m_nDir, true);
  RebuildFace();
}

// The face object is made once and then reused, with Release called before each new Build. It
// depends on the looks and also on m_nFaceSize, so a right click on the face ends up here too.
void CGWndTtlCharaMakeWnd::RebuildFace() {
  CGameContextCl* pContext = GetGameContext();
  if (m_pRecord == nullptr || pContext == nullptr) return;
  if (m_pFace == nullptr) {
    try {
      m_pFace = std::make_unique<CCharaFace>(pContext->m_pFaceData);
    } catch (const std::bad_alloc&) {
      // Running out of memory costs only the face: m_pFace stays null, and both OnUpdate and
      // OnDraw test it before use.
      return;
    }
  } else {
    m_pFace->Release();
  }
  const auto byte = [&](int i) { return static_cast<int8_t>(m_pRecord->m_adwLooks[i]); };
  t_CharaAppearance look;
  look.dwSkinKind = m_pRecord->m_dwKind1;
  look.dwSex = m_pRecord->m_dwKind2;
  look.nHairStyle = byte(0);
  look.nHairColour = byte(1);
  // This value is fixed; the size stepped by the right click goes to Build as its second argument.
  look.nFaceSize = 1;
  // Looks C and D are read here and nowhere in RebuildSprite, which is what lets Step rebuild the
  // face alone for them.
  look.nEyeStyle = byte(2);
  look.nEyeColour = byte(3);
  look.nChokerStyle = byte(4);
  // This is word 5 itself, not look F, which lives in word 6.
  look.nChokerColour = byte(5);
  m_pFace->Build(&look, static_cast<uint32_t>(m_nFaceSize));
}

int CGWndTtlCharaMakeWnd::OnUpdate() {
  const uint32_t now = timeGetTime();
  if (m_pSprite != nullptr) {
    // The unsigned difference stays right when timeGetTime wraps to 0: from 4294967000 to 5000 it
    // gives 5296, which is over the 5000 of the hold.
    if (now - m_dwMotionTime > kMotionHoldMs) {
      // The place in the cycle is counted apart from the motion because motion 2 occurs twice,
      // followed once by 3 and once by 4; the motion number alone could not tell what comes next.
      m_nMotionStep = (m_nMotionStep + 1) % static_cast<int>(std::size(kMotionCycle));
      m_nMotion = kMotionCycle[m_nMotionStep];
      m_pSprite->SetMotionDir(m_nMotion, m_nDir, true);
      m_dwMotionTime = now;
    }
    m_pSprite->StepMotion(true);
  }
  if (m_pFace != nullptr) AnimateFace(now);
  return GW_RESULT_HANDLED;
}

// Expects m_pFace to be set, which OnUpdate checks before the call.
void CGWndTtlCharaMakeWnd::AnimateFace(uint32_t dwNow) {
  if (dwNow - m_dwEyeTime > kEyeEveryMs) {
    // A draw of 0 starts no loop, but the timer below restarts all the same, so the eyes then rest
    // for another 2000 ms. The mouth works alike with 10000 ms.
    if (const int loops = qvk::NRand(3); loops > 0) m_pFace->SetEyeLoop(loops);
    m_dwEyeTime = dwNow;
  }
  if (dwNow - m_dwMouthTime > kMouthEveryMs) {
    if (const int loops = qvk::NRand(10); loops > 0) m_pFace->SetMouthLoop(loops);
    m_dwMouthTime = dwNow;
  }
  // Runs on every update and not only when one of the timers fires.
  if (CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pFaceData != nullptr)
    pContext->m_pFaceData->Update();
}

void CGWndTtlCharaMakeWnd::Turn(int nDelta) {
  // The added 8 keeps the remainder from going negative: direction 0 turned by -1 gives 7, and 7
  // turned by 1 gives 0. The result is kept even without a sprite, and RebuildSprite applies it
  // later.
  m_nDir = (m_nDir + nDelta + 8) % 8;
  if (m_pSprite != nullptr) m_pSprite->SetMotionDir(m_nMotion, m_nDir, true);
}

int CGWndTtlCharaMakeWnd::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  // The right and bottom edges lie outside, so the face answers to x from 174 to 269 and y from
  // 136 to 231.
  if (buttons == 2 && x >= m_rcFace.left && x < m_rcFace.right && y >= m_rcFace.top && y < m_rcFace.bottom) {
    // Goes through 0 to 3 and round again; from the starting size 3 the first click leads to 0.
    m_nFaceSize = (m_nFaceSize + 1) % kFaceSizes;
    RebuildFace();
  }
  return CGWSkinTtlBaseWnd::OnButtonDown(buttons, keys, x, y);
}

// OnCommand passes in the id of any clicked control, so an id without a stepper has to fall
// through to false with nothing changed.
bool CGWndTtlCharaMakeWnd::Step(uint32_t nCtrlId) {
  if (m_pRecord == nullptr) return false;
  for (const t_Stepper& s : kSteppers) {
    if (nCtrlId != s.m_nPrev && nCtrlId != s.m_nNext) continue;
    const int delta = nCtrlId == s.m_nPrev ? -1 : 1;
    // Returns before the rebuilds below, because neither sprite nor face depends on the
    // birthplace. With 4 in the record, button 165 gives 2.
    if (s.m_nLook == -2) {
      SetBirthplace(Wrap(m_pRecord->m_dwLast, delta, s.m_dwLow, s.m_dwHigh));
      return true;
    }
    // In the look branch the index serves directly as the word number, which holds only because
    // the steppers stop at look E; look F would need word 6.
    if (s.m_nLook == -1)
      SetJob(Wrap(m_pRecord->m_dwKind3, delta, s.m_dwLow, s.m_dwHigh));
    else
      SetLook(s.m_nLook, Wrap(m_pRecord->m_adwLooks[s.m_nLook], delta, s.m_dwLow, s.m_dwHigh));
    // Looks C and D show only in the face.
    if (s.m_nLook == 2 || s.m_nLook == 3)
      RebuildFace();
    else
      RebuildSprite();
    return true;
  }
  return false;
}

// Two checks run in order, first the form of the text and then the forbidden names, and the record
// is written only after both have passed, so a refused name leaves the earlier block as it was.
bool CGWndTtlCharaMakeWnd::CheckName() {
  char16_t name[256] = {};
  // The buffer starts zeroed, so a missing edit control counts as an empty name.
  if (CGWBase* pEdit = FindChildByCtrlID(kNameEdit)) pEdit->GetText(name, 256);
  const int text = CheckNameText(name, 1, 1, kNameChars, kNameChars, true);
  if (text < 0) return ShowNameError(this, kTextMessages, text);
  // Without the static data there is no list to ask, and the result 0 lets the name go on.
  const int ng = g_pGameInterface != nullptr && g_pGameInterface->m_pStaticData != nullptr
                     ? g_pGameInterface->m_pStaticData->CheckNgName(name)
                     : 0;
  if (ng < 0) return ShowNameError(this, kNgMessages, ng);
  if (m_pRecord == nullptr) return false;
  // The record's block holds the buffer object as a whole, not the bare characters. The name is
  // therefore put into a local buffer whose bytes are copied over, and the assertion stops the
  // build if the two sizes ever differ.
  qvk::TNSecureStrBuff<32, char16_t> record;
  record.SetString(name);
  static_assert(sizeof record == sizeof m_pRecord->m_abyBlock);
  std::memcpy(m_pRecord->m_abyBlock, &record, sizeof record);
  return true;
}

// For a click the first value carries the control's id. The tests below are independent, and one
// click matches at most one of the actions, since the controls have different ids.
int CGWndTtlCharaMakeWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED) {
    const auto id = static_cast<uint32_t>(a);
    if (id != kOkButton && id != kBackButton) GetUISystem()->PlayUISound(4);
    // CheckName runs only for OK, and the request is written only when the name has reached the
    // record.
    if (id == kOkButton && CheckName()) WriteTitleRequest(kTtlReqCreate);
    if (id == kBackButton) WriteTitleRequest(kTtlReqMakeBack);
    if (id == kSex1Box || id == kSex2Box) {
      // Setting both boxes again also covers a click on the box that was already checked: the
      // chosen sex stays checked and the other stays clear.
      SetSex(id == kSex1Box ? 1 : 2);
      RebuildSprite();
    }
    if (id == kTurnLeft || id == kTurnRight) Turn(id == kTurnLeft ? 1 : -1);
    Step(id);
  } else if (code == GWN_MSGBOX_ANSWER) {
    // After a message box is answered the focus returns to the name, ready to be corrected.
    if (CGWBase* pEdit = FindChildByCtrlID(kNameEdit)) GetUISystem()->ActivateWindow(pEdit);
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

void CGWndTtlCharaMakeWnd::DrawPicture(CGWDrawContext* ctx, const RECT& client) {
  const int32_t index = m_pRecord != nullptr ? GetPictureIndex(m_pRecord->m_dwLast) : -1;
  if (index < 0) return;
  qvk::CNDxStdTexture* pTexture = m_pPictureBank->GetTexture(index, 0, true);
  if (pTexture == nullptr || pTexture->GetD3DTexture() == nullptr) return;
  qvk::NDxSetTexture(ctx->m_pd3dDevice, 0, pTexture->GetD3DTexture());
  // Source and target are both 220 by 420, so the picture is not scaled. The texture's own size
  // goes along because it need not equal the picture's.
  qvk::NDxDrawTexRectPx(ctx->m_pd3dDevice, static_cast<float>(client.left + 300),
                        static_cast<float>(client.top + 82), kPictureDepth, kPictureW, kPictureH, 0, 0, kPictureW,
                        kPictureH, static_cast<int>(pTexture->GetWidth()), static_cast<int>(pTexture->GetHeight()),
                        0xFFFFFFFF, 0, 0);
}

// Both the window and the client rectangle must arrive in screen coordinates. Painting runs from
// back to front, so the order of the calls decides what covers what.
void CGWndTtlCharaMakeWnd::DrawSkinParts(CGWDrawContext* ctx, const RECT& r, const RECT& c, const RECT& visible) {
  CGWImageSrcManager* images = GetImageSrc();
  DrawTtlFrameBorder(*this, ctx);
  const RECT inner{r.left + 5, r.top + 20, r.right - 5, r.bottom - 5};
  qvk::CNRect marked;
  if (marked.IntersectRect(&inner, &visible)) {
    // The marks reach beyond the inner area and have to be cut at its edge: the first runs from 32
    // pixels before the corner to 168 past it. The narrower view lasts for this block only.
    CGWViewportScope markView(ctx, marked);
    const RECT first{inner.left - kMarkReach, inner.top - kMarkReach, inner.left - kMarkReach + kMarkSize,
                     inner.top - kMarkReach + kMarkSize};
    const RECT second{inner.right + kMarkReach - kMarkSize, inner.bottom + kMarkReach - kMarkSize,
                      inner.right + kMarkReach, inner.bottom + kMarkReach};
    images->DrawImage(ctx, kImgMark, &first, nullptr);
    images->DrawImage(ctx, kImgMark, &second, nullptr);
  }
  const RECT nameBox{c.left + 16, c.top + 80, c.left + 280, c.top + 120};
  CGWEditCtrl::DrawNinePart(ctx, &nameBox, images, &kNameBox, false);
  const RECT nameBar{c.left + 88, c.top + 88, c.left + 268, c.top + 108};
  CGWEditCtrl::DrawThreePart(ctx, &nameBar, images, &kNameBar);
  const struct {
    uint32_t id;
    RECT rc;
  } plain[] = {{kImgStatus1, {c.left + 8, c.top + 256, c.left + 280, c.top + 380}},
               {kImgStatus1b, {c.left + 8, c.top + 360, c.left + 280, c.top + 408}},
               {kImgStatus2, {c.left + 8, c.top + 440, c.left + 280, c.top + 536}},
               {kImgFilter, inner}};
  // Drawn in table order, which puts the filter over the three status grounds.
  for (const auto& part : plain) images->DrawImage(ctx, part.id, &part.rc, nullptr);
  // Half of the title's width of 268 is 134: in a client area 572 wide it runs from 152 to 420.
  const int titleX = c.left + (c.right - c.left) / 2 - 134;
  const RECT title{titleX, c.top + 24, titleX + 268, c.top + 64};
  images->DrawImage(ctx, kImgTitle, &title, nullptr);
  const RECT faceBack{c.left + 174, c.top + 136, c.left + 278, c.top + 240};
  images->DrawImage(ctx, kImgFaceBack, &faceBack, nullptr);
}

int CGWndTtlCharaMakeWnd::OnDraw(CGWDrawContext* ctx, uint32_t) {
  // Without a character nothing of the window's own is drawn.
  if (m_pSprite == nullptr || IsVisibleRectEmpty()) return GW_RESULT_HANDLED;
  RECT visible, r, c;
  GetVisibleRect(&visible);
  GetWindowRect(&r);
  GetClientRect(&c);
  // Brings the client rectangle into screen coordinates like the window rectangle, since the
  // drawing below mixes the two.
  ClientToScreenRect(&c);
  CGWViewportScope viewport(ctx, visible);
  DrawSkinParts(ctx, r, c, visible);
  DrawTtlCharaSprite(ctx, *m_pSprite, c.left + kSpriteX, c.top + kSpriteY);
  if (m_pFace != nullptr) m_pFace->Draw(ctx->m_pd3dDevice, c.left + m_rcFace.left, c.top + m_rcFace.top, 0xFFFFFFFF);
  DrawPicture(ctx, c);
  // The bar spans y from 71 to 95 and the picture begins at 82, so the bar has to be drawn after
  // the picture to lie on top of it.
  const RECT birthBar{c.left + 360, c.top + 71, c.left + 459, c.top + 95};
  CGWEditCtrl::DrawThreePart(ctx, &birthBar, GetImageSrc(), &kBirthBar);
  return GW_RESULT_HANDLED;
}
