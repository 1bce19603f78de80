// The capability part of the report stops at the first query that fails: no
// block follows for any later device type or adapter.
#include <gtest/gtest.h>

#include "CProbeApp.h"
#include "CapsReport.h"
#include "Checker.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// A Direct3D object with two adapters whose capability query fails for one
// adapter and device type; it notes every query. Nothing else is asked of it.
class TwoAdapters : public IDirect3D9 {
 public:
  TwoAdapters(UINT failAdapter, D3DDEVTYPE failType) : m_failAdapter(failAdapter), m_failType(failType) {}
  std::vector<std::pair<UINT, int>> queries;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The object lives on the test's stack, so the counts are constants and Release frees nothing.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Two adapters with three device types each make six queries when none fails.
  UINT STDMETHODCALLTYPE GetAdapterCount() override { return 2; }
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    // Noted before the failure is decided, so the failing query is counted as well: failing at
    // adapter 0, REF gives two queries but only one block.
    queries.emplace_back(adapter, static_cast<int>(type));
    if (adapter == m_failAdapter && type == m_failType) return D3DERR_NOTAVAILABLE;
    *caps = D3DCAPS9{};
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT, DWORD, D3DADAPTER_IDENTIFIER9*) override {
    return D3DERR_INVALIDCALL;
  }
  UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT, D3DFORMAT) override { return 0; }
  HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT, D3DFORMAT, UINT, D3DDISPLAYMODE*) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE,
                                              D3DFORMAT) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE,
                                                       DWORD*) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT,
                                                   D3DFORMAT) override {
    return D3DERR_INVALIDCALL;
  }
  HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT) override { return nullptr; }
  HRESULT STDMETHODCALLTYPE CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                                         IDirect3DDevice9**) override {
    return D3DERR_INVALIDCALL;
  }

 private:
  UINT m_failAdapter;
  D3DDEVTYPE m_failType;
};

// The blocks of the report by their device type and adapter, e.g. "HAL 0".
std::vector<std::string> Blocks(const std::string& report) {
  std::vector<std::string> blocks;
  // The heading is cut just before the type's name, so that one search finds the blocks of all
  // types.
  const std::string head = "============================= D3DDEVTYPE_";
  for (size_t at = report.find(head); at != std::string::npos; at = report.find(head, at + 1)) {
    // 16 is the length of "AdapterOrdinal: ", so this is the place of the ordinal's digit. The
    // search starts at the heading and so finds the ordinal of this block, not of an earlier one.
    const size_t ordinal = report.find("AdapterOrdinal: ", at) + 16;
    // Three characters hold HAL and REF whole; SW brings the blank after it along, which is why
    // the cases below write "SW  0" with two blanks. One digit is enough for adapters 0 and 1.
    blocks.push_back(report.substr(at + head.size(), 3) + " " + report.substr(ordinal, 1));
  }
  return blocks;
}

TEST(CapsReportStop, TheFirstFailingQueryEndsTheCapabilityPart) {
  // The queries go through HAL, REF and SW of adapter 0, then of adapter 1. Failing at adapter 1,
  // SW therefore leaves five blocks after six queries, and adapter 2 is never asked for, so that
  // case runs to the end.
  const struct {
    UINT adapter;
    D3DDEVTYPE type;
    std::vector<std::string> blocks;
    size_t queries;
  } kCases[] = {
      {0, D3DDEVTYPE_REF, {"HAL 0"}, 2},
      {1, D3DDEVTYPE_HAL, {"HAL 0", "REF 0", "SW  0"}, 4},
      {1, D3DDEVTYPE_SW, {"HAL 0", "REF 0", "SW  0", "HAL 1", "REF 1"}, 6},
      {2, D3DDEVTYPE_HAL, {"HAL 0", "REF 0", "SW  0", "HAL 1", "REF 1", "SW  1"}, 6},  // none fails
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.adapter) + " " + std::to_string(c.type));
    // The report is shared by the whole program and is read from its start by Blocks, so what the
    // previous case wrote must go first.
    CheckerReport.clear();
    TwoAdapters direct3d(c.adapter, c.type);
    CProbeApp probe(CheckerDeviceTest);
    probe.m_pD3D = &direct3d;
    // The result is 0 in every case: a failing query shortens the report but does not change what
    // is returned.
    EXPECT_EQ(WriteAllCaps(probe), 0);
    // Takes the borrowed object away before the probe is destroyed, so that its destructor meets
    // no pointer to something the test owns.
    probe.m_pD3D = nullptr;
    EXPECT_EQ(Blocks(CheckerReport), c.blocks);
    EXPECT_EQ(direct3d.queries.size(), c.queries);
  }
  CheckerReport.clear();
}

}  // namespace
