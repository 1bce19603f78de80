// The machine's description, read from Linux, the layer's Direct3D adapter
// and the host's audio devices.
#include <d3d9.h>
#include <layer/host.h>

#include "dxdiag/Tree.h"
#include "kernel/CodePage.h"

#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <thread>

namespace layer::dxdiag {
namespace {

using Names = std::initializer_list<const char16_t*>;

std::u16string W(const std::string& utf8) {
  return kernel::Utf8ToUtf16(utf8);
}

// Every property a container has, with nothing known yet.
void Defaults(Node& node, Names texts, Names unsignedNumbers, Names signedNumbers, Names flags) {
  // Each name is stored with an empty value of its own type, so a property nobody could determine
  // still exists, and later Set calls fill in what is found. ULONG and LONG are spelt out to keep
  // unsigned and signed numbers apart.
  for (const char16_t* name : texts) node.Set(name, std::u16string());
  for (const char16_t* name : unsignedNumbers) node.Set(name, ULONG{0});
  for (const char16_t* name : signedNumbers) node.Set(name, LONG{0});
  for (const char16_t* name : flags) node.Set(name, false);
}

// A file that is absent or unreadable gives an empty string, because line then stays empty;
// callers need no check of their own.
std::string FirstLine(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// The value after "key" and its separator in a file of "key: value" or key=value lines.
std::string ValueOf(const std::string& path, const std::string& key, char separator) {
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    // The key only has to begin the line, so it also matches a longer key that starts the same
    // way. The first such line with a separator wins.
    if (line.rfind(key, 0) != 0) continue;
    // Searching from the end of the key passes over padding: "model name" followed by a tab and a
    // colon still finds the colon.
    size_t at = line.find(separator, key.size());
    if (at == std::string::npos) continue;
    std::string value = line.substr(at + 1);
    // Strips blanks and the opening quote, so PRETTY_NAME="Some OS" ends up as Some OS. If nothing
    // else is left, find_first_not_of returns npos and erase empties the value.
    value.erase(0, value.find_first_not_of(" \t\""));
    while (!value.empty() && (value.back() == '"' || value.back() == ' ')) value.pop_back();
    return value;
  }
  return {};
}

// A /proc/meminfo amount in bytes.
unsigned long long MemInfoBytes(const std::string& key) {
  // The file counts in kB: "16384 kB" parses to 16384, as strtoull stops at the space, and becomes
  // 16777216 bytes. An unknown key gives an empty string and so 0.
  return std::strtoull(ValueOf("/proc/meminfo", key, ':').c_str(), nullptr, 10) * 1024ull;
}

std::u16string Megabytes(unsigned long long bytes) {
  // Integer division drops the remainder: 16777216 bytes read 16MB, and less than 1048576 bytes
  // reads 0MB.
  return W(std::to_string(bytes / (1024 * 1024)) + "MB");
}

// Sets 64 properties, four registers from each of the 16 CPUID leaves 0x80000009 to 0x80000018. On
// other processors top stays 0 and each mask is written as 0, so the set of names does not depend
// on the machine.
void CpuFeatureMasks(Node& node) {
  static const char* const kRanges[] = {"0_31", "32_63", "64_95", "96_127"};
  unsigned int top = 0;
#if defined(__x86_64__) || defined(__i386__)
  top = __get_cpuid_max(0x80000000u, nullptr);
#endif
  for (unsigned int n = 0; n < 16; ++n) {
    unsigned int leaf = 0x80000009u + n;
    std::array<unsigned int, 4> regs{};
#if defined(__x86_64__) || defined(__i386__)
    // Leaves above the reported maximum are not asked for, because a processor may answer such a
    // request with the data of another leaf; regs then keeps its zeros.
    if (leaf <= top) __cpuid(leaf, regs[0], regs[1], regs[2], regs[3]);
#endif
    for (int part = 0; part < 4; ++part) {
      char name[64];
      // n + 9 in two hex digits mirrors the end of the leaf number: n = 0 gives 09 and n = 15
      // gives 18. The registers go with the ranges in the order eax, ebx, ecx, edx, so ebx lands
      // in bits32_63.
      std::snprintf(name, sizeof name, "ExtendedCPUFunctionBitmasks_0x800000%.2x_bits%s", n + 9,
                    kRanges[part]);
      node.Set(W(name), ULONG{regs[static_cast<size_t>(part)]});
    }
  }
}

std::u16string Processor() {
  std::string model = ValueOf("/proc/cpuinfo", "model name", ':');
  // The standard allows 0 here when the number cannot be determined. The model may be empty too,
  // where /proc/cpuinfo has no "model name" line, and the text is then just the count in brackets.
  unsigned count = std::thread::hardware_concurrency();
  return W(model + " (" + std::to_string(count) + " CPUs)");
}

std::u16string Now() {
  std::time_t now = std::time(nullptr);
  char text[64];
  // Local time on a 24-hour clock; the names of the weekday and month follow the C locale set in
  // the process.
  std::strftime(text, sizeof text, "%A, %B %d, %Y, %H:%M:%S", std::localtime(&now));
  return W(text);
}

void SystemInfo(Node& node) {
  // Has to run before the Set calls below, or its empty values would replace the real ones. The
  // ull names stand among the texts because their amounts are stored as decimal strings. Names
  // that are not set again further down keep their empty, zero or false value.
  Defaults(
      node,
      {u"szDirectXVersionLetter",
       u"szWindowsDir",
       u"szBuildLab",
       u"szDxDiagVersion",
       u"szSetupParamEnglish",
       u"szProcessorEnglish",
       u"szSystemManufacturerEnglish",
       u"szSystemModelEnglish",
       u"szBIOSEnglish",
       u"szPhysicalMemoryEnglish",
       u"szCSDVersion",
       u"szDirectXVersionEnglish",
       u"szDirectXVersionLongEnglish",
       u"szMachineNameLocalized",
       u"szOSLocalized",
       u"szOSExLocalized",
       u"szOSExLongLocalized",
       u"szLanguagesLocalized",
       u"szPageFileLocalized",
       u"szTimeLocalized",
       u"szMachineNameEnglish",
       u"szOSEnglish",
       u"szOSExEnglish",
       u"szOSExLongEnglish",
       u"szLanguagesEnglish",
       u"szPageFileEnglish",
       u"szTimeEnglish",
       u"ullPhysicalMemory",
       u"ullUsedPageFile",
       u"ullAvailPageFile"},
      {u"dwOSMajorVersion", u"dwOSMinorVersion", u"dwOSBuildNumber", u"dwOSPlatformID",
       u"dwDirectXVersionMajor", u"dwDirectXVersionMinor"},
      {u"nD3DDebugLevel", u"nDDrawDebugLevel", u"nDIDebugLevel", u"nDMusicDebugLevel", u"nDPlayDebugLevel",
       u"nDSoundDebugLevel", u"nDShowDebugLevel"},
      {u"bDebug", u"bNECPC98", u"bNetMeetingRunning", u"bIsD3D8DebugRuntimeAvailable", u"bIsD3DDebugRuntime",
       u"bIsDInput8DebugRuntimeAvailable", u"bIsDInput8DebugRuntime", u"bIsDMusicDebugRuntimeAvailable",
       u"bIsDMusicDebugRuntime", u"bIsDDrawDebugRuntime", u"bIsDPlayDebugRuntime", u"bIsDSoundDebugRuntime"});
  utsname names{};
  uname(&names);
  // Zeroed first because sscanf leaves alone what it cannot parse: a release of "1.2.3-x" gives 1,
  // 2 and 3, while "1.2-x" leaves build at 0.
  unsigned major = 0, minor = 0, build = 0;
  std::sscanf(names.release, "%u.%u.%u", &major, &minor, &build);
  node.Set(u"dwOSMajorVersion", ULONG{major});
  node.Set(u"dwOSMinorVersion", ULONG{minor});
  node.Set(u"dwOSBuildNumber", ULONG{build});
  // The numbers, the letter and the two texts describe one version between them, so they have to
  // be changed together.
  node.Set(u"dwDirectXVersionMajor", ULONG{9});
  node.Set(u"dwDirectXVersionMinor", ULONG{0});
  node.Set(u"szDirectXVersionLetter", std::u16string(u"c"));
  node.Set(u"szDirectXVersionEnglish", std::u16string(u"DirectX 9.0c"));
  node.Set(u"szDirectXVersionLongEnglish", std::u16string(u"DirectX 9.0c"));
  std::string os = ValueOf("/etc/os-release", "PRETTY_NAME", '=');
  std::string kernelText = std::string(names.sysname) + " " + names.release + " " + names.machine;
  // The English and Localized names of a property get the same text here and below; nothing is
  // translated.
  for (const char16_t* key : {u"szOSEnglish", u"szOSLocalized"}) node.Set(key, W(os));
  for (const char16_t* key :
       {u"szOSExEnglish", u"szOSExLocalized", u"szOSExLongEnglish", u"szOSExLongLocalized"})
    node.Set(key, W(os + " (" + kernelText + ")"));
  node.Set(u"szBuildLab", W(names.version));
  for (const char16_t* key : {u"szMachineNameEnglish", u"szMachineNameLocalized"})
    node.Set(key, W(names.nodename));
  // getenv returns null for an unset variable, and a std::string must not be built from null,
  // hence the fallback to "C".
  const char* language = std::getenv("LANG");
  for (const char16_t* key : {u"szLanguagesEnglish", u"szLanguagesLocalized"})
    node.Set(key, W(language ? language : "C"));
  node.Set(u"szWindowsDir", std::u16string(u"/"));
  node.Set(u"szProcessorEnglish", Processor());
  // The kernel exposes these firmware strings as one-line files; on a machine without them the
  // three texts stay empty.
  node.Set(u"szSystemManufacturerEnglish", W(FirstLine("/sys/class/dmi/id/sys_vendor")));
  node.Set(u"szSystemModelEnglish", W(FirstLine("/sys/class/dmi/id/product_name")));
  node.Set(u"szBIOSEnglish", W(FirstLine("/sys/class/dmi/id/bios_version")));
  unsigned long long memory = MemInfoBytes("MemTotal");
  node.Set(u"ullPhysicalMemory", W(std::to_string(memory)));
  node.Set(u"szPhysicalMemoryEnglish", Megabytes(memory) + u" RAM");
  // Swap is reported as the page file. With no swap both amounts are 0 and the text reads "0MB
  // used, 0MB available".
  unsigned long long swapTotal = MemInfoBytes("SwapTotal"), swapFree = MemInfoBytes("SwapFree");
  node.Set(u"ullUsedPageFile", W(std::to_string(swapTotal - swapFree)));
  node.Set(u"ullAvailPageFile", W(std::to_string(swapFree)));
  std::u16string pageFile =
      Megabytes(swapTotal - swapFree) + u" used, " + Megabytes(swapFree) + u" available";
  for (const char16_t* key : {u"szPageFileEnglish", u"szPageFileLocalized"}) node.Set(key, pageFile);
  for (const char16_t* key : {u"szTimeEnglish", u"szTimeLocalized"}) node.Set(key, Now());
  CpuFeatureMasks(node);
}

void DisplayDefaults(Node& node) {
  Defaults(
      node,
      {u"szDeviceName",
       u"szDescription",
       u"szKeyDeviceID",
       u"szKeyDeviceKey",
       u"szManufacturer",
       u"szChipType",
       u"szDACType",
       u"szRevision",
       u"szDisplayMemoryLocalized",
       u"szDisplayMemoryEnglish",
       u"szDisplayModeLocalized",
       u"szDisplayModeEnglish",
       u"szMonitorName",
       u"szMonitorMaxRes",
       u"szDriverName",
       u"szDriverVersion",
       u"szDriverAttributes",
       u"szDriverLanguageEnglish",
       u"szDriverLanguageLocalized",
       u"szDriverDateEnglish",
       u"szDriverDateLocalized",
       u"szMiniVdd",
       u"szMiniVddDateLocalized",
       u"szMiniVddDateEnglish",
       u"szVdd",
       u"szDeviceIdentifier",
       u"szDriverSignDate",
       u"szDDIVersionEnglish",
       u"szDDIVersionLocalized",
       u"szVendorId",
       u"szDeviceId",
       u"szSubSysId",
       u"szRevisionId",
       u"szDXVAModes",
       u"szDDStatusLocalized",
       u"szDDStatusEnglish",
       u"szD3DStatusLocalized",
       u"szD3DStatusEnglish",
       u"szAGPStatusLocalized",
       u"szAGPStatusEnglish",
       u"szNotesLocalized",
       u"szNotesEnglish",
       u"szRegHelpText",
       u"szTestResultDDLocalized",
       u"szTestResultDDEnglish",
       u"szTestResultD3D7Localized",
       u"szTestResultD3D7English",
       u"szTestResultD3D8Localized",
       u"szTestResultD3D8English",
       u"szTestResultD3D9Localized",
       u"szTestResultD3D9English"},
      {u"dwWidth", u"dwHeight", u"dwBpp", u"dwRefreshRate", u"dwDDIVersion", u"iAdapter", u"dwWHQLLevel"},
      {u"lDriverSize", u"lMiniVddSize"},
      {u"bCanRenderWindow", u"bDriverBeta", u"bDriverDebug", u"bDriverSigned", u"bDriverSignedValid",
       u"bNoHardware", u"bDDAccelerationEnabled", u"b3DAccelerationExists", u"b3DAccelerationEnabled",
       u"bAGPEnabled", u"bAGPExists", u"bAGPExistenceValid"});
}

std::u16string Hex(DWORD value) {
  char text[16];
  // Pads to four digits but does not cut: 2 becomes 0x0002, and a full 32-bit id takes ten
  // characters, which fit in text with the terminator.
  std::snprintf(text, sizeof text, "0x%04X", value);
  return W(text);
}

void DisplayDevice(Node& node, IDirect3D9& direct3d, UINT adapter) {
  DisplayDefaults(node);
  // Gets no properties or children here; only the container itself is present.
  node.AddChild(u"DXVADeinterlaceCaps");
  D3DADAPTER_IDENTIFIER9 id{};
  // When the call fails, the identity fields keep their defaults and the fixed values below are
  // still filled in.
  if (SUCCEEDED(direct3d.GetAdapterIdentifier(adapter, 0, &id))) {
    for (const char16_t* key : {u"szDescription", u"szChipType"}) node.Set(key, W(id.Description));
    node.Set(u"szDeviceName", W(id.DeviceName));
    node.Set(u"szDriverName", W(id.Driver));
    node.Set(u"szVendorId", Hex(id.VendorId));
    node.Set(u"szDeviceId", Hex(id.DeviceId));
    node.Set(u"szSubSysId", Hex(id.SubSysId));
    node.Set(u"szRevision", Hex(id.Revision));
    node.Set(u"szRevisionId", Hex(id.Revision));
    node.Set(u"dwWHQLLevel", ULONG{id.WHQLLevel});
  }
  node.Set(u"szManufacturer", std::u16string(u"software"));
  node.Set(u"szDACType", std::u16string(u"none"));
  node.Set(u"szDDIVersionEnglish", std::u16string(u"9"));
  node.Set(u"dwDDIVersion", ULONG{9});
  node.Set(u"iAdapter", ULONG{adapter});
  node.Set(u"bCanRenderWindow", true);
  node.Set(u"b3DAccelerationExists", true);
  node.Set(u"b3DAccelerationEnabled", true);
  D3DDISPLAYMODE mode{};
  if (SUCCEEDED(direct3d.GetAdapterDisplayMode(adapter, &mode))) {
    node.Set(u"dwWidth", ULONG{mode.Width});
    node.Set(u"dwHeight", ULONG{mode.Height});
    // Fixed at 32 and repeated in the text below, not derived from mode.Format, so the two have to
    // agree. A 640 by 480 mode at 60 reads "640 x 480 (32 bit) (60Hz)".
    node.Set(u"dwBpp", ULONG{32});
    node.Set(u"dwRefreshRate", ULONG{mode.RefreshRate});
    std::u16string text = W(std::to_string(mode.Width) + " x " + std::to_string(mode.Height) + " (32 bit) (" +
                            std::to_string(mode.RefreshRate) + "Hz)");
    for (const char16_t* key : {u"szDisplayModeEnglish", u"szDisplayModeLocalized"}) node.Set(key, text);
  }
}

void DisplayDevices(Node& node) {
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  // Without Direct3D the container is left with no children, and the rest of the tree is still
  // built.
  if (direct3d == nullptr) return;
  // Each child is named by its adapter index, "0", "1" and so on, and the same number goes into
  // iAdapter.
  for (UINT adapter = 0; adapter < direct3d->GetAdapterCount(); ++adapter)
    DisplayDevice(*node.AddChild(W(std::to_string(adapter))), *direct3d, adapter);
  // Balances Direct3DCreate9. It can go here because the nodes are given text, numbers and flags,
  // not the interface.
  direct3d->Release();
}

void SoundDevice(Node& node, const std::string& name, bool first) {
  Defaults(node,
           {u"szGuidDeviceID",
            u"szHardwareID",
            u"szRegKey",
            u"szManufacturerID",
            u"szProductID",
            u"szDescription",
            u"szDriverName",
            u"szDriverPath",
            u"szDriverVersion",
            u"szDriverLanguageEnglish",
            u"szDriverLanguageLocalized",
            u"szDriverAttributes",
            u"szDriverDateEnglish",
            u"szDriverDateLocalized",
            u"szOtherDrivers",
            u"szProvider",
            u"szType",
            u"szNotesLocalized",
            u"szNotesEnglish",
            u"szRegHelpText",
            u"szTestResultLocalized",
            u"szTestResultEnglish"},
           {u"dwDevnode",
            u"dwFlags",
            u"dwMinSecondarySampleRate",
            u"dwMaxSecondarySampleRate",
            u"dwPrimaryBuffers",
            u"dwMaxHwMixingAllBuffers",
            u"dwMaxHwMixingStaticBuffers",
            u"dwMaxHwMixingStreamingBuffers",
            u"dwFreeHwMixingAllBuffers",
            u"dwFreeHwMixingStaticBuffers",
            u"dwFreeHwMixingStreamingBuffers",
            u"dwMaxHw3DAllBuffers",
            u"dwMaxHw3DStaticBuffers",
            u"dwMaxHw3DStreamingBuffers",
            u"dwFreeHw3DAllBuffers",
            u"dwFreeHw3DStaticBuffers",
            u"dwFreeHw3DStreamingBuffers",
            u"dwTotalHwMemBytes",
            u"dwFreeHwMemBytes",
            u"dwMaxContigFreeHwMemBytes",
            u"dwUnlockTransferRateHwBuffers",
            u"dwPlayCpuOverheadSwBuffers"},
           {u"lNumBytes", u"lAccelerationLevel"},
           {u"bDriverBeta", u"bDriverDebug", u"bDriverSigned", u"bDriverSignedValid",
            u"bDefaultSoundPlayback", u"bDefaultVoicePlayback", u"bVoiceManager", u"bEAX20Listener",
            u"bEAX20Source", u"bI3DL2Listener", u"bI3DL2Source", u"bZoomFX"});
  node.Set(u"szDescription", W(name));
  // Both default flags go to the first device that the host lists and to no other, so the order of
  // that list matters.
  node.Set(u"bDefaultSoundPlayback", first);
  node.Set(u"bDefaultVoicePlayback", first);
  // The layer mixes in software at any of these rates.
  node.Set(u"dwMinSecondarySampleRate", ULONG{100});
  // Plain numbers, whereas buffers are checked against DSBFREQUENCY_MIN and DSBFREQUENCY_MAX; a
  // change to either limit has to be made in both places.
  node.Set(u"dwMaxSecondarySampleRate", ULONG{200000});
}

void Sound(Node& node) {
  std::shared_ptr<Node> devices = node.AddChild(u"DxDiag_SoundDevices");
  // Capture devices are not listed; the container is added with no children.
  node.AddChild(u"DxDiag_SoundCaptureDevices");
  // An empty list leaves DxDiag_SoundDevices without children. Otherwise a device's place in the
  // list becomes its node's name, as with the display adapters.
  std::vector<std::string> names = CurrentHost().AudioDevices();
  for (size_t i = 0; i < names.size(); ++i)
    SoundDevice(*devices->AddChild(W(std::to_string(i))), names[i], i == 0);
}

}  // namespace

// Reads everything afresh on each call, so the time, free swap and display mode are those of that
// moment and do not change in a tree already built.
std::shared_ptr<Node> BuildMachineTree() {
  auto root = std::make_shared<Node>();
  SystemInfo(*root->AddChild(u"DxDiag_SystemInfo"));
  DisplayDevices(*root->AddChild(u"DxDiag_DisplayDevices"));
  Sound(*root->AddChild(u"DxDiag_DirectSound"));
  return root;
}

}  // namespace layer::dxdiag
