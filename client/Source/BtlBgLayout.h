// The layout of a battle background, read from "BBg%04d.inf" with the bank
// "BBg%04d.bnd" it takes its pictures from. File (little-endian): i16
// version, i16 record size (used above version 16; 84 bytes up to it), u32
// record count at 8, the records from 16 on as 32-bit words: w0 the type
// (0 ground, 1-3 back strips, 4 front strip, others skipped), w1 the image,
// w2 and w3 its width and height, then the object's values; w21 and w22,
// the texture address modes, only above version 31.
#pragma once

#include "CBtlBgObj.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CImageBankHandle;
class CImageBankMap;
namespace qvk {
class CNFileSys;
}

// One layer: its kind (0-3 back, 4 front) and its objects.
struct t_BtlBgLayer {
  int32_t iKind = 0;
  std::vector<std::unique_ptr<CBtlBgObj>> Objects;
};

struct t_BtlBgLayout {
  static constexpr float kDefaultPlaneDepth = 300.0f;

  t_BtlBgLayout() = default;
  ~t_BtlBgLayout() { Clear(); }
  t_BtlBgLayout(const t_BtlBgLayout&) = delete;
  t_BtlBgLayout& operator=(const t_BtlBgLayout&) = delete;

  // Reads the layout file (below the file system's root; as named without a
  // file system) and opens the bank
  // through the map, shared, queued when asked; each record of a known type
  // becomes a layer with one object. A file that does not open, or a bank
  // that does not, leaves the layout empty; so does a file whose head or
  // records do not fit it (with a log line). Throws the int -1 without a map.
  void Read(const qvk::CNFileSys* pFileSys, const char* pszFile, const char* pszBank, CImageBankMap* pBankMap,
            bool bQueued);
  // Frees the layers, the bank and the file's bytes; the plane depth
  // returns to 300.
  void Clear();

  std::vector<t_BtlBgLayer> Layers;
  float fPlaneDepth = kDefaultPlaneDepth;
  CImageBankHandle* pBank = nullptr;
  std::string FileBytes;
};
