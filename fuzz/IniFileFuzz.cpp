// Fuzz target: INI files read through the engine's INI class and the profile
// functions under it: every section and key listed and read as text and
// number, then one key written and one deleted, then a batched save of two
// keys through the section functions, which must keep the file readable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Sys_CIniFile.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

namespace {

// A double-NUL-terminated list of names.
std::vector<std::string> Names(const char* section, const char* path) {
  std::vector<char> list(4096);
  const DWORD got =
      GetPrivateProfileStringA(section, nullptr, "", list.data(), static_cast<DWORD>(list.size()), path);
  std::vector<std::string> names;
  for (size_t pos = 0; pos < got && list[pos] != '\0'; pos += names.back().size() + 1)
    names.emplace_back(list.data() + pos);
  return names;
}

void ReadAll(const qvk::CIniFile& ini) {
  std::vector<std::string> sections = Names(nullptr, ini.GetPath());
  if (sections.size() > 64) sections.resize(64);
  for (const std::string& section : sections) {
    std::vector<std::string> keys = Names(section.c_str(), ini.GetPath());
    if (keys.size() > 64) keys.resize(64);
    for (const std::string& key : keys) {
      char text[64];
      int value = 0;
      uint32_t unsignedValue = 0;
      ini.GetString(section.c_str(), key.c_str(), text, sizeof text, "");
      ini.GetInt(section.c_str(), key.c_str(), &value, -1);
      ini.GetInt2(section.c_str(), key.c_str(), &unsignedValue, 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  const std::string path = fuzzsupport::WriteInputFile("in.ini", data, size);
  qvk::CIniFile ini(path.c_str());
  ReadAll(ini);
  ini.WriteInt("GameProperty", "Windowed", 1);
  ini.DeleteKey("GameProperty", "ShowSysCursor");
  ReadAll(ini);
  int value = 0;
  ini.GetInt("GameProperty", "Windowed", &value, 0);
  if (value != 1) std::abort();
  ini.BeginBatch();
  ini.WriteInt("GameProperty", "Windowed", 0);
  ini.WriteInt("Other", "Key", 7);
  ini.DeleteKey("GameProperty", "FullScreenReso_W");
  ini.CommitBatch();
  ReadAll(ini);
  ini.GetInt("Other", "Key", &value, 0);
  if (value != 7) std::abort();
  return 0;
}
