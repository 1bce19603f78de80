// Device objects: counted releases, the keyed set container, palettes and
// their table.
#include "AssertRecorder.h"
#include <DX9_CNDxDeviceObjSetContainer.h>
#include <DX9_CNDxPalette.h>
#include <DX9_CNDxPaletteContainer.h>
#include <Sys_CustomAssert.h>
#include <Sys_ExNameCRC.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Log shared by the probes of a test, in the order things happened. Probes on the stack still add
// to it as they go out of scope, so SetUp clears it before the next test.
std::vector<std::string> g_events;

// Device object that records its callbacks and its destruction in g_events, so tests can check
// both the order of calls and the moment an object dies.
class Probe : public qvk::CNDxDeviceObj {
 public:
  Probe(const char* name, uint32_t kind, bool keyed = true)
      : CNDxDeviceObj(nullptr), m_Name(name), m_Kind(kind), m_bKeyed(keyed) {}
  ~Probe() override { g_events.push_back("gone " + m_Name); }
  HRESULT OnCreateDevice(qvk::CNDxGraphics*) override { return Note("create"); }
  HRESULT OnResetDevice(qvk::CNDxGraphics*) override { return Note("reset"); }
  HRESULT OnLostDevice(qvk::CNDxGraphics*) override { return Note("lost"); }
  HRESULT OnDestroyDevice(qvk::CNDxGraphics*) override { return Note("destroy"); }
  // Null means the object has no key, which differs from an empty name: "" is a key like others.
  // The pointer refers to the member and is valid only while the probe lives.
  const std::string* GetKeyName() const override { return m_bKeyed ? &m_Name : nullptr; }
  uint32_t GetKeyKind() const override { return m_Kind; }

 private:
  HRESULT Note(const char* event) {
    g_events.push_back(std::string(event) + " " + m_Name);
    return S_OK;
  }
  std::string m_Name;
  uint32_t m_Kind;
  bool m_bKeyed;
};

class DeviceObj : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    g_events.clear();
  }
};

TEST_F(DeviceObj, ReleaseDestroysAtTheLastReferenceAndLeavesTheContainer) {
  qvk::CNDxDeviceObjSetContainer container;
  // On the heap, because the last Release deletes the object; the test must not touch it
  // afterwards.
  auto* fresh = new Probe("fresh", 1);
  ASSERT_TRUE(fresh->SetContainer(&container));
  EXPECT_EQ(fresh->Release(), 0);  // never referenced: the first release destroys
  EXPECT_EQ(container.GetCount(), 0);
  auto* shared = new Probe("shared", 1);
  shared->SetContainer(&container);
  // Two references make the releases return 1 and then 0; only the second destroys the object and
  // takes it out of the container.
  shared->AddRef();
  shared->AddRef();
  EXPECT_EQ(shared->Release(), 1);
  EXPECT_EQ(container.GetCount(), 1);
  EXPECT_EQ(shared->Release(), 0);
  EXPECT_EQ(container.GetCount(), 0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"gone fresh", "gone shared"}));
}

TEST_F(DeviceObj, KeysAreUniqueAndOrderedByKindLengthAndBytes) {
  // Misuse on purpose: each refusal reports.
  testsupport::ExpectAssert("!\"すでに登録されているオブジェクト\"", 2);
  testsupport::ExpectAssert("!\"登録されていないオブジェクト\"");
  // Declared before the probes and so destroyed after them, which keeps it alive for as long as
  // they are.
  qvk::CNDxDeviceObjSetContainer container;
  Probe ab("ab", 5), b("b", 5), a("a", 7), empty("", 0), plain1("p1", 0, false), plain2("p2", 0, false);
  Probe twin("ab", 5);
  for (Probe* p : {&ab, &b, &a, &empty, &plain1, &plain2}) EXPECT_TRUE(container.Register(p));
  // Both duplicates are refused: twin is another object with the same name and kind, ab is the
  // very object already registered. The count therefore stays at 6.
  EXPECT_FALSE(container.Register(&twin));
  EXPECT_FALSE(container.Register(&ab));
  EXPECT_EQ(container.GetCount(), 6);
  container.OnCreateDevice(nullptr);
  // Unkeyed first (by address), then kind 0 "", then kind 5 "b" before "ab", then kind 7.
  ASSERT_EQ(g_events.size(), 6u);
  // The first two events are skipped because plain1 and plain2 sort by address, which the test
  // cannot predict. Within kind 5 the shorter name goes first, so "b" precedes "ab" although it is
  // later in the alphabet.
  EXPECT_EQ(std::vector<std::string>(g_events.begin() + 2, g_events.end()),
            (std::vector<std::string>{"create ", "create b", "create ab", "create a"}));
  EXPECT_EQ(container.Find("ab", 5), &ab);
  // The kind is part of the key, so the right name with kind 6 finds nothing. A null name finds
  // the empty key of kind 0, whatever kind is passed, here 1234.
  EXPECT_EQ(container.Find("ab", 6), nullptr);
  EXPECT_EQ(container.Find(nullptr, 1234), &empty);
  // The refused twin cannot take the registered object out.
  EXPECT_FALSE(container.Unregister(&twin));
  EXPECT_TRUE(container.IsRegistered(&ab));
  // The probes live on the stack, so they are taken out before their scope ends.
  for (Probe* p : {&ab, &b, &a, &empty, &plain1, &plain2}) EXPECT_TRUE(container.Unregister(p));
}

TEST_F(DeviceObj, FindWithTheCrcKindFindsAFileKey) {
  qvk::CNDxDeviceObjSetContainer container;
  Probe file("data/a.tga", CalcCRCHashVal("data/a.tga"));
  container.Register(&file);
  // 0xFFFFFFFF is not matched as a kind of its own: the lookup finds the object registered under
  // the CRC of the same name.
  EXPECT_EQ(container.Find("data/a.tga", 0xFFFFFFFF), &file);
  container.Unregister(&file);
}

TEST_F(DeviceObj, PaletteTableTakesPalettesAtTheirNumbers) {
  // Misuse on purpose: each refusal reports.
  testsupport::ExpectAssert("m_PaletteArray[pPalette->GetIndex()] == 0");
  testsupport::ExpectAssert("pPalette->GetIndex() >= 0 && pPalette->GetIndex() < (int)m_PaletteArray.size()");
  testsupport::ExpectAssert("pPalette != 0");
  qvk::CNDxPaletteContainer table;
  // With a range of 4 starting at 0, the valid palette numbers are 0 to 3.
  ASSERT_TRUE(table.Init(4, true, true, 0, 100));
  EXPECT_EQ(table.GetRangeCount(), 4);
  auto* none = new qvk::CNDxPalette(nullptr, -1);
  auto* two = new qvk::CNDxPalette(nullptr, 2);
  auto* twoAgain = new qvk::CNDxPalette(nullptr, 2);
  auto* far = new qvk::CNDxPalette(nullptr, 9);
  Probe stranger("x", 1);
  // A palette numbered -1 is accepted but takes no slot, so after two successful registrations the
  // count is only 1.
  EXPECT_TRUE(table.Register(none));
  EXPECT_TRUE(table.Register(two));
  // Three refusals, one for each expected report: slot 2 is already taken, 9 lies outside 0 to 3,
  // and the probe is not a palette.
  EXPECT_FALSE(table.Register(twoAgain));
  EXPECT_FALSE(table.Register(far));
  EXPECT_FALSE(table.Register(&stranger));
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_TRUE(table.IsRegistered(two));
  EXPECT_FALSE(table.IsRegistered(twoAgain));
  // Slots are compared by object, not by number: twoAgain also carries number 2 but cannot remove
  // the palette held there.
  EXPECT_FALSE(table.Unregister(twoAgain));
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_EQ(twoAgain->Apply(), E_FAIL);  // no graphics object
  EXPECT_TRUE(table.Unregister(two));
  // The palettes were made with new and are given up through Release, after two has left its slot.
  for (auto* p : {none, two, twoAgain, far}) p->Release();
}

}  // namespace
