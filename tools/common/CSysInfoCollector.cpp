/*
 * Turns the DirectX diagnostic provider's container tree into records and prints them as report
 * text. Init starts COM and gets the root container; WriteReport then reads system, display and
 * sound data in that order and appends the sections from the stored records. ReadChildren walks a
 * group of child containers, and ReadRecord runs one record's field list through a PropertyReader,
 * which comes back to the static property readers here. A failed read does not stop the report:
 * what was read before it is printed, and the rest stays zero or blank.
 */
#include "CSysInfoCollector.h"

#include <objbase.h>

#include "Report.h"
#include "SysInfoFields.h"

#include <cstdlib>
#include <cstring>

namespace {

// Reads one container's property into a variant of the expected type.
template <class Store>
HRESULT ReadTyped(IDxDiagContainer* container, LPCWSTR name, VARTYPE type, Store store) {
  VARIANT value;
  VariantInit(&value);
  HRESULT result = container->GetProp(name, &value);
  if (FAILED(result)) return result;
  // The type must match exactly, with no conversion: a VT_I4 value asked for as VT_UI4 gives
  // E_INVALIDARG, and store is not called.
  result = value.vt == type ? (store(value), S_OK) : E_INVALIDARG;
  // This frees the BSTR of a text value, so store has to copy what it needs before it returns.
  VariantClear(&value);
  return result;
}

// Reads each child of the container at the path into a new record, which
// joins the list before it is read; the first failure ends the walk.
template <class Record, class Read>
HRESULT ReadChildren(IDxDiagContainer* parent, LPCWSTR path, std::vector<std::unique_ptr<Record>>& list,
                     Read read) {
  IDxDiagContainer* group = nullptr;
  HRESULT result = parent->GetChildContainer(path, &group);
  if (FAILED(result)) return result;
  if (group == nullptr) return E_FAIL;
  DWORD count = 0;
  result = group->GetNumberOfChildContainers(&count);
  // The result of the count is tested here too, so a failed count runs no turn and still reaches
  // the release below.
  for (DWORD index = 0; SUCCEEDED(result) && index < count; ++index) {
    // The list owns the record from here on. If child 1 of 3 fails, the list keeps records 0 and
    // 1, the second one zero or partly filled, and child 2 is not visited.
    list.push_back(std::make_unique<Record>());
    WCHAR name[256];
    IDxDiagContainer* child = nullptr;
    result = group->EnumChildContainerNames(index, name, 256);
    if (SUCCEEDED(result)) result = group->GetChildContainer(name, &child);
    if (SUCCEEDED(result) && child == nullptr) result = E_FAIL;
    if (SUCCEEDED(result)) result = read(child, *list.back());
    if (child != nullptr) child->Release();
  }
  group->Release();
  return result;
}

template <class Record>
HRESULT ReadRecord(IDxDiagContainer* container, Record& record) {
  PropertyReader reader(container);
  ReadFields(reader, record);
  return reader.Result();
}

const char* YesNo(BOOL value) {
  return value ? "Yes" : "No";
}

void Append(const std::string& line) {
  AppendReport(line.c_str());
}

}  // namespace

// The caller keeps its own reference and may release it after construction. A null root is
// accepted and makes the system, display and sound readers return E_INVALIDARG.
CSysInfoCollector::CSysInfoCollector(IDxDiagContainer* root) : m_pRoot(root) {
  if (m_pRoot != nullptr) m_pRoot->AddRef();
}

// The interfaces are released before CoUninitialize, because COM objects must not be used once COM
// has been shut down on the thread.
CSysInfoCollector::~CSysInfoCollector() {
  if (m_pRoot != nullptr) m_pRoot->Release();
  if (m_pProvider != nullptr) m_pProvider->Release();
  if (m_bCoInitialized) CoUninitialize();
}

HRESULT CSysInfoCollector::Init(bool allowDriverSignatureChecks) {
  // S_FALSE, given when COM was already started on this thread, counts as success and needs its
  // own CoUninitialize. After a failure, such as a different threading mode, the flag stays false
  // and creating the provider is still tried.
  m_bCoInitialized = SUCCEEDED(CoInitialize(nullptr));
  HRESULT result = CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider,
                                    reinterpret_cast<void**>(&m_pProvider));
  if (FAILED(result)) return result;
  if (m_pProvider == nullptr) return E_POINTER;
  DXDIAG_INIT_PARAMS params{};
  params.dwSize = sizeof params;
  params.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
  params.bAllowWHQLChecks = allowDriverSignatureChecks;
  result = m_pProvider->Initialize(&params);
  // Here the provider is set but the root is still null, so WriteReport would still run and print
  // a system section of zeros and blanks.
  if (FAILED(result)) return result;
  return m_pProvider->GetRootContainer(&m_pRoot);
}

// Writes no terminator after a short text, so the buffer must be zero-filled beforehand, as the
// records from make_unique are. With a capacity of 4, "ABCDE" first fills all four bytes, then the
// last one becomes zero and leaves "ABC".
HRESULT CSysInfoCollector::ReadStringProp(IDxDiagContainer* container, LPCWSTR name, char* buffer,
                                          size_t capacity) {
  return ReadTyped(container, name, VT_BSTR, [&](const VARIANT& value) {
    // Characters up to 255 become bytes; the first one above ends the text.
    UINT length = SysStringLen(value.bstrVal);
    for (size_t i = 0; i < length && i < capacity && value.bstrVal[i] <= 255; ++i)
      buffer[i] = static_cast<char>(value.bstrVal[i]);
    // With a capacity of 0, capacity - 1 would wrap round to a huge index, hence the test.
    if (capacity > 0) buffer[capacity - 1] = '\0';
  });
}

HRESULT CSysInfoCollector::ReadUIntProp(IDxDiagContainer* container, LPCWSTR name, DWORD* out) {
  return ReadTyped(container, name, VT_UI4, [&](const VARIANT& value) { *out = value.ulVal; });
}

HRESULT CSysInfoCollector::ReadIntProp(IDxDiagContainer* container, LPCWSTR name, int32_t* out) {
  return ReadTyped(container, name, VT_I4, [&](const VARIANT& value) { *out = value.lVal; });
}

// VARIANT_TRUE is -1; the caller gets 1 for it.
HRESULT CSysInfoCollector::ReadBoolProp(IDxDiagContainer* container, LPCWSTR name, BOOL* out) {
  return ReadTyped(container, name, VT_BOOL,
                   [&](const VARIANT& value) { *out = value.boolVal != 0 ? 1 : 0; });
}

// Takes the 64-bit number as decimal text, so "536870912" gives 536870912. strtoll stops at the
// first character that is not part of the number; empty text gives 0, and a value that is too
// large gives the largest int64_t.
HRESULT CSysInfoCollector::ReadInt64Prop(IDxDiagContainer* container, LPCWSTR name, int64_t* out) {
  return ReadTyped(container, name, VT_BSTR, [&](const VARIANT& value) {
    std::string digits;
    for (UINT i = 0; i < SysStringLen(value.bstrVal) && value.bstrVal[i] < 128; ++i)
      digits += static_cast<char>(value.bstrVal[i]);
    *out = std::strtoll(digits.c_str(), nullptr, 10);
  });
}

HRESULT CSysInfoCollector::GetSystemInfo(std::unique_ptr<t_SysInfo>* info) {
  if (m_pRoot == nullptr) return E_INVALIDARG;
  *info = std::make_unique<t_SysInfo>();
  IDxDiagContainer* container = nullptr;
  HRESULT result = m_pRoot->GetChildContainer(u"DxDiag_SystemInfo", &container);
  if (FAILED(result) || container == nullptr) return result;
  result = ReadRecord(container, **info);
  container->Release();
  return result;
}

HRESULT CSysInfoCollector::GetDisplayInfo(std::vector<std::unique_ptr<t_DisplayInfo>>& list) {
  if (m_pRoot == nullptr) return E_INVALIDARG;
  return ReadChildren(m_pRoot, u"DxDiag_DisplayDevices", list,
                      [this](IDxDiagContainer* device, t_DisplayInfo& info) {
                        HRESULT result = ReadRecord(device, info);
                        // The result is not passed on, so a device without a deinterlace container
                        // still counts as read and the walk goes on to the next device.
                        if (SUCCEEDED(result)) GetDxvaCaps(device, info.dxvaCaps);
                        return result;
                      });
}

HRESULT CSysInfoCollector::GetDxvaCaps(IDxDiagContainer* device,
                                       std::vector<std::unique_ptr<t_DxvaDeinterlaceCaps>>& list) {
  return ReadChildren(device, u"DXVADeinterlaceCaps", list, ReadRecord<t_DxvaDeinterlaceCaps>);
}

// The dotted paths lead through nested containers. A failure among the playback devices returns
// before the capture devices are read.
HRESULT CSysInfoCollector::GetSoundInfo(std::vector<std::unique_ptr<t_SoundInfo>>& sounds,
                                        std::vector<std::unique_ptr<t_SoundCaptureInfo>>& captures) {
  if (m_pRoot == nullptr) return E_INVALIDARG;
  HRESULT result =
      ReadChildren(m_pRoot, u"DxDiag_DirectSound.DxDiag_SoundDevices", sounds, ReadRecord<t_SoundInfo>);
  if (FAILED(result)) return result;
  return ReadChildren(m_pRoot, u"DxDiag_DirectSound.DxDiag_SoundCaptureDevices", captures,
                      ReadRecord<t_SoundCaptureInfo>);
}

// Needs a provider, so a collector built on a given root cannot use it. The lists are added to and
// not emptied, so a second call on the same collector would print the earlier devices again.
HRESULT CSysInfoCollector::WriteReport() {
  if (m_pProvider == nullptr) return E_INVALIDARG;
  // The three results are not tested: a failed read leaves partly filled records, and the sections
  // print what is there.
  GetSystemInfo(&m_pSysInfo);
  GetDisplayInfo(m_displays);
  GetSoundInfo(m_sounds, m_captures);
  WriteSystemSection();
  for (size_t i = 0; i < m_displays.size(); ++i) WriteDisplaySection(static_cast<int>(i), *m_displays[i]);
  for (size_t i = 0; i < m_sounds.size(); ++i) WriteSoundSection(static_cast<int>(i), *m_sounds[i]);
  return S_OK;
}

void CSysInfoCollector::WriteSystemSection() const {
  // Used when there is no record, which happens without a root container; its zeros and empty
  // texts print just like unread fields.
  t_SysInfo empty{};
  const t_SysInfo& s = m_pSysInfo ? *m_pSysInfo : empty;
  Append(FormatToString("------------------\r\nSystem Information\r\n------------------\r\n"));
  Append(FormatToString("Time of this report: %s\r\n", s.szTimeEnglish));
  Append(FormatToString("   Operating System: %d,%d,%d,%d\r\n", static_cast<int>(s.dwOSMajorVersion),
                        static_cast<int>(s.dwOSMinorVersion), static_cast<int>(s.dwOSBuildNumber),
                        static_cast<int>(s.dwOSPlatformID)));
  Append(FormatToString("           Language: %s(%s)\r\n", s.szLanguagesLocalized, s.szLanguagesEnglish));
  Append(FormatToString("System Manufacturer: %s)\r\n", s.szSystemManufacturerEnglish));
  Append(FormatToString("       System Model: %s\r\n", s.szSystemModelEnglish));
  Append(FormatToString("               BIOS: %s\r\n", s.szBIOSEnglish));
  Append(FormatToString("          Processor: %s\r\n", s.szProcessorEnglish));
  Append(FormatToString("             Memory: %s(%lld)\r\n", s.szPhysicalMemoryEnglish,
                        static_cast<long long>(s.ullPhysicalMemory)));
  Append(FormatToString("          Page File: %s\r\n", s.szPageFileEnglish));
  Append(FormatToString("        Windows Dir: %s\r\n", s.szWindowsDir));
  Append(FormatToString("    DirectX Version: DirectX%d.%d%s\r\n", static_cast<int>(s.dwDirectXVersionMajor),
                        static_cast<int>(s.dwDirectXVersionMinor), s.szDirectXVersionLetter));
  Append(FormatToString("DX Setup Parameters: %s\r\n", s.szSetupParamEnglish));
  Append(FormatToString("     DxDiag Version: %s\r\n", s.szDxDiagVersion));
}

// The position counts from 0 in the order the provider lists the devices, so the first heading
// reads "Display Devices 0".
void CSysInfoCollector::WriteDisplaySection(int position, const t_DisplayInfo& d) const {
  Append(FormatToString("---------------\r\nDisplay Devices %d\r\n---------------\r\n", position));
  Append(FormatToString("        Card name: %s\r\n", d.szDescription));
  Append(FormatToString("     Manufacturer: %s\r\n", d.szManufacturer));
  Append(FormatToString("        Chip type: %s\r\n", d.szChipType));
  Append(FormatToString("         DAC type: %s\r\n", d.szDACType));
  Append(FormatToString("   Display Memory: %s\r\n", d.szDisplayMemoryLocalized));
  // The widths pad with spaces to line up the figures: 1024 by 768 at 32 bits and 60 Hz prints as
  // "1024 x  768 (32 bit) (60Hz)".
  Append(FormatToString("     Current Mode: %4d x %4d (%2d bit) (%2dHz)\r\n", static_cast<int>(d.dwWidth),
                        static_cast<int>(d.dwHeight), static_cast<int>(d.dwBpp),
                        static_cast<int>(d.dwRefreshRate)));
  Append(FormatToString("          Monitor: %s\r\n", d.szMonitorName));
  Append(FormatToString("      Driver Name: %s\r\n", d.szDriverName));
  Append(FormatToString("   Driver Version: %s\r\n", d.szDriverVersion));
  Append(FormatToString("      DDI Version: %s\r\n", d.szDDIVersionEnglish));
  Append(FormatToString("Driver Attributes: %s\r\n", d.szDriverAttributes));
  Append(FormatToString(" Driver Date/Size: %s, %d bytes\r\n", d.szDriverDateEnglish, d.lDriverSize));
  Append(FormatToString("      WHQL Logo'd: %d\r\n", static_cast<int>(d.dwWHQLLevel)));
  Append(FormatToString("  WHQL Date Stamp: %s\r\n", d.szDriverSignDate));
  Append(FormatToString("         Mini VDD: %s\r\n", d.szVdd));
  Append(FormatToString("    Mini VDD Date: %s. %d bytes\r\n", d.szMiniVddDateEnglish, d.lMiniVddSize));
  Append(FormatToString("        Vendor ID: %s\r\n", d.szVendorId));
  Append(FormatToString("        Device ID: %s\r\n", d.szDeviceId));
  Append(FormatToString("        SubSys ID: %s\r\n", d.szSubSysId));
  Append(FormatToString("      Revision ID: %s\r\n", d.szRevision));
  for (const char* label : {"         Registry: \r\n", "     DDraw Status: \r\n", "       D3D Status: \r\n",
                            "       AGP Status: \r\n"})
    Append(FormatToString("%s", label));
}

// Flags that were not read are 0 and print as "No", so a "No" can also mean that reading the
// record ended early.
void CSysInfoCollector::WriteSoundSection(int position, const t_SoundInfo& s) const {
  Append(FormatToString("-------------\r\nSound Devices %d\r\n-------------\r\n", position));
  Append(FormatToString("            Description: %s\r\n", s.szDescription));
  Append(FormatToString(" Default Sound Playback: %s\r\n", YesNo(s.bDefaultSoundPlayback)));
  Append(FormatToString(" Default Voice Playback: %s\r\n", YesNo(s.bDefaultVoicePlayback)));
  Append(FormatToString("            Hardware ID: %s\r\n", s.szHardwareID));
  Append(FormatToString("        Manufacturer ID: %s\r\n", s.szManufacturerID));
  Append(FormatToString("            Driver Name: %s\r\n", s.szDriverName));
  Append(FormatToString("         Driver Version: %s\r\n", s.szDriverVersion));
  Append(FormatToString("      Driver Attributes: %s\r\n", s.szDriverAttributes));
  Append(FormatToString("          Date and Size: %s\r\n", s.szDriverDateEnglish));
  Append(FormatToString("          Date and Size: %s\r\n", s.szDriverDateLocalized));
  Append(FormatToString("        Driver Provider: %s\r\n", s.szProvider));
  Append(FormatToString("         HW Accel Level: %d\r\n", s.lAccelerationLevel));
  Append(FormatToString("    Min/Max Sample Rate: %d, %d\r\n", static_cast<int>(s.dwMinSecondarySampleRate),
                        static_cast<int>(s.dwMaxSecondarySampleRate)));
  Append(FormatToString("Static/Strm HW Mix Bufs: %d, %d\r\n", static_cast<int>(s.dwMaxHwMixingStaticBuffers),
                        static_cast<int>(s.dwFreeHwMixingStaticBuffers)));
  Append(FormatToString(" Static/Strm HW 3D Bufs: %d, %d\r\n", static_cast<int>(s.dwMaxHw3DStaticBuffers),
                        static_cast<int>(s.dwFreeHw3DStaticBuffers)));
  Append(FormatToString("%s", "              HW Memory: \r\n"));
  Append(FormatToString("%s", "       Voice Management: \r\n"));
  Append(
      FormatToString(" EAX(tm) 2.0 Listen/Src: %s, %s\r\n", YesNo(s.bEAX20Listener), YesNo(s.bEAX20Source)));
  Append(
      FormatToString("   I3DL2(tm) Listen/Src: %s, %s\r\n", YesNo(s.bI3DL2Listener), YesNo(s.bI3DL2Source)));
  Append(FormatToString("Sensaura(tm) ZoomFX(tm): %s\r\n", YesNo(s.bZoomFX)));
  Append(FormatToString("               Registry: %s\r\n", s.szRegHelpText));
  // An empty line closes each sound section; the system and display sections end without one.
  Append(FormatToString("\r\n"));
}
