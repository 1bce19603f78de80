// The plain records the system-information collector fills, one per
// provider container; each field bears the name of its property. Texts are
// fixed 8-bit buffers; bool fields are 32-bit 0 or 1.
#pragma once

#include <win32.h>

#include <cstdint>
#include <memory>
#include <vector>

// Plain data with no initialisers: a bare new t_SysInfo leaves every field indeterminate, while
// t_SysInfo{} zeroes them and makes each text empty. It owns nothing, so a member-wise copy is
// complete.
struct t_SysInfo {
  DWORD dwOSMajorVersion, dwOSMinorVersion, dwOSBuildNumber, dwOSPlatformID, dwDirectXVersionMajor,
      dwDirectXVersionMinor;
  // Room for one character and its terminator; a two-letter text would not fit.
  char szDirectXVersionLetter[2];
  BOOL bDebug, bNECPC98;
  // Signed 64-bit despite the ull prefix: a value of 2^63 or more would read back as negative.
  int64_t ullPhysicalMemory, ullUsedPageFile, ullAvailPageFile;
  BOOL bNetMeetingRunning, bIsD3D8DebugRuntimeAvailable, bIsD3DDebugRuntime, bIsDInput8DebugRuntimeAvailable,
      bIsDInput8DebugRuntime, bIsDMusicDebugRuntimeAvailable, bIsDMusicDebugRuntime, bIsDDrawDebugRuntime,
      bIsDPlayDebugRuntime, bIsDSoundDebugRuntime;
  int32_t nD3DDebugLevel, nDDrawDebugLevel, nDIDebugLevel, nDMusicDebugLevel, nDPlayDebugLevel,
      nDSoundDebugLevel, nDShowDebugLevel;
  // Sizes include the terminator, so szWindowsDir holds at most 259 characters. Lengths differ
  // from field to field, so bound each copy by the sizeof of its own target.
  char szWindowsDir[260], szBuildLab[100], szDxDiagVersion[100], szSetupParamEnglish[100],
      szProcessorEnglish[200], szSystemManufacturerEnglish[200], szSystemModelEnglish[200],
      szBIOSEnglish[200], szPhysicalMemoryEnglish[100], szCSDVersion[200], szDirectXVersionEnglish[100],
      szDirectXVersionLongEnglish[100], szMachineNameLocalized[200], szOSLocalized[100], szOSExLocalized[100],
      szOSExLongLocalized[300], szLanguagesLocalized[200], szPageFileLocalized[100], szTimeLocalized[100],
      szMachineNameEnglish[200], szOSEnglish[100], szOSExEnglish[100], szOSExLongEnglish[300],
      szLanguagesEnglish[200], szPageFileEnglish[100], szTimeEnglish[100];
  // Rows run 0 to 15 and columns 0 to 3: 64 values, 256 bytes.
  DWORD ExtendedCPUFunctionBitmasks[16][4];
};

// Defined ahead of t_DisplayInfo, whose vector of unique_ptr needs the complete type wherever its
// elements are destroyed.
struct t_DxvaDeinterlaceCaps {
  char szD3DInputFormat[100], szD3DOutputFormat[100], szGuid[100], szCaps[100];
  DWORD dwNumPreviousOutputFrames, dwNumForwardRefSamples, dwNumBackwardRefSamples;
};

// Not flat like the other records: the vector at the end makes memset or memcpy over it invalid,
// and its unique_ptr elements make the record movable but not copyable. Use t_DisplayInfo{} to
// start from zeroes.
struct t_DisplayInfo {
  char szDeviceName[100], szDescription[200], szKeyDeviceID[200], szKeyDeviceKey[200], szManufacturer[200],
      szChipType[100], szDACType[100], szRevision[100], szDisplayMemoryLocalized[100],
      szDisplayMemoryEnglish[100], szDisplayModeLocalized[100], szDisplayModeEnglish[100];
  DWORD dwWidth, dwHeight, dwBpp, dwRefreshRate;
  char szMonitorName[100], szMonitorMaxRes[100], szDriverName[100], szDriverVersion[100],
      szDriverAttributes[100], szDriverLanguageEnglish[100], szDriverLanguageLocalized[100],
      szDriverDateEnglish[100], szDriverDateLocalized[100];
  int32_t lDriverSize;
  char szMiniVdd[100], szMiniVddDateLocalized[100], szMiniVddDateEnglish[100];
  int32_t lMiniVddSize;
  char szVdd[100];
  BOOL bCanRenderWindow, bDriverBeta, bDriverDebug, bDriverSigned, bDriverSignedValid;
  // The sign date has 50 bytes where the driver dates above have 100, so one shared length limit
  // would overrun it.
  char szDeviceIdentifier[100], szDriverSignDate[50];
  DWORD dwDDIVersion;
  char szDDIVersionEnglish[100], szDDIVersionLocalized[100];
  DWORD iAdapter;
  char szVendorId[50], szDeviceId[50], szSubSysId[50], szRevisionId[50];
  DWORD dwWHQLLevel;
  BOOL bNoHardware, bDDAccelerationEnabled, b3DAccelerationExists, b3DAccelerationEnabled, bAGPEnabled,
      bAGPExists, bAGPExistenceValid;
  // The eleven 3000-byte buffers here take 33,000 bytes per record, which counts when records are
  // placed on the stack or moved, since a move copies the arrays in full.
  char szDXVAModes[100], szDDStatusLocalized[100], szDDStatusEnglish[100], szD3DStatusLocalized[100],
      szD3DStatusEnglish[100], szAGPStatusLocalized[100], szAGPStatusEnglish[100], szNotesLocalized[3000],
      szNotesEnglish[3000], szRegHelpText[3000], szTestResultDDLocalized[3000], szTestResultDDEnglish[3000],
      szTestResultD3D7Localized[3000], szTestResultD3D7English[3000], szTestResultD3D8Localized[3000],
      szTestResultD3D8English[3000], szTestResultD3D9Localized[3000], szTestResultD3D9English[3000];
  // The record owns these entries and frees them with itself. Growing the vector moves only the
  // pointers, so the address of an entry stays valid until that entry is removed.
  std::vector<std::unique_ptr<t_DxvaDeinterlaceCaps>> dxvaCaps;
};

// Flat and copyable, but its five 3000-byte texts alone make each copy cost 15,000 bytes.
struct t_SoundInfo {
  DWORD dwDevnode;
  // szDriverPath is 261 bytes, one more than szWindowsDir, and the two dates are only 60.
  char szGuidDeviceID[100], szHardwareID[200], szRegKey[200], szManufacturerID[100], szProductID[100],
      szDescription[200], szDriverName[200], szDriverPath[261], szDriverVersion[100],
      szDriverLanguageEnglish[100], szDriverLanguageLocalized[100], szDriverAttributes[100],
      szDriverDateEnglish[60], szDriverDateLocalized[60], szOtherDrivers[200], szProvider[200], szType[100];
  int32_t lNumBytes;
  BOOL bDriverBeta, bDriverDebug, bDriverSigned, bDriverSignedValid;
  int32_t lAccelerationLevel;
  BOOL bDefaultSoundPlayback, bDefaultVoicePlayback, bVoiceManager, bEAX20Listener, bEAX20Source,
      bI3DL2Listener, bI3DL2Source, bZoomFX;
  // These are unsigned, so subtracting a larger value from a smaller one wraps: 0 - 1 gives
  // 4294967295.
  DWORD dwFlags, dwMinSecondarySampleRate, dwMaxSecondarySampleRate, dwPrimaryBuffers,
      dwMaxHwMixingAllBuffers, dwMaxHwMixingStaticBuffers, dwMaxHwMixingStreamingBuffers,
      dwFreeHwMixingAllBuffers, dwFreeHwMixingStaticBuffers, dwFreeHwMixingStreamingBuffers,
      dwMaxHw3DAllBuffers, dwMaxHw3DStaticBuffers, dwMaxHw3DStreamingBuffers, dwFreeHw3DAllBuffers,
      dwFreeHw3DStaticBuffers, dwFreeHw3DStreamingBuffers, dwTotalHwMemBytes, dwFreeHwMemBytes,
      dwMaxContigFreeHwMemBytes, dwUnlockTransferRateHwBuffers, dwPlayCpuOverheadSwBuffers;
  char szNotesLocalized[3000], szNotesEnglish[3000], szRegHelpText[3000], szTestResultLocalized[3000],
      szTestResultEnglish[3000];
};

// The texts shared with t_SoundInfo have the same sizes but another order, with the description
// ahead of the GUID here, so neither record can be cast or block-copied to the other; copy field
// by field.
struct t_SoundCaptureInfo {
  char szDescription[200], szGuidDeviceID[100], szDriverName[200], szDriverPath[261], szDriverVersion[100],
      szDriverLanguageEnglish[100], szDriverLanguageLocalized[100], szDriverAttributes[100],
      szDriverDateEnglish[60], szDriverDateLocalized[60];
  int32_t lNumBytes;
  BOOL bDriverBeta, bDriverDebug, bDefaultSoundRecording, bDefaultVoiceRecording;
  DWORD dwFlags, dwFormats;
};
