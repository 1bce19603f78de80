// The Direct3D part of the checker's report: one capability block per
// adapter and device type, then the display modes the enumeration found.
#pragma once

#include <d3dapp.h>

#include <span>
#include <string>

class CProbeApp;

struct CapsFlag {
  const char* name;
  DWORD value;
};

// One line per flag of the group: "NAME: Yes" or "NAME: No", CR LF.
std::string FormatCapsFlags(std::span<const CapsFlag> group, DWORD value);
// Appends the blocks of every adapter and device type until a query fails.
int WriteAllCaps(const CProbeApp& probe);
void WriteCapsBlock(const D3DCAPS9& caps);
// Enumerates again and appends every adapter's display modes; nothing
// without settings or enumeration.
void WriteDisplayResolutions(const D3DAppSettings* settings, D3DAppEnumeration* enumeration);
// The format's name as the Direct3D headers spell it.
const char* FormatName(D3DFORMAT format);
