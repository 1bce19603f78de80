// The system-information collector over the layer's provider and over a
// container made by hand: report sections, property types and conversions.
#include <layer/headless.h>

#include <gtest/gtest.h>

#include "CSysInfoCollector.h"
#include "PropertyReader.h"

#include <algorithm>
#include <map>
#include <string>
#include <variant>
#include <vector>

// The report this test program's collector appends to.
namespace {
std::string g_report;
}

// Stands outside the unnamed namespace so that the collector's code can link to it. It returns the
// length of the whole report so far, not of the piece added.
size_t AppendReport(const char* text) {
  g_report += text;
  return g_report.size();
}

namespace {

// A container with the properties and child containers a test gives it
// (owned by the test; counting is left out).
class FakeContainer : public IDxDiagContainer {
 public:
  using Value = std::variant<std::u16string, ULONG, LONG, bool>;
  // The alternative held decides the VARIANT type that GetProp reports, so the tests name it
  // outright: ULONG{7} becomes VT_UI4 but LONG{-5} becomes VT_I4, and a reader can be given the
  // wrong one on purpose.
  std::map<std::u16string, Value> props;
  // Kept in order, as they are asked for by index; the pointers are borrowed, so the children must
  // live as long as this container is used.
  std::vector<std::pair<std::u16string, FakeContainer*>> children;

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetNumberOfChildContainers(DWORD* count) override {
    *count = static_cast<DWORD>(children.size());
    return S_OK;
  }
  HRESULT EnumChildContainerNames(DWORD index, LPWSTR name, DWORD size) override {
    // The size counts the terminating null too, so a name as long as the buffer is refused: "0"
    // needs a size of at least 2.
    if (index >= children.size() || children[index].first.size() >= size) return E_INVALIDARG;
    std::copy(children[index].first.begin(), children[index].first.end(), name);
    name[children[index].first.size()] = 0;
    return S_OK;
  }
  // A dotted path names a child's child.
  HRESULT GetChildContainer(LPCWSTR path, IDxDiagContainer** out) override {
    const std::u16string whole(path);
    const size_t dot = whole.find(u'.');
    for (const auto& [name, child] : children) {
      // Without a dot, substr(0, npos) is the whole path, so the same comparison serves plain and
      // dotted names.
      if (name != whole.substr(0, dot)) continue;
      if (dot == std::u16string::npos) {
        *out = child;
        return S_OK;
      }
      // The child resolves what follows the dot. For "DxDiag_DirectSound.DxDiag_SoundDevices" the
      // root finds the first name and asks that child for the second, to any depth.
      return child->GetChildContainer(whole.substr(dot + 1).c_str(), out);
    }
    return E_INVALIDARG;
  }
  HRESULT GetNumberOfProps(DWORD* count) override {
    *count = static_cast<DWORD>(props.size());
    return S_OK;
  }
  // Listing is refused: properties can be had from this container only by name.
  HRESULT EnumPropNames(DWORD, LPWSTR, DWORD) override { return E_INVALIDARG; }
  HRESULT GetProp(LPCWSTR name, VARIANT* out) override {
    auto it = props.find(name);
    // A missing property fails with E_INVALIDARG, the same code the readers give for a wrong type,
    // so the tests below see one code for both.
    if (it == props.end()) return E_INVALIDARG;
    // The caller's VARIANT may hold anything, so it is made empty before its type and value are
    // set.
    VariantInit(out);
    if (auto* text = std::get_if<std::u16string>(&it->second)) {
      out->vt = VT_BSTR;
      // A new string for each call; by the rules of COM it belongs to the receiver, who frees it
      // with VariantClear.
      out->bstrVal = SysAllocString(text->c_str());
    } else if (auto* number = std::get_if<ULONG>(&it->second)) {
      out->vt = VT_UI4;
      out->ulVal = *number;
    } else if (auto* signedNumber = std::get_if<LONG>(&it->second)) {
      out->vt = VT_I4;
      out->lVal = *signedNumber;
    } else {
      out->vt = VT_BOOL;
      // VARIANT_TRUE is -1, not 1, so the test that expects a flag of exactly 1 also covers the
      // reader's conversion.
      out->boolVal = std::get<bool>(it->second) ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
  }
};

class SysInfoCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    // The report only ever grows through AppendReport, so each test has to begin with an empty
    // one.
    g_report.clear();
  }
  void TearDown() override { layer::headless::Reset(); }
};

// Counts places, stepping one character at a time, so overlapping matches would count too.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(SysInfoCollectorTest, TheReportHasTheSystemThenEveryDisplayThenEverySoundDevice) {
  // The first name is expected as the default playback device and the second is not, so their
  // order matters to the texts below.
  layer::headless::SetAudioDevices({"Speakers", "Headphones"});
  CSysInfoCollector collector;
  ASSERT_EQ(collector.Init(true), S_OK);
  ASSERT_EQ(collector.WriteReport(), S_OK);
  const std::string& r = g_report;
  size_t system =
      r.find("------------------\r\nSystem Information\r\n------------------\r\nTime of this report: ");
  size_t display = r.find("---------------\r\nDisplay Devices 0\r\n---------------\r\n        Card name: ");
  size_t sound0 = r.find(
      "-------------\r\nSound Devices 0\r\n-------------\r\n            Description: Speakers\r\n"
      " Default Sound Playback: Yes\r\n Default Voice Playback: Yes\r\n");
  size_t sound1 = r.find(
      "Sound Devices 1\r\n-------------\r\n            Description: Headphones\r\n"
      " Default Sound Playback: No\r\n");
  // At 0 and not merely found: nothing may be written before the system section.
  EXPECT_EQ(system, 0u);
  ASSERT_NE(display, std::string::npos);
  ASSERT_NE(sound0, std::string::npos);
  ASSERT_NE(sound1, std::string::npos);
  EXPECT_LT(display, sound0);
  EXPECT_LT(sound0, sound1);
  EXPECT_NE(r.find("    DirectX Version: DirectX9.0c\r\n"), std::string::npos);
  // The last display block runs straight into the first sound block with no blank line between,
  // although the sound blocks do end with one.
  EXPECT_NE(r.find("       AGP Status: \r\n-------------\r\nSound Devices 0"), std::string::npos);
  // The memory line carries the whole byte count.
  size_t memory = r.find("             Memory: ");
  ASSERT_NE(memory, std::string::npos);
  EXPECT_NE(r.find("MB RAM(", memory), std::string::npos);
  // Every sound block ends with a blank line; lines end with CR LF only.
  EXPECT_EQ(r.substr(r.size() - 4), "\r\n\r\n");
  // Every CR LF contains one LF, so equal counts mean that no LF stands alone.
  EXPECT_EQ(Count(r, "\n"), Count(r, "\r\n"));
  EXPECT_EQ(Count(r, "Display Devices "), 1u);
}

TEST_F(SysInfoCollectorTest, WithoutSoundDevicesTheReportEndsWithTheLastDisplayBlock) {
  layer::headless::SetAudioDevices({});
  CSysInfoCollector collector;
  ASSERT_EQ(collector.Init(true), S_OK);
  ASSERT_EQ(collector.WriteReport(), S_OK);
  // With no sound section the report ends in the display block's last lines, whose values are
  // empty here, and no blank line is added.
  const std::string tail =
      "         Registry: \r\n     DDraw Status: \r\n       D3D Status: \r\n       AGP Status: \r\n";
  ASSERT_GE(g_report.size(), tail.size());
  EXPECT_EQ(g_report.substr(g_report.size() - tail.size()), tail);
}

TEST_F(SysInfoCollectorTest, WithoutAProviderNothingIsWritten) {
  CSysInfoCollector collector;
  // Init is left out on purpose: each call must then fail and leave both the report and the output
  // pointer empty.
  EXPECT_EQ(collector.WriteReport(), E_INVALIDARG);
  std::unique_ptr<t_SysInfo> info;
  EXPECT_EQ(collector.GetSystemInfo(&info), E_INVALIDARG);
  EXPECT_EQ(info, nullptr);
  EXPECT_TRUE(g_report.empty());
}

TEST_F(SysInfoCollectorTest, ReadersTakeOnlyTheirTypeAndConvertAsTheToolsExpect) {
  FakeContainer container;
  container.props = {{u"text", std::u16string(u"ab\u00E9cd")},
                     {u"japanese", std::u16string(u"OS \u65E5\u672C")},
                     {u"long", std::u16string(u"abcdefghij")},
                     {u"number", ULONG{4000000000u}},
                     {u"signed", LONG{-5}},
                     {u"flag", true},
                     {u"big", std::u16string(u"  -5000000000xyz")},
                     {u"word", std::u16string(u"memory")}};
  // Large enough for the five characters and the null. The character U+00E9 becomes the single
  // byte E9; the expected text is split after it because c is a hex digit as well.
  char text[8] = {};
  EXPECT_EQ(CSysInfoCollector::ReadStringProp(&container, u"text", text, sizeof text), S_OK);
  EXPECT_STREQ(text,
               "ab\xE9"
               "cd");
  char japanese[16] = {};
  EXPECT_EQ(CSysInfoCollector::ReadStringProp(&container, u"japanese", japanese, sizeof japanese), S_OK);
  EXPECT_STREQ(japanese, "OS ");  // cut at the first character above 255
  // Room for four characters and the null: "abcdefghij" is cut to "abcd", and the reader still
  // reports success.
  char cut[5] = {};
  EXPECT_EQ(CSysInfoCollector::ReadStringProp(&container, u"long", cut, sizeof cut), S_OK);
  EXPECT_STREQ(cut, "abcd");
  DWORD number = 0;
  EXPECT_EQ(CSysInfoCollector::ReadUIntProp(&container, u"number", &number), S_OK);
  // Above 2147483647, the largest signed 32-bit value, so a reader that went through a signed
  // number and changed it would show.
  EXPECT_EQ(number, 4000000000u);
  int32_t signedNumber = 0;
  EXPECT_EQ(CSysInfoCollector::ReadIntProp(&container, u"signed", &signedNumber), S_OK);
  EXPECT_EQ(signedNumber, -5);
  BOOL flag = 0;
  EXPECT_EQ(CSysInfoCollector::ReadBoolProp(&container, u"flag", &flag), S_OK);
  EXPECT_EQ(flag, 1);
  // The 64-bit numbers are held as text. Leading blanks and trailing letters are passed over, and
  // the value lies beyond 32 bits; word begins at 7 so that the 0 for a text without digits is
  // seen to be stored.
  int64_t big = 0, word = 7;
  EXPECT_EQ(CSysInfoCollector::ReadInt64Prop(&container, u"big", &big), S_OK);
  EXPECT_EQ(big, -5000000000LL);
  EXPECT_EQ(CSysInfoCollector::ReadInt64Prop(&container, u"word", &word), S_OK);
  EXPECT_EQ(word, 0);
  // The wrong type stores nothing; a missing property passes the provider's failure on.
  number = 9;
  EXPECT_EQ(CSysInfoCollector::ReadUIntProp(&container, u"signed", &number), E_INVALIDARG);
  EXPECT_EQ(number, 9u);
  EXPECT_EQ(CSysInfoCollector::ReadBoolProp(&container, u"number", &flag), E_INVALIDARG);
  EXPECT_EQ(CSysInfoCollector::ReadStringProp(&container, u"missing", text, sizeof text), E_INVALIDARG);
}

// A device whose reading fails ends the walk: the later devices are not
// read, and a failing sound device keeps the capture devices from being read.
TEST_F(SysInfoCollectorTest, TheFirstFailingDeviceEndsTheWalk) {
  FakeContainer first, second, sound, capture;
  // Only the first fields are there, so reading succeeds for the name and the description and
  // fails at a later one.
  first.props = {{u"szDeviceName", std::u16string(u"first")}, {u"szDescription", std::u16string(u"card")}};
  second.props = first.props;
  // One field that can be read and nothing after it, so the sound device fails part of the way
  // through.
  sound.props = {{u"dwDevnode", ULONG{7}}};
  // A capture device does exist, so an empty list later means that it was not reached, not that
  // there was none.
  capture.props = {{u"szDescription", std::u16string(u"microphone")}};
  FakeContainer displays, sounds, captures, directSound, root;
  displays.children = {{u"0", &first}, {u"1", &second}};
  sounds.children = {{u"0", &sound}};
  captures.children = {{u"0", &capture}};
  // Both lists hang below DxDiag_DirectSound, two levels under the root, while the display devices
  // are directly below it.
  directSound.children = {{u"DxDiag_SoundDevices", &sounds}, {u"DxDiag_SoundCaptureDevices", &captures}};
  root.children = {{u"DxDiag_DisplayDevices", &displays}, {u"DxDiag_DirectSound", &directSound}};

  // Given a root container, the collector needs no Init. The containers are declared before it and
  // therefore outlive it.
  CSysInfoCollector collector(&root);
  std::vector<std::unique_ptr<t_DisplayInfo>> list;
  EXPECT_EQ(collector.GetDisplayInfo(list), E_INVALIDARG);
  ASSERT_EQ(list.size(), 1u);  // the partly read device stays; the second is never read
  EXPECT_STREQ(list[0]->szDeviceName, "first");
  EXPECT_STREQ(list[0]->szDescription, "card");
  // The first field missing from the container stays empty, while those read before it keep their
  // values.
  EXPECT_STREQ(list[0]->szKeyDeviceID, "");

  std::vector<std::unique_ptr<t_SoundInfo>> soundList;
  std::vector<std::unique_ptr<t_SoundCaptureInfo>> captureList;
  EXPECT_EQ(collector.GetSoundInfo(soundList, captureList), E_INVALIDARG);
  // As with the displays, the device that failed stays in the list with what was read of it.
  ASSERT_EQ(soundList.size(), 1u);
  EXPECT_EQ(soundList[0]->dwDevnode, 7u);
  EXPECT_TRUE(captureList.empty());
}

TEST_F(SysInfoCollectorTest, TheFirstFailingReadLeavesTheLaterFieldsAlone) {
  FakeContainer container;
  // Each property but b is asked for once with its right type; b is asked for twice, first with
  // the wrong one.
  container.props = {{u"a", ULONG{1}}, {u"b", LONG{2}}, {u"d", ULONG{4}}};
  PropertyReader reader(&container);
  DWORD a = 0, c = 0, d = 0;
  int32_t b = 0;
  reader.UInt(u"a", a);
  reader.UInt(u"b", c);  // a signed value where an unsigned one is read
  // This read would succeed by itself, the property being signed. It leaves b at 0 only because
  // the reader remembers the failure before it.
  reader.Int(u"b", b);
  reader.UInt(u"d", d);
  EXPECT_EQ(reader.Result(), E_INVALIDARG);
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 0);
  // The property exists with the right type and the value 4, so 0 shows that the failure also
  // covers reads further on.
  EXPECT_EQ(d, 0u);
}

}  // namespace
