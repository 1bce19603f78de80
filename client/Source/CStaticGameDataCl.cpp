/*
 * Loads the start-up tables in a fixed order and answers look-ups from them. Message look-ups turn
 * an enumerated value into a message number and go through Lookup, which supplies a fallback text.
 * Name and text checks test single characters first, then hand over to CheckWords, which runs the
 * word filters. The loaded flag is set as the last step of Load, and Release clears it.
 */
#include "CStaticGameDataCl.h"

#include "CGameIDData.h"
#include "PaletteFile.h"

#include <Bas_GNStr.h>
#include <Gam_CNFileSys.h>

#include <iterator>

namespace {

constexpr char kBtlActFile[] = "resource/btlact.dat";
constexpr char16_t kReplace = u'*';
constexpr char16_t kForbidden[] = u"/\\?*:;\"<>|+=,_!#$%&()~^[]-";
constexpr const char* kMessageFiles[] = {"resource/zorvmsg_jp.sms", "resource/zorvmsg2_jp.sms",
                                         "resource/zorvmsg3_jp.sms"};
// Resource sets of jobs 1 to 7 by sex.
constexpr int kJobSets[2][7] = {{1, 2, 4, 3, 5, 6, 7}, {10, 11, 13, 12, 14, 15, 16}};

enum : int {
  kNgOk = 0,
  kNgScramble = -1,
  kNgEmpty = -2,
  kNgControl = -4,
  kNgFirstChar = -20,
  kNgCommonList = -21,
  kNgOwnList = -22,
  kNgForbidden = -23,
};

// The message number of table B's values 1 to 16.
constexpr uint32_t kTableB[16] = {1326, 1323, 1322, 1324, 1321, 1327, 1325, 1328,
                                  1320, 1329, 1332, 1333, 1330, 1331, 1334, 1336};

// Values 0 to 15 give 3000 to 3015 and 17 to 37 give 3016 to 3036. Value 16 is out of sequence at
// 3040, and a value without a text of its own, such as 40, gives 3039.
uint32_t TableCNumber(int nValue) {
  if (nValue >= 0 && nValue <= 15) return 3000 + nValue;
  if (nValue == 16) return 3040;
  if (nValue >= 17 && nValue <= 37) return 3016 + (nValue - 17);
  if (nValue == 47) return 3037;
  if (nValue == 48) return 3038;
  return 3039;
}

bool IsAsciiLetter(char16_t ch) {
  return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

}  // namespace

// All member objects are created before the first file is read, so the later steps can use them
// unchecked. The type map is copied only after CreateGameIDData has succeeded, because it comes
// from that data.
bool CStaticGameDataCl::Load(qvk::CNFileSys& fileSys, qvk::CNPkdFileMap* pPkdMap, const char* pszNgKey) {
  m_pCharaResManager = std::make_unique<CCharaResManager>();
  m_pBtlActTable = std::make_unique<CBtlActDataTable>();
  for (auto& filter : m_apWordFilters) filter = std::make_unique<CWordFilter>(kReplace);
  for (auto& table : m_apMessages) table = std::make_unique<qvk::CCryptMessage2>();
  m_pFloorColorTable = std::make_unique<CFloorColorTable>();
  if (!CreateGameIDData(fileSys, "resource/cid0.idt", "resource/crsid.crs", "resource/cty2rs.nnt",
                        "resource/cid1.idt")) {
    return false;
  }
  CopyCharaTypeResMap(m_CharaTypeResMap);
  m_pCharaResManager->Init(&fileSys, pPkdMap, LoadCharaPaletteFile);
  m_pBtlActTable->Init(&fileSys);
  if (!m_pBtlActTable->Load(kBtlActFile, true, false) || !LoadLists(fileSys, pszNgKey) ||
      !LoadMessages(fileSys)) {
    Release();
    return false;
  }
  FillDisasterTable(*m_pFloorColorTable);
  m_bLoaded = true;
  return true;
}

bool CStaticGameDataCl::LoadLists(const qvk::CNFileSys& fileSys, const char* pszNgKey) {
  for (int i = 0; i < kWordListCount; ++i) {
    char name[32];
    // File numbers start at 1 while the array starts at 0: m_apWordFilters[2] holds dataf03.dat,
    // which the checks call list 3.
    qvk::NSPrintf(name, sizeof name, "resource/dataf%02d.dat", i + 1);
    if (m_apWordFilters[i]->Load(fileSys.GetFullPathString(name).c_str(), pszNgKey) != 0) return false;
  }
  return true;
}

bool CStaticGameDataCl::LoadMessages(const qvk::CNFileSys& fileSys) {
  for (int i = 0; i < kMessageTableCount; ++i)
    if (m_apMessages[i]->Load(fileSys.GetFullPathString(kMessageFiles[i]).c_str()) != 0) return false;
  return true;
}

// Can be called on its own during the run: the loaded flag and the other tables stay, and
// GetFloorColorTable returns null from then on.
void CStaticGameDataCl::ReleaseFloorColorMap() {
  if (m_pFloorColorTable) m_pFloorColorTable->Clear();
  m_pFloorColorTable.reset();
}

// Also run by the destructor, after a failed Load or an earlier Release, so the members may be
// null already; hence the tests before Clear and Release.
void CStaticGameDataCl::Release() {
  ReleaseFloorColorMap();
  for (auto table = m_apMessages.rbegin(); table != m_apMessages.rend(); ++table) table->reset();
  for (auto& filter : m_apWordFilters) filter.reset();
  if (m_pBtlActTable) m_pBtlActTable->Release();
  m_pBtlActTable.reset();
  m_pCharaResManager.reset();
  ReleaseGameIDData();
  m_bLoaded = false;
}

// Types 0 to 2 give 0 before the map is asked, even if it has entries for them.
int CStaticGameDataCl::FindCharaRes(int nCharaType) const {
  if (nCharaType >= 0 && nCharaType <= 2) return 0;
  const auto found = m_CharaTypeResMap.find(nCharaType);
  return found == m_CharaTypeResMap.end() ? 0 : found->second;
}

const char16_t* CStaticGameDataCl::GetMessage(int nTable, uint32_t nNumber) const {
  if (nTable < 0 || nTable >= kMessageTableCount || !m_apMessages[nTable]) return nullptr;
  return m_apMessages[nTable]->GetMessage(nNumber);
}

const char16_t* CStaticGameDataCl::GetMessage(uint32_t nNumber) const {
  return GetMessage(0, nNumber);
}

// Returns the caller's own string, so a call can be used directly inside an expression. The
// fallback is needed because a std::u16string must not be assigned a null pointer.
std::u16string& CStaticGameDataCl::Lookup(std::u16string& out, uint32_t nNumber,
                                          const char16_t* pszMissing) const {
  const char16_t* text = GetMessage(nNumber);
  out = text ? text : pszMissing;
  return out;
}

// Job 3 reads message 1302. A job outside 1 to 7 reads message 1307, and the question marks appear
// only when the message itself is missing.
std::u16string& CStaticGameDataCl::GetJobName(std::u16string& out, int nJob) const {
  return Lookup(out, nJob >= 1 && nJob <= 7 ? 1300 + (nJob - 1) : 1307, u"???");
}

// Values 1 to 19 read messages 3041 to 3059; others share message 1307 with the job names.
std::u16string& CStaticGameDataCl::GetTextTableA(std::u16string& out, int nValue) const {
  return Lookup(out, nValue >= 1 && nValue <= 19 ? 3041 + (nValue - 1) : 1307, u"???");
}

std::u16string& CStaticGameDataCl::GetTextTableB(std::u16string& out, int nValue) const {
  return Lookup(out, nValue >= 1 && nValue <= 16 ? kTableB[nValue - 1] : 1335, u"");
}

std::u16string& CStaticGameDataCl::GetTextTableC(std::u16string& out, int nValue) const {
  return Lookup(out, TableCNumber(nValue), u"");
}

// Values 1 to 93 read messages 3088 to 3180. Others give an empty text without a look-up, as this
// table has no message for unknown values.
std::u16string& CStaticGameDataCl::GetTextTableD(std::u16string& out, int nValue) const {
  if (nValue < 1 || nValue > 93) {
    out.clear();
    return out;
  }
  return Lookup(out, 3088 + (nValue - 1), u"");
}

// Values 1 to 8 read messages 3061 to 3068, others 3069.
std::u16string& CStaticGameDataCl::GetBtlScutGroupText(std::u16string& out, int nValue) const {
  return Lookup(out, nValue >= 1 && nValue <= 8 ? 3060 + nValue : 3069, u"");
}

// Three value ranges share one run of messages: 1 to 10 read 3070 to 3079, 129 to 131 read 3080 to
// 3082, and 11 to 14 read 3083 to 3086. Others read 3087.
std::u16string& CStaticGameDataCl::GetBtlScutCmdText(std::u16string& out, int nValue) const {
  uint32_t nNumber = 3087;
  if (nValue >= 1 && nValue <= 10) nNumber = 3069 + nValue;
  if (nValue >= 11 && nValue <= 14) nNumber = 3072 + nValue;
  if (nValue >= 129 && nValue <= 131) nNumber = 2951 + nValue;
  return Lookup(out, nNumber, u"");
}

// The filters see the scrambled text, never the plain one, and only their result counts; the
// masked text is dropped. nOwnList counts from 1 and must lie within 1 to kWordListCount, as it is
// not checked here. A filter that does not exist is skipped, so without lists a text passes.
int CStaticGameDataCl::CheckWords(const char16_t* pszText, int nOwnList) const {
  std::u16string scrambled;
  std::u16string masked;
  if (CTextScramble::Scramble(scrambled, pszText) < 0) return kNgScramble;
  if (m_apWordFilters[0] && m_apWordFilters[0]->Filter(masked, scrambled.c_str()) > 0) return kNgCommonList;
  const auto& own = m_apWordFilters[nOwnList - 1];
  if (own && own->Filter(masked, scrambled.c_str()) > 0) return kNgOwnList;
  return kNgOk;
}

// The first character is judged before the forbidden list, so a name starting with an underscore
// gives -20, while one further on gives -23. Characters above U+00FF may start a name; a digit or
// U+00E9 may not.
int CStaticGameDataCl::CheckName(const char16_t* pszText, int nOwnList) const {
  if (!pszText || !*pszText) return kNgEmpty;
  if (!IsAsciiLetter(pszText[0]) && pszText[0] <= 0xFF) return kNgFirstChar;
  // The size is reduced by one to leave the terminating zero out of the set.
  for (const char16_t* p = pszText; *p; ++p)
    if (std::char_traits<char16_t>::find(kForbidden, std::size(kForbidden) - 1, *p)) return kNgForbidden;
  return CheckWords(pszText, nOwnList);
}

// Unlike a name, a null or empty text is accepted. Tabs and line breaks count as control
// characters and are refused.
int CStaticGameDataCl::CheckText(const char16_t* pszText, int nOwnList) const {
  if (!pszText || !*pszText) return kNgOk;
  for (const char16_t* p = pszText; *p; ++p)
    if (*p < u' ') return kNgControl;
  return CheckWords(pszText, nOwnList);
}

// Job 3 with sex 2 reads kJobSets[1][2], which is 13.
int GetCharaResIdByJob(int nJob, int nSex, int /*nUnused*/) {
  if (nJob < 1 || nJob > 7 || nSex < 1 || nSex > 2) return 0;
  return kJobSets[nSex - 1][nJob - 1];
}

void CopyCharaTypeResMap(std::map<int, int>& dest) {
  if (const std::map<int, int>* source = GetCharaTypeResMap()) dest.insert(source->begin(), source->end());
}
