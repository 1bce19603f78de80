/*
 * Keeps the own character's settings files in a folder named after the character below ./userdata.
 * SetUserFolder escapes the name and stores the folder, and MakeUserDataPath puts a file name
 * behind it for every load, save and existence test. SetUserFolder has to run first, because until
 * then those paths lead to the root folder. Loading and saving do nothing while the game context
 * or its store is missing.
 */
#include "UserDataFiles.h"

#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"

#include <Bas_GNStr.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNGameProperty.h>
#include <Sys_NFileFunc.h>
#include <win32.h>

#include <algorithm>
#include <cstdarg>
#include <string_view>

namespace {

constexpr char kUserRoot[] = "./userdata";
constexpr char kPlayerOptionFile[] = "playeroption.ini";
constexpr char kKeyConfigFile[] = "keyconfig.ini";
constexpr char kOptionSection[] = "GameProperty";
constexpr char kKeySection[] = "KeyConfig";
// Holds the characters Windows refuses in file names and a few more. The dot is left out, so a
// name such as "a.b" keeps it.
constexpr std::u16string_view kEscaped = u"/\\?*:;\"<>|+=,";
constexpr std::u16string_view kEscapedWithDots = u"/\\?*:;\"<>|+=,.";

struct t_PlayerOption {
  const char* pszKey;
  int32_t nDefault;
};

// Ids 1 to 25 in order.
constexpr t_PlayerOption kPlayerOptions[] = {
    {"DefChatMode", 1},       {"EnterChatMode", 0},       {"ItemDropConfirm", 1},   {"ItemDestroyConfirm", 1},
    {"MoneyDestroyConfirm", 1}, {"DrawFaceChat", 1},      {"DrawMyFaceChat", 1},    {"DrawOtherFaceChat", 1},
    {"FaceTime", 1},          {"DrawEffect", 1},          {"View_X", 0},            {"View_Y", 0},
    {"EnableMsgLog", 0},      {"EnableHideCharaDraw", 0}, {"NameOn", 0},            {"WndOffInBtl", 0},
    {"SkillCameraEffect", 1}, {"DrawFaceChat2", 1},       {"DrawMyFaceChat2", 1},   {"DrawOtherFaceChat2", 1},
    {"FaceTime2", 1},         {"DrawFaceChat3", 1},       {"DrawMyFaceChat3", 1},   {"DrawOtherFaceChat3", 1},
    {"FaceTime3", 1},
};

qvk::CNGameProperty* PlayerOptions() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pPlayerOption : nullptr;
}

qvk::CNKeyMapperManager* KeyMappers() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pKeyMapperMan : nullptr;
}

// The name in the ANSI code page with each unit of the set written as "_%x_".
std::string EscapeUnits(const std::u16string& name, std::u16string_view set) {
  std::u16string escaped;
  for (char16_t unit : name) {
    if (set.find(unit) == std::u16string_view::npos) {
      escaped += unit;
      continue;
    }
    // The units in both sets have two hex digits, so a code takes four characters and its
    // terminator.
    char code[8];
    qvk::NSPrintf(code, sizeof code, "_%x_", static_cast<unsigned>(unit));
    escaped += qvk::NToWString(code);
  }
  // The conversion comes last and can itself produce a separator, which is why HasDotLevel looks
  // at the converted name.
  return qvk::NToString(escaped);
}

// A level "." or ".." anywhere in the folder name (the code page's best fit
// can turn a character into a backslash).
bool HasDotLevel(std::string_view folder) {
  size_t start = 0;
  // For "a/.." the first level is "a" (0 to 1), then start is 2 and the level ".." is found.
  // Without a further separator, end is the size and start passes it, which ends the loop.
  while (start <= folder.size()) {
    const size_t end = std::min(folder.find_first_of("/\\", start), folder.size());
    const std::string_view level = folder.substr(start, end - start);
    if (level == "." || level == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

// The second pass starts again from the original name, so codes already written are not escaped
// twice: ".." becomes "_2e__2e_".
std::string EscapeUserFolderName(const std::u16string& name) {
  std::string escaped = EscapeUnits(name, kEscaped);
  // ".." would be the client's own folder and "." the root: such a name has
  // its dots escaped as well, so that the folder stays the character's own.
  if (HasDotLevel(escaped)) escaped = EscapeUnits(name, kEscapedWithDots);
  return escaped;
}

void CMyCharaDataCl::SetUserFolder(const std::u16string& name) {
  const std::string escaped = EscapeUserFolderName(name);
  // An empty name gives the root folder itself, without a trailing slash.
  m_strUserFolder = escaped.empty() ? kUserRoot : std::string(kUserRoot) + "/" + escaped;
  qvk::NCreateDirectory(m_strUserFolder.c_str(), true);
}

std::string MakeUserDataPath(const CMyCharaDataCl& own, const char* pszFile) {
  // Before SetUserFolder has run the member is empty, and the root takes its place.
  const char* pszFolder = own.m_strUserFolder.empty() ? kUserRoot : own.m_strUserFolder.c_str();
  return qvk::NMakePathString(pszFolder, pszFile);
}

int FormatText64(char16_t (&buffer)[64], const char16_t* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  const int result = _vsnwprintf(buffer, 64, pszFormat, args);
  va_end(args);
  // A text of 64 units or more leaves no terminator, so it is cut to 63. A result of 63 can
  // therefore mean a full text or a cut one.
  if (result >= 0 && result < 64) return result;
  buffer[63] = 0;
  return 63;
}

// An option's id is its place in the table, counted from 1: "EnterChatMode" is 2. An entry put in
// the middle would shift the ids after it, so callers using them would reach the wrong option.
void RegisterPlayerOptions(qvk::CNGameProperty& store) {
  int32_t nId = 1;
  for (const t_PlayerOption& option : kPlayerOptions) store.AddInt(nId++, option.pszKey, option.nDefault);
}

void LoadPlayerOption(const CMyCharaDataCl& own) {
  qvk::CNGameProperty* pStore = PlayerOptions();
  if (pStore == nullptr) return;
  // The reset comes before the load, since an option the file does not name could otherwise keep
  // the value of a character loaded earlier.
  pStore->ResetAllToDefault();
  pStore->Load(MakeUserDataPath(own, kPlayerOptionFile).c_str(), kOptionSection);
}

void SavePlayerOption(const CMyCharaDataCl& own) {
  if (qvk::CNGameProperty* pStore = PlayerOptions())
    pStore->Save(MakeUserDataPath(own, kPlayerOptionFile).c_str(), kOptionSection);
}

bool PlayerOptionFileExists(const CMyCharaDataCl& own) {
  // Asks for the attributes without opening the file; the ANSI call matches the code page the
  // folder name was converted to.
  return GetFileAttributesA(MakeUserDataPath(own, kPlayerOptionFile).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Nothing is reset here first, unlike in LoadPlayerOption: LoadAll gets the mappers as they stand.
void LoadKeyConfig(const CMyCharaDataCl& own) {
  if (qvk::CNKeyMapperManager* pMappers = KeyMappers())
    pMappers->LoadAll(MakeUserDataPath(own, kKeyConfigFile).c_str(), kKeySection);
}

void SaveKeyConfig(const CMyCharaDataCl& own) {
  if (qvk::CNKeyMapperManager* pMappers = KeyMappers())
    pMappers->SaveAll(MakeUserDataPath(own, kKeyConfigFile).c_str(), kKeySection);
}
