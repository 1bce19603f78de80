/*
 * Serves each key request through a fresh reader on the settings file, so nothing is cached here;
 * both getters share one look-up and differ in the entry name and default they pass.
 */
#include "DataKeys.h"

#include <Bas_GNStr.h>
#include <Sys_CIniFile.h>

const char kClientSettingsFile[] = "./userdata/gameoption.ini";

namespace {

constexpr char kSection[] = "DataKeys";
constexpr uint32_t kKeyChars = 256;

std::string ReadKey(const char* pszKey, const std::string& strDefault) {
  char value[kKeyChars] = "";
  qvk::CIniFile(kClientSettingsFile).GetString(kSection, pszKey, value, kKeyChars, strDefault.c_str());
  return value;
}

}  // namespace

std::string GetArchiveKeySetting() {
  return ReadKey("Archive", "brim tav");
}

std::string GetNgWordKeySetting() {
  return ReadKey("NgWords", qvk::NToString(u"ぬまのかぜふくこみちに"));
}
