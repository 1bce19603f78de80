/*
 * Defines the game's options in a property store, moves them to and from the INI file, and passes
 * the sound settings on. RegisterGameOptions gives the store its ids, keys and defaults, so it
 * belongs before loading, saving or applying. Loading changes only the store; the sound object
 * hears of new values through ApplyGameOptions.
 */
#include "GameOptions.h"

#include "CGameContextCl.h"
#include "CGameSoundCl.h"

#include <Gam_CNGameProperty.h>
#include <win32.h>

#include <filesystem>

namespace {

// A relative path: it depends on the process's current directory, for loading, saving and the
// existence test alike.
constexpr char kOptionFile[] = "userdata/gameoption.ini";
constexpr char kOptionSection[] = "GameProperty";

struct t_IntOption {
  int32_t nID;
  const char* pszKey;
  int32_t nDefault;
};

// In registration order; 16 (hex) and 24 (text) are added between them.
constexpr t_IntOption kIntOptions[] = {
    {1, "Windowed", 1},
    {2, "ShowSysCursor", 0},
    {3, "EnableBGM", 1},
    {4, "EnableSE", 1},
    {5, "VolumeMaster", 50},
    {6, "VolumeBGM", 100},
    {7, "VolumeSE", 100},
    {8, "Windowed_X", 0},
    {9, "Windowed_Y", 0},
    {10, "Windowed_W", 0},
    {11, "Windowed_H", 0},
    {12, "FullScreenReso_W", 0},
    {13, "FullScreenRefreshRate", 0},
    {14, "FrameBufferDepth", 0},
    {15, "UsePureDevice", 1},
    {17, "MinimumCacheMode", 0},
    {18, "DirectInputWheel", 1},
    {19, "AlwaysSetDlgBoxMode", 0},
    {20, "EnableVOICE", 1},
    {21, "VolumeVOICE", 100},
    {22, "EnableVOICE_Me", 1},
    {23, "EnableVOICE_Party", 1},
    {25, "FontTextureSize", 0},
};

}  // namespace

void RegisterGameOptions(qvk::CNGameProperty& store) {
  for (const t_IntOption& option : kIntOptions) {
    // The two options that are not plain integers hang on their successors in the table: without
    // an entry 17 or 25, option 16 or 24 would not be registered.
    if (option.nID == 17) store.AddHex(16, "FieldMapCacheMode", 13);
    if (option.nID == 25) store.AddString(kOptScreenShotFormat, "ScreenShotFormat", u"bmp");
    store.AddInt(option.nID, option.pszKey, option.nDefault);
  }
}

bool LoadGameOptions(qvk::CNGameProperty& store) {
  // The defaults go in before the file is read; in the reverse order they would replace the loaded
  // values.
  store.ResetAllToDefault();
  store.Load(kOptionFile, kOptionSection);
  return true;
}

bool SaveGameOptions(const qvk::CNGameProperty& store) {
  store.Save(kOptionFile, kOptionSection);
  return true;
}

bool GameOptionFileExists() {
  std::error_code error;
  // With the error_code form a failed query gives false instead of throwing.
  return std::filesystem::exists(kOptionFile, error);
}

// The comparison ignores case, so "JPG" gives 1. A missing store, a missing text, the default
// "bmp" and any unknown name all give 0.
int32_t GetScreenShotFormat(const qvk::CNGameProperty* pStore) {
  const char16_t* pszFormat = pStore != nullptr ? pStore->GetString(kOptScreenShotFormat) : nullptr;
  if (pszFormat == nullptr) return 0;
  if (_wcsicmp(pszFormat, u"jpg") == 0) return 1;
  if (_wcsicmp(pszFormat, u"png") == 0) return 3;
  return 0;
}

void ApplyGameOptions(CGameContextCl* pContext, const qvk::CNGameProperty& store) {
  CGameSoundCl* pSound = pContext != nullptr ? pContext->m_pGameSound : nullptr;
  // Without a context or a sound object the call does nothing, so it has to be repeated once the
  // sound exists.
  if (pSound == nullptr) return;
  const auto on = [&store](int32_t nId) { return store.GetInt(nId) != 0; };
  pSound->SetBgmEnable(on(kOptEnableBgm));
  pSound->SetSeEnable(on(kOptEnableSe));
  pSound->SetMasterVolume(store.GetInt(kOptVolumeMaster));
  pSound->SetBgmVolume(store.GetInt(kOptVolumeBgm));
  pSound->SetSeVolume(store.GetInt(kOptVolumeSe));
  // One voice switch and one voice volume drive both voice channels, so the two stay equal.
  pSound->SetVoice1Enable(on(kOptEnableVoice));
  pSound->SetVoice2Enable(on(kOptEnableVoice));
  pSound->SetVoice1Volume(store.GetInt(kOptVolumeVoice));
  pSound->SetVoice2Volume(store.GetInt(kOptVolumeVoice));
  pSound->SetVoiceMeEnable(on(kOptEnableVoiceMe));
  pSound->SetVoicePartyEnable(on(kOptEnableVoiceParty));
}
