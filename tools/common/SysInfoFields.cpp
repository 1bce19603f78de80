/*
 * Lists which provider property fills which record field, with one ReadFields overload for each
 * record type. A list is a plain sequence of PropertyReader calls, and because the reader does no
 * more work after its first failure, the order of the lines decides what a partly readable record
 * contains. Each line must use the reader for the property's variant type, since a mismatch gives
 * E_INVALIDARG and ends the record just as a missing property does. CSysInfoCollector reaches
 * these lists through ReadRecord and prints some of the fields.
 */
#include "SysInfoFields.h"

#include <cstdio>
#include <string>

namespace {

// The extended processor-feature masks 0x80000009 to 0x80000018, four words each.
void ReadCpuMasks(PropertyReader& reader, DWORD (&masks)[16][4]) {
  // Each name stands for 32 bits of a 128-bit mask, and its place here is also the word's index in
  // the row of masks.
  static const char* const kRanges[] = {"0_31", "32_63", "64_95", "96_127"};
  for (int n = 0; n < 16; ++n) {
    for (int part = 0; part < 4; ++part) {
      char name[64];
      // n + 9 prints as two lower-case hex digits: n = 0 with part 0 gives
      // "ExtendedCPUFunctionBitmasks_0x80000009_bits0_31", and n = 15 with part 3 ends in
      // "0x80000018_bits96_127". The longest name has 49 characters, so it fits the buffer with
      // its terminator.
      std::snprintf(name, sizeof name, "ExtendedCPUFunctionBitmasks_0x800000%.2x_bits%s", n + 9,
                    kRanges[part]);
      // The reader takes wide names. Widening one character at a time is enough because the name
      // is plain ASCII.
      std::u16string wide(name, name + std::char_traits<char>::length(name));
      reader.UInt(wide.c_str(), masks[n][part]);
    }
  }
}

// The driver texts sound and capture devices share, in their order.
template <class Record>
void ReadDriverTexts(PropertyReader& reader, Record& info) {
  // Record needs these eight members as char arrays, since Text deduces each capacity from the
  // array. A failure in this block also stops whatever the caller reads after it, because both use
  // the same reader.
  reader.Text(u"szDriverName", info.szDriverName);
  reader.Text(u"szDriverPath", info.szDriverPath);
  reader.Text(u"szDriverVersion", info.szDriverVersion);
  reader.Text(u"szDriverLanguageEnglish", info.szDriverLanguageEnglish);
  reader.Text(u"szDriverLanguageLocalized", info.szDriverLanguageLocalized);
  reader.Text(u"szDriverAttributes", info.szDriverAttributes);
  reader.Text(u"szDriverDateEnglish", info.szDriverDateEnglish);
  reader.Text(u"szDriverDateLocalized", info.szDriverDateLocalized);
}

}  // namespace

// Fills the record behind the report's system section. Numbers and flags come before nearly all
// the texts, so a failing text further down leaves the version and memory figures in place, while
// a failing number near the top blanks nearly everything.
void ReadFields(PropertyReader& reader, t_SysInfo& info) {
  reader.UInt(u"dwOSMajorVersion", info.dwOSMajorVersion);
  reader.UInt(u"dwOSMinorVersion", info.dwOSMinorVersion);
  reader.UInt(u"dwOSBuildNumber", info.dwOSBuildNumber);
  reader.UInt(u"dwOSPlatformID", info.dwOSPlatformID);
  reader.UInt(u"dwDirectXVersionMajor", info.dwDirectXVersionMajor);
  reader.UInt(u"dwDirectXVersionMinor", info.dwDirectXVersionMinor);
  // The letter is printed straight after the two version numbers: 9, 0 and "c" give "DirectX9.0c".
  reader.Text(u"szDirectXVersionLetter", info.szDirectXVersionLetter);
  reader.Bool(u"bDebug", info.bDebug);
  reader.Bool(u"bNECPC98", info.bNECPC98);
  // These three sizes arrive as text and need Int64; reading them with UInt would fail on the type
  // and leave the rest of the record unread.
  reader.Int64(u"ullPhysicalMemory", info.ullPhysicalMemory);
  reader.Int64(u"ullUsedPageFile", info.ullUsedPageFile);
  reader.Int64(u"ullAvailPageFile", info.ullAvailPageFile);
  reader.Bool(u"bNetMeetingRunning", info.bNetMeetingRunning);
  // The debug flags and levels from here on are not printed, but a failure in one of them still
  // keeps the later printed texts from being read.
  reader.Bool(u"bIsD3D8DebugRuntimeAvailable", info.bIsD3D8DebugRuntimeAvailable);
  reader.Bool(u"bIsD3DDebugRuntime", info.bIsD3DDebugRuntime);
  reader.Bool(u"bIsDInput8DebugRuntimeAvailable", info.bIsDInput8DebugRuntimeAvailable);
  reader.Bool(u"bIsDInput8DebugRuntime", info.bIsDInput8DebugRuntime);
  reader.Bool(u"bIsDMusicDebugRuntimeAvailable", info.bIsDMusicDebugRuntimeAvailable);
  reader.Bool(u"bIsDMusicDebugRuntime", info.bIsDMusicDebugRuntime);
  reader.Bool(u"bIsDDrawDebugRuntime", info.bIsDDrawDebugRuntime);
  reader.Bool(u"bIsDPlayDebugRuntime", info.bIsDPlayDebugRuntime);
  reader.Bool(u"bIsDSoundDebugRuntime", info.bIsDSoundDebugRuntime);
  reader.Int(u"nD3DDebugLevel", info.nD3DDebugLevel);
  reader.Int(u"nDDrawDebugLevel", info.nDDrawDebugLevel);
  reader.Int(u"nDIDebugLevel", info.nDIDebugLevel);
  reader.Int(u"nDMusicDebugLevel", info.nDMusicDebugLevel);
  reader.Int(u"nDPlayDebugLevel", info.nDPlayDebugLevel);
  reader.Int(u"nDSoundDebugLevel", info.nDSoundDebugLevel);
  reader.Int(u"nDShowDebugLevel", info.nDShowDebugLevel);
  // From here to the masks the list is text only. A failure at szBuildLab, for example, keeps the
  // Windows directory and leaves the DxDiag version, the processor and the texts after them blank.
  reader.Text(u"szWindowsDir", info.szWindowsDir);
  reader.Text(u"szBuildLab", info.szBuildLab);
  reader.Text(u"szDxDiagVersion", info.szDxDiagVersion);
  reader.Text(u"szSetupParamEnglish", info.szSetupParamEnglish);
  reader.Text(u"szProcessorEnglish", info.szProcessorEnglish);
  reader.Text(u"szSystemManufacturerEnglish", info.szSystemManufacturerEnglish);
  reader.Text(u"szSystemModelEnglish", info.szSystemModelEnglish);
  reader.Text(u"szBIOSEnglish", info.szBIOSEnglish);
  reader.Text(u"szPhysicalMemoryEnglish", info.szPhysicalMemoryEnglish);
  reader.Text(u"szCSDVersion", info.szCSDVersion);
  reader.Text(u"szDirectXVersionEnglish", info.szDirectXVersionEnglish);
  reader.Text(u"szDirectXVersionLongEnglish", info.szDirectXVersionLongEnglish);
  reader.Text(u"szMachineNameLocalized", info.szMachineNameLocalized);
  reader.Text(u"szOSLocalized", info.szOSLocalized);
  reader.Text(u"szOSExLocalized", info.szOSExLocalized);
  reader.Text(u"szOSExLongLocalized", info.szOSExLongLocalized);
  reader.Text(u"szLanguagesLocalized", info.szLanguagesLocalized);
  reader.Text(u"szPageFileLocalized", info.szPageFileLocalized);
  reader.Text(u"szTimeLocalized", info.szTimeLocalized);
  reader.Text(u"szMachineNameEnglish", info.szMachineNameEnglish);
  reader.Text(u"szOSEnglish", info.szOSEnglish);
  reader.Text(u"szOSExEnglish", info.szOSExEnglish);
  reader.Text(u"szOSExLongEnglish", info.szOSExLongEnglish);
  reader.Text(u"szLanguagesEnglish", info.szLanguagesEnglish);
  reader.Text(u"szPageFileEnglish", info.szPageFileEnglish);
  // The report prints this time directly under the system heading although it is read this late,
  // so a failure anywhere above leaves it blank.
  reader.Text(u"szTimeEnglish", info.szTimeEnglish);
  // With the masks last, one that cannot be read costs none of the printed values, though the
  // record's result is then a failure.
  ReadCpuMasks(reader, info.ExtendedCPUFunctionBitmasks);
}

// Fills one child of a display device's deinterlace container. A failure here ends that device's
// list of caps but not the list of devices, since GetDisplayInfo does not pass the result on.
void ReadFields(PropertyReader& reader, t_DxvaDeinterlaceCaps& info) {
  reader.Text(u"szD3DInputFormat", info.szD3DInputFormat);
  reader.Text(u"szD3DOutputFormat", info.szD3DOutputFormat);
  reader.Text(u"szGuid", info.szGuid);
  reader.Text(u"szCaps", info.szCaps);
  reader.UInt(u"dwNumPreviousOutputFrames", info.dwNumPreviousOutputFrames);
  reader.UInt(u"dwNumForwardRefSamples", info.dwNumForwardRefSamples);
  reader.UInt(u"dwNumBackwardRefSamples", info.dwNumBackwardRefSamples);
}

// Fills the record behind one display section. A failure makes ReadRecord fail, which skips this
// device's deinterlace caps and ends the walk, so the devices after it get no section at all.
void ReadFields(PropertyReader& reader, t_DisplayInfo& info) {
  reader.Text(u"szDeviceName", info.szDeviceName);
  reader.Text(u"szDescription", info.szDescription);
  reader.Text(u"szKeyDeviceID", info.szKeyDeviceID);
  reader.Text(u"szKeyDeviceKey", info.szKeyDeviceKey);
  reader.Text(u"szManufacturer", info.szManufacturer);
  reader.Text(u"szChipType", info.szChipType);
  reader.Text(u"szDACType", info.szDACType);
  reader.Text(u"szRevision", info.szRevision);
  reader.Text(u"szDisplayMemoryLocalized", info.szDisplayMemoryLocalized);
  reader.Text(u"szDisplayMemoryEnglish", info.szDisplayMemoryEnglish);
  reader.Text(u"szDisplayModeLocalized", info.szDisplayModeLocalized);
  reader.Text(u"szDisplayModeEnglish", info.szDisplayModeEnglish);
  // Size, depth and refresh rate make up the printed Current Mode line; if szDisplayModeEnglish
  // just above fails, that line shows zeros.
  reader.UInt(u"dwWidth", info.dwWidth);
  reader.UInt(u"dwHeight", info.dwHeight);
  reader.UInt(u"dwBpp", info.dwBpp);
  reader.UInt(u"dwRefreshRate", info.dwRefreshRate);
  reader.Text(u"szMonitorName", info.szMonitorName);
  reader.Text(u"szMonitorMaxRes", info.szMonitorMaxRes);
  reader.Text(u"szDriverName", info.szDriverName);
  reader.Text(u"szDriverVersion", info.szDriverVersion);
  reader.Text(u"szDriverAttributes", info.szDriverAttributes);
  reader.Text(u"szDriverLanguageEnglish", info.szDriverLanguageEnglish);
  reader.Text(u"szDriverLanguageLocalized", info.szDriverLanguageLocalized);
  reader.Text(u"szDriverDateEnglish", info.szDriverDateEnglish);
  reader.Text(u"szDriverDateLocalized", info.szDriverDateLocalized);
  reader.Int(u"lDriverSize", info.lDriverSize);
  reader.Text(u"szMiniVdd", info.szMiniVdd);
  reader.Text(u"szMiniVddDateLocalized", info.szMiniVddDateLocalized);
  reader.Text(u"szMiniVddDateEnglish", info.szMiniVddDateEnglish);
  reader.Int(u"lMiniVddSize", info.lMiniVddSize);
  reader.Text(u"szVdd", info.szVdd);
  // These driver flags are not printed, yet the sign date, the vendor and device ids and the WHQL
  // level below are reached only if the flags can be read.
  reader.Bool(u"bCanRenderWindow", info.bCanRenderWindow);
  reader.Bool(u"bDriverBeta", info.bDriverBeta);
  reader.Bool(u"bDriverDebug", info.bDriverDebug);
  reader.Bool(u"bDriverSigned", info.bDriverSigned);
  reader.Bool(u"bDriverSignedValid", info.bDriverSignedValid);
  reader.Text(u"szDeviceIdentifier", info.szDeviceIdentifier);
  reader.Text(u"szDriverSignDate", info.szDriverSignDate);
  reader.UInt(u"dwDDIVersion", info.dwDDIVersion);
  reader.Text(u"szDDIVersionEnglish", info.szDDIVersionEnglish);
  reader.Text(u"szDDIVersionLocalized", info.szDDIVersionLocalized);
  // Read as an unsigned VT_UI4 value in spite of its i prefix.
  reader.UInt(u"iAdapter", info.iAdapter);
  reader.Text(u"szVendorId", info.szVendorId);
  reader.Text(u"szDeviceId", info.szDeviceId);
  reader.Text(u"szSubSysId", info.szSubSysId);
  reader.Text(u"szRevisionId", info.szRevisionId);
  // This is the last property in the list that the display section prints. A failure further down
  // changes no line of this device's section but still ends the walk over the devices.
  reader.UInt(u"dwWHQLLevel", info.dwWHQLLevel);
  reader.Bool(u"bNoHardware", info.bNoHardware);
  reader.Bool(u"bDDAccelerationEnabled", info.bDDAccelerationEnabled);
  reader.Bool(u"b3DAccelerationExists", info.b3DAccelerationExists);
  reader.Bool(u"b3DAccelerationEnabled", info.b3DAccelerationEnabled);
  reader.Bool(u"bAGPEnabled", info.bAGPEnabled);
  reader.Bool(u"bAGPExists", info.bAGPExists);
  reader.Bool(u"bAGPExistenceValid", info.bAGPExistenceValid);
  reader.Text(u"szDXVAModes", info.szDXVAModes);
  reader.Text(u"szDDStatusLocalized", info.szDDStatusLocalized);
  reader.Text(u"szDDStatusEnglish", info.szDDStatusEnglish);
  reader.Text(u"szD3DStatusLocalized", info.szD3DStatusLocalized);
  reader.Text(u"szD3DStatusEnglish", info.szD3DStatusEnglish);
  reader.Text(u"szAGPStatusLocalized", info.szAGPStatusLocalized);
  reader.Text(u"szAGPStatusEnglish", info.szAGPStatusEnglish);
  reader.Text(u"szNotesLocalized", info.szNotesLocalized);
  reader.Text(u"szNotesEnglish", info.szNotesEnglish);
  reader.Text(u"szRegHelpText", info.szRegHelpText);
  reader.Text(u"szTestResultDDLocalized", info.szTestResultDDLocalized);
  reader.Text(u"szTestResultDDEnglish", info.szTestResultDDEnglish);
  reader.Text(u"szTestResultD3D7Localized", info.szTestResultD3D7Localized);
  reader.Text(u"szTestResultD3D7English", info.szTestResultD3D7English);
  reader.Text(u"szTestResultD3D8Localized", info.szTestResultD3D8Localized);
  reader.Text(u"szTestResultD3D8English", info.szTestResultD3D8English);
  reader.Text(u"szTestResultD3D9Localized", info.szTestResultD3D9Localized);
  reader.Text(u"szTestResultD3D9English", info.szTestResultD3D9English);
}

// Fills the record behind one sound section. A failure in any playback device also keeps
// GetSoundInfo from reading the capture devices, because it returns as soon as the first list
// fails.
void ReadFields(PropertyReader& reader, t_SoundInfo& info) {
  // If this first read fails, the whole record stays zero: the section still appears, with blank
  // texts, zeros and "No" for the flags.
  reader.UInt(u"dwDevnode", info.dwDevnode);
  reader.Text(u"szGuidDeviceID", info.szGuidDeviceID);
  reader.Text(u"szHardwareID", info.szHardwareID);
  reader.Text(u"szRegKey", info.szRegKey);
  reader.Text(u"szManufacturerID", info.szManufacturerID);
  reader.Text(u"szProductID", info.szProductID);
  reader.Text(u"szDescription", info.szDescription);
  // The shared block runs in the middle of the list, so a missing driver text also blanks the
  // provider and leaves the acceleration level and the buffer figures at 0.
  ReadDriverTexts(reader, info);
  reader.Text(u"szOtherDrivers", info.szOtherDrivers);
  reader.Text(u"szProvider", info.szProvider);
  reader.Text(u"szType", info.szType);
  reader.Int(u"lNumBytes", info.lNumBytes);
  reader.Bool(u"bDriverBeta", info.bDriverBeta);
  reader.Bool(u"bDriverDebug", info.bDriverDebug);
  reader.Bool(u"bDriverSigned", info.bDriverSigned);
  reader.Bool(u"bDriverSignedValid", info.bDriverSignedValid);
  reader.Int(u"lAccelerationLevel", info.lAccelerationLevel);
  reader.Bool(u"bDefaultSoundPlayback", info.bDefaultSoundPlayback);
  reader.Bool(u"bDefaultVoicePlayback", info.bDefaultVoicePlayback);
  reader.Bool(u"bVoiceManager", info.bVoiceManager);
  reader.Bool(u"bEAX20Listener", info.bEAX20Listener);
  reader.Bool(u"bEAX20Source", info.bEAX20Source);
  reader.Bool(u"bI3DL2Listener", info.bI3DL2Listener);
  reader.Bool(u"bI3DL2Source", info.bI3DL2Source);
  reader.Bool(u"bZoomFX", info.bZoomFX);
  reader.UInt(u"dwFlags", info.dwFlags);
  reader.UInt(u"dwMinSecondarySampleRate", info.dwMinSecondarySampleRate);
  reader.UInt(u"dwMaxSecondarySampleRate", info.dwMaxSecondarySampleRate);
  reader.UInt(u"dwPrimaryBuffers", info.dwPrimaryBuffers);
  reader.UInt(u"dwMaxHwMixingAllBuffers", info.dwMaxHwMixingAllBuffers);
  reader.UInt(u"dwMaxHwMixingStaticBuffers", info.dwMaxHwMixingStaticBuffers);
  reader.UInt(u"dwMaxHwMixingStreamingBuffers", info.dwMaxHwMixingStreamingBuffers);
  reader.UInt(u"dwFreeHwMixingAllBuffers", info.dwFreeHwMixingAllBuffers);
  reader.UInt(u"dwFreeHwMixingStaticBuffers", info.dwFreeHwMixingStaticBuffers);
  reader.UInt(u"dwFreeHwMixingStreamingBuffers", info.dwFreeHwMixingStreamingBuffers);
  reader.UInt(u"dwMaxHw3DAllBuffers", info.dwMaxHw3DAllBuffers);
  reader.UInt(u"dwMaxHw3DStaticBuffers", info.dwMaxHw3DStaticBuffers);
  reader.UInt(u"dwMaxHw3DStreamingBuffers", info.dwMaxHw3DStreamingBuffers);
  reader.UInt(u"dwFreeHw3DAllBuffers", info.dwFreeHw3DAllBuffers);
  reader.UInt(u"dwFreeHw3DStaticBuffers", info.dwFreeHw3DStaticBuffers);
  reader.UInt(u"dwFreeHw3DStreamingBuffers", info.dwFreeHw3DStreamingBuffers);
  reader.UInt(u"dwTotalHwMemBytes", info.dwTotalHwMemBytes);
  reader.UInt(u"dwFreeHwMemBytes", info.dwFreeHwMemBytes);
  reader.UInt(u"dwMaxContigFreeHwMemBytes", info.dwMaxContigFreeHwMemBytes);
  reader.UInt(u"dwUnlockTransferRateHwBuffers", info.dwUnlockTransferRateHwBuffers);
  reader.UInt(u"dwPlayCpuOverheadSwBuffers", info.dwPlayCpuOverheadSwBuffers);
  reader.Text(u"szNotesLocalized", info.szNotesLocalized);
  reader.Text(u"szNotesEnglish", info.szNotesEnglish);
  // Printed as the Registry line at the end of the sound section, so that line is blank after a
  // failure anywhere above.
  reader.Text(u"szRegHelpText", info.szRegHelpText);
  reader.Text(u"szTestResultLocalized", info.szTestResultLocalized);
  reader.Text(u"szTestResultEnglish", info.szTestResultEnglish);
}

// Fills one capture device. It takes the driver texts through the same template as t_SoundInfo, so
// a change there alters the reading of both records. The description is read first and survives a
// failure in any later property.
void ReadFields(PropertyReader& reader, t_SoundCaptureInfo& info) {
  reader.Text(u"szDescription", info.szDescription);
  reader.Text(u"szGuidDeviceID", info.szGuidDeviceID);
  ReadDriverTexts(reader, info);
  reader.Int(u"lNumBytes", info.lNumBytes);
  reader.Bool(u"bDriverBeta", info.bDriverBeta);
  reader.Bool(u"bDriverDebug", info.bDriverDebug);
  reader.Bool(u"bDefaultSoundRecording", info.bDefaultSoundRecording);
  reader.Bool(u"bDefaultVoiceRecording", info.bDefaultVoiceRecording);
  reader.UInt(u"dwFlags", info.dwFlags);
  reader.UInt(u"dwFormats", info.dwFormats);
}
