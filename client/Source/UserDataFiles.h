// The files of one character under "./userdata": the folder named after the
// character, the path every per-character file goes through, the 25 player
// options in "playeroption.ini" and the key configuration in "keyconfig.ini".
#pragma once

#include <cstdint>
#include <string>

namespace qvk {
class CNGameProperty;
}
class CMyCharaDataCl;

// Player option ids read by code outside the option windows.
enum EPlayerOption : int32_t {
  kPlyOptDefChatMode = 1,
  kPlyOptEnterChatMode = 2,
  kPlyOptDrawEffect = 10,
  kPlyOptViewX = 11,
  kPlyOptViewY = 12,
  kPlyOptHideCharaDraw = 14,
  kPlyOptSkillCameraEffect = 17,
};

// The character name with each of / \ ? * : ; " < > | + = , written as
// "_%x_", in the ANSI code page; when that leaves a level "." or "..", the
// dots are written so as well.
std::string EscapeUserFolderName(const std::u16string& name);
// The user folder (or "./userdata" while it is empty) joined with the file
// name, at most 260 characters.
std::string MakeUserDataPath(const CMyCharaDataCl& own, const char* pszFile);
// Formats into 64 units; a text that does not fit is cut to 63 and 63 is
// returned.
int FormatText64(char16_t (&buffer)[64], const char16_t* pszFormat, ...);

void RegisterPlayerOptions(qvk::CNGameProperty& store);
// The game context's player options back to their defaults, then what the
// character's file holds.
void LoadPlayerOption(const CMyCharaDataCl& own);
void SavePlayerOption(const CMyCharaDataCl& own);
bool PlayerOptionFileExists(const CMyCharaDataCl& own);
// The named keys of every key mapper of the game context, section
// "KeyConfig" of the character's "keyconfig.ini".
void LoadKeyConfig(const CMyCharaDataCl& own);
void SaveKeyConfig(const CMyCharaDataCl& own);
