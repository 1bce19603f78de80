/*
 * Loads a layout file whole, opens its picture bank and turns the records into drawable layers.
 * Read checks the head and the extent of the records before it decodes any, so the record helpers
 * index words without checks of their own. The objects are built with the raw bank pointer, while
 * the layout holds the bank reference and gives it up in Clear. Each refusal ends in Clear, so no
 * half-filled layout remains.
 */
#include "BtlBgLayout.h"

#include "CBtlBgObj_Ground.h"
#include "CBtlBgObj_NormalBG.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"

#include <Gam_CNFileSys.h>
#include <Net_LeBytes.h>
#include <Sys_CNFile.h>
#include <Sys_ExLogFile.h>

#include <bit>

namespace {

constexpr size_t kHeadSize = 16;
constexpr int kOldRecordVersion = 16;
constexpr int kAddressModeVersion = 31;
constexpr size_t kOldRecordSize = 84;
// Words 0 to 20 take 84 bytes, exactly an old record; the address modes add words 21 and 22, which
// makes 92.
constexpr size_t kWordsWithoutModes = 21;
constexpr size_t kWordsWithModes = 23;
constexpr uint32_t kGroundType = 0;
constexpr uint32_t kFrontType = 4;
constexpr int32_t kGroundKind = 3;

void Refuse(const std::string& path, const char* pszWhy) {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    pLog->Printf("Battle background layout %s refused: %s", path.c_str(), pszWhy);
}

bool ReadWhole(const std::string& path, std::string& bytes) {
  qvk::CNFile file;
  if (!file.OpenRead(path.c_str(), nullptr)) return false;
  const DWORD size = file.GetSize(nullptr);
  if (size == INVALID_FILE_SIZE) return false;
  bytes.assign(size, '\0');
  DWORD got = 0;
  // An empty file counts as read and is turned away later by the head check; a read that returns
  // fewer bytes than asked fails.
  return size == 0 || (file.Read(bytes.data(), size, &got, nullptr) && got == size);
}

// The words of one record.
class CRecord {
 public:
  explicit CRecord(const char* pBytes) : m_pBytes(pBytes) {}
  uint32_t U(int i) const { return qvk::NGetLE32(m_pBytes + 4 * i); }
  int32_t I(int i) const { return static_cast<int32_t>(U(i)); }
  float F(int i) const { return std::bit_cast<float>(U(i)); }

 private:
  const char* m_pBytes;
};

std::unique_ptr<CBtlBgObj> MakeStrip(const CRecord& r, CImageBankHandle* pBank, int nVersion) {
  auto strip = std::make_unique<CBtlBgObj_NormalBG>(pBank, r.I(1), r.I(2), r.I(3));
  strip->m_fOffsetX = static_cast<float>(r.I(4));
  strip->m_fOffsetY = static_cast<float>(r.I(5));
  strip->m_fScaleX = r.F(6);
  strip->m_fScaleY = r.F(7);
  strip->m_fParallax = r.F(8);
  strip->m_fScrollSpeed = r.F(9);
  strip->m_dwBlend = r.U(10);
  strip->m_iFrameWidth = r.I(11);
  strip->m_iFrameCount = r.I(12);
  strip->m_fFrameDuration = r.F(13);
  strip->m_fHorizonDepth = r.F(14);
  strip->m_bNoTiling = r.U(15) != 0;
  strip->m_fDepth = r.F(16);
  // This must match the test in Read that chooses the word count, or words 21 and 22 could lie
  // outside the checked range.
  if (nVersion > kAddressModeVersion) {
    strip->m_dwAddressU = r.U(21);
    strip->m_dwAddressV = r.U(22);
  }
  return strip;
}

std::unique_ptr<CBtlBgObj> MakeGround(const CRecord& r, CImageBankHandle* pBank) {
  auto ground = std::make_unique<CBtlBgObj_Ground>(pBank, r.I(1), r.I(2), r.I(3));
  ground->m_iFrameWidth = r.I(11);
  ground->m_iFrameCount = r.I(12);
  ground->m_fFrameDuration = r.F(13);
  ground->m_fStartX = r.F(17);
  ground->m_fEndX = r.F(18);
  ground->m_fNearZ = r.F(19);
  ground->m_fFarZ = r.F(20);
  ground->Release();
  return ground;
}

}  // namespace

void t_BtlBgLayout::Read(const qvk::CNFileSys* pFileSys, const char* pszFile, const char* pszBank,
                         CImageBankMap* pBankMap, bool bQueued) {
  Clear();
  const char* file = pszFile ? pszFile : "";
  const std::string path = pFileSys ? pFileSys->GetFullPathString(file) : file;
  if (!ReadWhole(path, FileBytes)) {
    FileBytes.clear();
    return;
  }
  // Reached only once the file has been read, so a file that does not open returns quietly even
  // without a map.
  if (pBankMap == nullptr) throw -1;
  pBankMap->Open(&pBank, pszBank, false, false, !bQueued, true);
  if (pBank == nullptr || FileBytes.size() < kHeadSize) {
    if (pBank != nullptr) Refuse(path, "head cut short");
    Clear();
    return;
  }
  const int version = static_cast<int16_t>(qvk::NGetLE16(FileBytes.data()));
  const int storedSize = static_cast<int16_t>(qvk::NGetLE16(FileBytes.data() + 2));
  // A negative stored size would become a huge value here; the storedSize test below rejects it,
  // even for old versions that do not use the field.
  const size_t recordSize = version <= kOldRecordVersion ? kOldRecordSize : static_cast<size_t>(storedSize);
  const size_t words = version > kAddressModeVersion ? kWordsWithModes : kWordsWithoutModes;
  // Kept in 64 bits so that the product in the check below cannot wrap. The last record needs only
  // its words, not the full record size: version 32 with three records of 100 bytes needs 16 + 2 *
  // 100 + 92 = 308 bytes.
  const uint64_t count = qvk::NGetLE32(FileBytes.data() + 8);
  // Every record read must hold its words and lie inside the file.
  if (storedSize < 0 || recordSize < 4 * words ||
      (count > 0 && kHeadSize + (count - 1) * recordSize + 4 * words > FileBytes.size())) {
    Refuse(path, "records that do not fit the file");
    Clear();
    return;
  }
  for (uint64_t i = 0; i < count; ++i) {
    const CRecord record(FileBytes.data() + kHeadSize + i * recordSize);
    const uint32_t type = record.U(0);
    // A skipped record adds no layer, so a layer's index can differ from its record's index.
    if (type > kFrontType) continue;
    t_BtlBgLayer& layer = Layers.emplace_back();
    if (type == kGroundType) {
      layer.iKind = kGroundKind;
      layer.Objects.push_back(MakeGround(record, pBank));
      // With several ground records the last one decides the plane depth.
      fPlaneDepth = record.F(20);
    } else {
      // Types 1, 2 and 3 become kinds 2, 1 and 0, and type 4 stays 4.
      layer.iKind = type == kFrontType ? 4 : 3 - static_cast<int32_t>(type);
      layer.Objects.push_back(MakeStrip(record, pBank, version));
    }
  }
}

void t_BtlBgLayout::Clear() {
  // The objects were built with the bank pointer, so they are destroyed before the bank is
  // released.
  Layers.clear();
  if (pBank != nullptr) pBank->Release();
  pBank = nullptr;
  FileBytes.clear();
  fPlaneDepth = kDefaultPlaneDepth;
}
