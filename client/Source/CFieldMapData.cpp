/*
 * Reads a map file in place and owns what is built from it. PollMapd checks the image before it is
 * exposed through m_pImage; the header getters and block readers then fetch values by offset,
 * refusing blocks that do not fit. Init and SetGridCount allocate the cells, nodes, layers and
 * grids that the field map fills from those readers. Chunk lookups still read the image after the
 * build, so the file has to stay held as long as they are used.
 */
#include "CFieldMapData.h"

#include "CDataImage.h"
#include "DataImage.h"

#include <Sys_ExLogFile.h>
#include <win32.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Header fields.
constexpr uint32_t kCellWidthAt = 12;
constexpr uint32_t kCellHeightAt = 14;
constexpr uint32_t kGridWidthAt = 16;
constexpr uint32_t kGridHeightAt = 20;
constexpr uint32_t kLayerCountAt = 24;
constexpr uint32_t kChunkCountAt = 28;
constexpr uint32_t kEntryTableAt = 32;
// A grid block: id, flags, 4 bytes, width, height, two speeds, then the values.
constexpr uint32_t kBlockHead = 28;

// Copies the bit pattern; a cast would convert the integer's value instead.
float FloatAt(const CDataImage& image, uint32_t at) {
  const uint32_t bits = image.Read32(at);
  float f;
  std::memcpy(&f, &bits, sizeof(f));
  return f;
}

}  // namespace

CFieldMapData::~CFieldMapData() {
  Clear();
}

bool CFieldMapData::Load(const char* pszFileName, qvk::CNSharedFileMap* pMap, bool bWait) {
  Clear();
  if (!m_File.Open(pszFileName, pMap, bWait)) return false;
  m_bFirstScroll = true;
  m_dwLastScrollTime = 0;
  // The poll's result is not returned: Load gives true even if the check fails, and the caller
  // learns of it through IsError.
  if (bWait) PollMapd();
  return true;
}

int32_t CFieldMapData::PollMapd() {
  const int32_t state = m_File.PollData();
  // State 1 without a handle means nothing was requested, so there is no image to check.
  if (state != 1 || !m_File.HasHandle()) return state;
  // Set before the checks because the getters used by GeometryProblem read through m_pImage. A
  // refusal sets it back to null, which keeps IsLoaded false.
  m_pImageBase = m_pImage = m_File.GetData();
  m_nSize = m_File.GetSize();
  // Taken before the head check, so that geometry and block damage is logged only for an image not
  // yet relocated on entry, and not again on later polls.
  const bool first = !CDataImage(m_pImageBase, m_nSize).IsRelocated();
  // The head check logs its own refusals.
  const bool headPassed = CheckMapdHead(m_pImageBase, m_nSize) != 0;
  const char* problem = headPassed ? GeometryProblem() : nullptr;
  if (!headPassed || problem) {
    qvk::CNLogFile* log = qvk::NGetGlobalLog();
    if (problem && first && log) log->Printf("Field map %s refused: %s", GetFileName().c_str(), problem);
    m_pImage = nullptr;
    m_File.SetError();
    return -1;
  }
  m_pChunk2 = FindChunk(CHUNK_BLOCKS, &m_Chunk2) ? &m_Chunk2 : nullptr;
  m_nChunk2Cells = m_pChunk2 ? m_Chunk2.nWidth * m_Chunk2.nHeight : 0;
  m_pChunk4 = FindChunk(CHUNK_AREAS, &m_Chunk4) ? &m_Chunk4 : nullptr;
  if (first) LogDamage();
  return 1;
}

// The order of the tests keeps the arithmetic in range: signs are checked before multiplying, and
// the block count is multiplied in only after the cell count has passed. A grid of 1024 x 1024 is
// exactly kMaxCells; with 16 blocks it just reaches kMaxValues, with 17 it is refused. The pixel
// limit also keeps the 32-bit products in Init from overflowing.
const char* CFieldMapData::GeometryProblem() const {
  if (GetImageCellWidth() == 0 || GetImageCellHeight() == 0) return "a cell size of 0";
  const int64_t width = GetImageGridWidth(), height = GetImageGridHeight();
  if (width < 0 || height < 0) return "a negative grid size";
  const int64_t blocks = int64_t{GetImageLayerCount()} + GetImageChunkCount();
  if (width * height > kMaxCells || width * height * blocks > kMaxValues) return "a grid too large";
  if (width * GetImageCellWidth() > kMaxPixels || height * GetImageCellHeight() > kMaxPixels)
    return "a map too large in pixels";
  return nullptr;
}

void CFieldMapData::LogDamage() const {
  qvk::CNLogFile* log = qvk::NGetGlobalLog();
  if (!log) return;
  t_GridBlock block;
  for (int32_t i = 0; i < GetImageLayerCount(); ++i)
    if (!GetLayerBlock(i, &block))
      log->Printf("Field map %s: layer %d refused, its block does not fit the file", GetFileName().c_str(),
                  i);
  for (int32_t i = 0; i < GetImageChunkCount(); ++i)
    if (!GetChunkBlock(i, &block))
      log->Printf("Field map %s: chunk %d refused, its block does not fit the file", GetFileName().c_str(),
                  i);
}

void CFieldMapData::Clear() {
  m_File.Release();
  m_pImageBase = m_pImage = nullptr;
  m_nSize = 0;
  // The chunk records hold offsets into the released image, so they are dropped with it; ChunkCell
  // then gives no value.
  m_pChunk2 = m_pChunk4 = nullptr;
  m_nGridWidth = m_nGridHeight = 0;
  m_Shape = {};
  m_nObjectLayerPos = m_nPixelWidth = m_nPixelHeight = m_nChunk2Cells = 0;
  m_bFirstScroll = true;
  m_dwLastScrollTime = 0;
  m_Nodes.clear();
  m_Cells.clear();
  m_DynamicBlocks.clear();
  m_DynamicBlocks2.clear();
}

int32_t CFieldMapData::GetImageCellWidth() const {
  return CDataImage(m_pImage, m_nSize).Read16(kCellWidthAt);
}

int32_t CFieldMapData::GetImageCellHeight() const {
  return CDataImage(m_pImage, m_nSize).Read16(kCellHeightAt);
}

int32_t CFieldMapData::GetImageGridWidth() const {
  return static_cast<int32_t>(CDataImage(m_pImage, m_nSize).Read32(kGridWidthAt));
}

int32_t CFieldMapData::GetImageGridHeight() const {
  return static_cast<int32_t>(CDataImage(m_pImage, m_nSize).Read32(kGridHeightAt));
}

int32_t CFieldMapData::GetImageLayerCount() const {
  return static_cast<int32_t>(CDataImage(m_pImage, m_nSize).CountAt(kLayerCountAt));
}

int32_t CFieldMapData::GetImageChunkCount() const {
  return static_cast<int32_t>(CDataImage(m_pImage, m_nSize).CountAt(kChunkCountAt));
}

bool CFieldMapData::ReadBlock(uint32_t dwAt, t_GridBlock* pOut) const {
  const CDataImage image(m_pImage, m_nSize);
  // An offset of 0 stands for no block.
  if (dwAt == 0 || !image.Holds(dwAt, kBlockHead)) return false;
  const auto width = static_cast<int32_t>(image.Read32(dwAt + 12));
  const auto height = static_cast<int32_t>(image.Read32(dwAt + 16));
  if (width < 0 || height < 0) return false;
  // The product is 64-bit, and even two sides of 2^31 - 1 times 4 bytes still fit. A 3 x 2 block
  // at offset 100 has its values at 128 and needs 24 bytes, up to 152.
  const uint64_t values = uint64_t(static_cast<uint32_t>(width)) * static_cast<uint32_t>(height);
  if (!image.Holds(uint64_t{dwAt} + kBlockHead, values * 4)) return false;
  // A block without values has no size either, whatever its other side says.
  *pOut = {image.Read32(dwAt),       image.Read32(dwAt + 4),    values == 0 ? 0 : width,
           values == 0 ? 0 : height, FloatAt(image, dwAt + 20), FloatAt(image, dwAt + 24),
           dwAt + kBlockHead};
  return true;
}

bool CFieldMapData::GetLayerBlock(int32_t nIndex, t_GridBlock* pOut) const {
  if (nIndex < 0 || nIndex >= GetImageLayerCount()) return false;
  const CDataImage image(m_pImage, m_nSize);
  // Layer offsets are 4 bytes each from the start of the table, so layer 3 is read at 32 + 12 =
  // 44.
  return ReadBlock(image.Read32(kEntryTableAt + 4 * uint64_t(static_cast<uint32_t>(nIndex))), pOut);
}

bool CFieldMapData::GetChunkBlock(int32_t nIndex, t_GridBlock* pOut) const {
  return ReadBlock(GetMapImageEntry(CDataImage(m_pImage, m_nSize), nIndex), pOut);
}

int32_t CFieldMapData::GetBlockCell(const t_GridBlock& block, int32_t x, int32_t y) const {
  // Outside the block gives the same -1 that BuildLayer treats as an empty cell.
  if (x < 0 || y < 0 || x >= block.nWidth || y >= block.nHeight) return -1;
  const uint64_t index =
      uint64_t(static_cast<uint32_t>(y)) * static_cast<uint32_t>(block.nWidth) + static_cast<uint32_t>(x);
  return static_cast<int32_t>(CDataImage(m_pImage, m_nSize).Read32(block.dwCells + 4 * index));
}

bool CFieldMapData::FindChunk(uint32_t dwId, t_GridBlock* pOut) const {
  return ReadBlock(FindMapImageEntry(CDataImage(m_pImage, m_nSize), dwId), pOut);
}

bool CFieldMapData::Init(int32_t nGridWidth, int32_t nGridHeight, int32_t nCellWidth, int32_t nCellHeight,
                         int32_t nLayerCount, int32_t nBandWidth, int32_t nObjectLayerPos, int32_t nLastMark2,
                         int32_t nLastMark4) {
  m_nGridWidth = std::max(nGridWidth, 0);
  m_nGridHeight = std::max(nGridHeight, 0);
  m_Shape.Set(nCellWidth, nCellHeight);
  m_nBandWidth = nBandWidth;
  m_nObjectLayerPos = nObjectLayerPos;
  m_nLastMark2 = nLastMark2;
  m_nLastMark4 = nLastMark4;
  m_nPixelWidth = m_nGridWidth * nCellWidth;
  m_nPixelHeight = m_nGridHeight * nCellHeight;
  // Centres and inner corners alternate: 4 cells across give 4 + 3 = 7 lattice columns.
  m_nLatticeWidth = 2 * m_nGridWidth - 1;
  m_nLatticeHeight = 2 * m_nGridHeight - 1;
  const size_t cells = static_cast<size_t>(m_nGridWidth) * static_cast<size_t>(m_nGridHeight);
  m_Cells.assign(cells, t_FieldCell{});
  // Points have equal parity, so a lattice row holds at most one point per grid column. Twice the
  // cell count therefore covers all 2H - 1 rows.
  m_Nodes.assign(2 * cells, t_RouteNode{});
  // Clearing first matters, since resize alone would keep the layers of an earlier build.
  m_Layers.clear();
  m_Layers.resize(static_cast<size_t>(std::max(nLayerCount, 0)));
  return true;
}

bool CFieldMapData::SetGridCount(int32_t n) {
  m_Grids.clear();
  m_Grids.resize(static_cast<size_t>(std::max(n, 0)));
  return true;
}

CFieldLayer* CFieldMapData::GetLayer(int32_t nIndex) {
  // as_const selects the const overload; without it this method would call itself endlessly.
  // Casting the const away is valid because the object here is not const.
  return const_cast<CFieldLayer*>(std::as_const(*this).GetLayer(nIndex));
}

const CFieldLayer* CFieldMapData::GetLayer(int32_t nIndex) const {
  return nIndex >= 0 && nIndex < GetLayerCount() ? &m_Layers[static_cast<size_t>(nIndex)] : nullptr;
}

CFieldLayer* CFieldMapData::GetGrid(int32_t nIndex) {
  return const_cast<CFieldLayer*>(std::as_const(*this).GetGrid(nIndex));
}

const CFieldLayer* CFieldMapData::GetGrid(int32_t nIndex) const {
  return nIndex >= 0 && nIndex < GetGridCount() ? &m_Grids[static_cast<size_t>(nIndex)] : nullptr;
}

CFieldLayer* CFieldMapData::FindGrid(int32_t nId) {
  return const_cast<CFieldLayer*>(std::as_const(*this).FindGrid(nId));
}

const CFieldLayer* CFieldMapData::FindGrid(int32_t nId) const {
  for (const CFieldLayer& grid : m_Grids)
    if (grid.GetId() == nId) return &grid;
  return nullptr;
}

std::optional<int32_t> CFieldMapData::ChunkCell(const t_GridBlock* pChunk, int32_t x, int32_t y) const {
  if (!pChunk || x < 0 || y < 0 || x >= m_nGridWidth || y >= m_nGridHeight) return std::nullopt;
  // The index uses the grid's width, not the chunk's: on a grid 10 cells wide, cell (3, 2) reads
  // value 23 even if the chunk declares another width.
  const int64_t index = int64_t{y} * m_nGridWidth + x;
  // This limit applies to chunk 4 too, so a map without chunk 2 has a count of 0 and yields no
  // area values either.
  if (index >= m_nChunk2Cells) return std::nullopt;
  // Chunk 4 is indexed like chunk 2; a smaller chunk 4 has no value there.
  if (index >= int64_t{pChunk->nWidth} * pChunk->nHeight) return std::nullopt;
  return static_cast<int32_t>(CDataImage(m_pImage, m_nSize).Read32(pChunk->dwCells + 4 * uint64_t(index)));
}

std::optional<int32_t> CFieldMapData::GetChunkCell2(int32_t x, int32_t y) const {
  return ChunkCell(m_pChunk2, x, y);
}

std::optional<int32_t> CFieldMapData::GetChunkCell4(int32_t x, int32_t y) const {
  return ChunkCell(m_pChunk4, x, y);
}

// The pointer refers into m_Cells and is good only until the next Init or Clear.
t_FieldCell* CFieldMapData::GetCell(int32_t cx, int32_t cy) {
  if (cx < 0 || cy < 0 || cx >= m_nGridWidth || cy >= m_nGridHeight) return nullptr;
  return &m_Cells[static_cast<size_t>(cy) * m_nGridWidth + cx];
}

uint32_t CFieldMapData::GetCellArea(int32_t cx, int32_t cy) const {
  if (cx < 0 || cy < 0 || cx >= m_nGridWidth || cy >= m_nGridHeight) return 0;
  return m_Cells[static_cast<size_t>(cy) * m_nGridWidth + cx].dwArea;
}

void CFieldMapData::UpdateLayerScroll() {
  const uint32_t now = timeGetTime();
  // The stored time is still 0 here; using it would move the layers by the whole time since the
  // system started.
  if (m_bFirstScroll) {
    m_bFirstScroll = false;
    m_dwLastScrollTime = now;
    return;
  }
  // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
  // 0x10 is 32 ms.
  const auto elapsed = static_cast<float>(now - m_dwLastScrollTime);
  m_dwLastScrollTime = now;
  for (CFieldLayer& layer : m_Layers) {
    if (layer.GetId() != CFieldLayer::TYPE_SCROLL) continue;
    // Milliseconds become seconds, so a speed of 50 over 20 ms moves the layer by 1 pixel. The
    // offset keeps growing and is not wrapped here.
    layer.m_fScrollX += elapsed * 0.001f * layer.m_fScrollSpeedX;
    layer.m_fScrollY += elapsed * 0.001f * layer.m_fScrollSpeedY;
  }
}
