/*
 * Turns Direct3D 9 capability structures and display modes into text and adds it to the shared
 * report through AppendReport. WriteAllCaps queries each adapter and device type and hands every
 * result to WriteCapsBlock, which pairs each bit field with its flag table and prints limits as
 * numbers. WriteDisplayResolutions works from the enumeration's adapter list instead of the caps.
 * Nothing is returned to the caller as text, so the order of calls is the order of the report.
 */
#include "CapsReport.h"

#include "CProbeApp.h"
#include "CapsFlags.h"
#include "Report.h"

#include <cstdio>

namespace {

void Append(const std::string& text) {
  AppendReport(text.c_str());
}

// Each flag line already ends in CR LF, so the one after %s leaves a blank line between sections.
// The string from FormatCapsFlags is a temporary that lives until the whole statement ends, long
// enough for its c_str() to be read.
void Section(const char* heading, std::span<const CapsFlag> group, DWORD value) {
  Append(FormatToString("----------------------- %s:\r\n%s\r\n", heading,
                        FormatCapsFlags(group, value).c_str()));
}

const char* DeviceTypeName(D3DDEVTYPE type) {
  switch (type) {
    case D3DDEVTYPE_HAL:
      return "D3DDEVTYPE_HAL";
    case D3DDEVTYPE_REF:
      return "D3DDEVTYPE_REF";
    case D3DDEVTYPE_SW:
      return "D3DDEVTYPE_SW";
    default:
      return "Unknown devType";
  }
}

}  // namespace

std::string FormatCapsFlags(std::span<const CapsFlag> group, DWORD value) {
  std::string text;
  // Any shared bit counts as Yes, so a flag of several bits does not need all of them set. An
  // empty group gives an empty string.
  for (const CapsFlag& flag : group)
    text += FormatToString("%s: %s\r\n", flag.name, (value & flag.value) ? "Yes" : "No");
  return text;
}

int WriteAllCaps(const CProbeApp& probe) {
  // Borrowed from the probe: no reference is added, so none is released here. It may be null when
  // the probe failed early, and then nothing is written.
  IDirect3D9* direct3d = probe.m_pD3D;
  if (direct3d == nullptr) return 0;
  for (UINT adapter = 0; adapter < direct3d->GetAdapterCount(); ++adapter) {
    for (D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF, D3DDEVTYPE_SW}) {
      D3DCAPS9 caps{};
      // Ends both loops, not just this type: if REF fails on adapter 0, its SW block and all later
      // adapters are left out. Blocks already appended stay, and the result is 0 either way.
      if (FAILED(direct3d->GetDeviceCaps(adapter, type, &caps))) return 0;
      WriteCapsBlock(caps);
    }
  }
  return 0;
}

void WriteCapsBlock(const D3DCAPS9& caps) {
  using namespace caps_flags;
  Append(FormatToString("============================= %s ============================\r\n",
                        DeviceTypeName(caps.DeviceType)));
  // The casts match each DWORD or UINT to the %d of a printf-style format, which does not convert
  // its arguments.
  Append(FormatToString("AdapterOrdinal: %d\r\n", static_cast<int>(caps.AdapterOrdinal)));
  Section("Caps1", kCaps, caps.Caps);
  Section("Caps2", kCaps2, caps.Caps2);
  Section("Caps3", kCaps3, caps.Caps3);
  Section("PresentInterval", kPresentIntervals, caps.PresentationIntervals);
  Append(FormatToString("CursorCaps: 0x%08X\r\n", static_cast<unsigned>(caps.CursorCaps)));
  Section("DevCaps", kDevCaps, caps.DevCaps);
  Section("PrimitiveMiscCaps", kPrimitiveMisc, caps.PrimitiveMiscCaps);
  Section("RasterCaps", kRaster, caps.RasterCaps);
  Section("ZCmpCaps", kCompare, caps.ZCmpCaps);
  Section("SrcBlendCaps", kBlend, caps.SrcBlendCaps);
  Section("DestBlendCaps", kBlend, caps.DestBlendCaps);
  Append(FormatToString("AlphaCmpCaps: 0x%08X\r\n", static_cast<unsigned>(caps.AlphaCmpCaps)));
  Section("TextureCaps", kTexture, caps.TextureCaps);
  Section("TextureFilterCaps", kFilter, caps.TextureFilterCaps);
  Section("CubeTextureFilterCaps", kFilter, caps.CubeTextureFilterCaps);
  Section("VolumeTextureFilterCaps", kFilter, caps.VolumeTextureFilterCaps);
  Section("TextureAddressCaps", kAddress, caps.TextureAddressCaps);
  Section("VolumeTextureAddressCaps", kAddress, caps.VolumeTextureAddressCaps);
  Append(FormatToString("MaxTextureWidth: %d\r\n", static_cast<int>(caps.MaxTextureWidth)));
  Append(FormatToString("MaxTextureHeight: %d\r\n", static_cast<int>(caps.MaxTextureHeight)));
  Append(FormatToString("MaxVolumeExtent: %d\r\n", static_cast<int>(caps.MaxVolumeExtent)));
  Append(FormatToString("MaxTextureRepeat: %d\r\n", static_cast<int>(caps.MaxTextureRepeat)));
  Append(FormatToString("MaxTextureAspectRatio: %d\r\n", static_cast<int>(caps.MaxTextureAspectRatio)));
  Append(FormatToString("MaxTextureAnisotropy: %d\r\n", static_cast<int>(caps.MaxAnisotropy)));
  Append(FormatToString("ExtentsAdjust: %d\r\n", static_cast<int>(caps.ExtentsAdjust)));
  Section("FVFCaps", kVertexFormat, caps.FVFCaps);
  Section("TextureOpCaps", kTextureOps, caps.TextureOpCaps);
  Append(FormatToString("MaxTextureBlendStages: %d\r\n", static_cast<int>(caps.MaxTextureBlendStages)));
  Append(FormatToString("MaxSimultaneousTextures: %d\r\n", static_cast<int>(caps.MaxSimultaneousTextures)));
  Section("DevCaps2", kDevCaps2, caps.DevCaps2);
  // Built by hand because Section would add a colon after the heading.
  Append(FormatToString("----------------------- StreatchRectFilterCaps\r\n%s\r\n",
                        FormatCapsFlags(kFilter, caps.StretchRectFilterCaps).c_str()));
}

const char* FormatName(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_X8R8G8B8:
      return "D3DFMT_X8R8G8B8";
    case D3DFMT_A8R8G8B8:
      return "D3DFMT_A8R8G8B8";
    case D3DFMT_R5G6B5:
      return "D3DFMT_R5G6B5";
    case D3DFMT_X1R5G5B5:
      return "D3DFMT_X1R5G5B5";
    case D3DFMT_A1R5G5B5:
      return "D3DFMT_A1R5G5B5";
    case D3DFMT_A2R10G10B10:
      return "D3DFMT_A2R10G10B10";
    default:
      // Also the result for real formats outside the list, such as D3DFMT_R8G8B8. The strings are
      // literals, so callers must not free them.
      return "D3DFMT_UNKNOWN";
  }
}

void WriteDisplayResolutions(const D3DAppSettings* settings, D3DAppEnumeration* enumeration) {
  if (settings == nullptr || enumeration == nullptr) return;
  // Has to come before the loop, which reads the adapter list that this call fills.
  enumeration->Enumerate();
  Append(FormatToString("-------------------\r\nDisplayResolutions\r\n-------------------\r\n"));
  for (const D3DAppAdapterInfo& adapter : enumeration->AdapterInfoList) {
    char description[512];
    // Cuts a longer description to 511 characters and always ends it with a zero.
    std::snprintf(description, sizeof description, "%s", adapter.AdapterIdentifier.Description);
    for (const D3DDISPLAYMODE& mode : adapter.DisplayModes) {
      if (mode.Width == 0 || mode.Height == 0) continue;
      // A typical line ends in (1024:768(60), D3DFMT_X8R8G8B8): width, height, refresh rate and
      // format.
      Append(FormatToString("Adapter%02d(%s):\t(%d:%d(%d), %s)\r\n", static_cast<int>(adapter.AdapterOrdinal),
                            description, static_cast<int>(mode.Width), static_cast<int>(mode.Height),
                            static_cast<int>(mode.RefreshRate), FormatName(mode.Format)));
    }
  }
}
