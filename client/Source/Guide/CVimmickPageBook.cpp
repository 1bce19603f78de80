/*
 * Turns a table of text cells into pages with their layout, elements, commands and timers. LoadBcv
 * builds the path, LoadPath copies the file's cells into rows, and LoadRows clears the book and
 * hands the rows to ReadRow one by one. A page row opens a new page and the rows after it add to
 * that page, so the order of the rows matters. Words in the cells become numbers through the word
 * lookups, and a row with an unknown key or too few cells is passed over.
 */
#include "CVimmickPageBook.h"

#include "CCsvbFile.h"
#include <ZivA_CNGameInterfaceX.h>
#include "VimmickCells.h"

#include <Bas_GNStr.h>
#include <Gam_CNFileSys.h>

#include <algorithm>

namespace {

constexpr RECT kWholeImage{0, 0, 288, 144};
constexpr RECT kUrlRect{0, 0, 640, 480};
constexpr uint32_t kChoiceStyle = 7;
constexpr uint32_t kChoiceColour = 0xFF000000;

using t_Row = std::vector<std::u16string>;

t_VMBFPageElement Element(int32_t nKind, int32_t nIndex) {
  t_VMBFPageElement e;
  e.m_nKind = nKind;
  e.m_nIndex = nIndex;
  return e;
}

// The action of cell k and its parameters.
void ReadAction(const t_Row& row, size_t k, int32_t& nAction, t_VMBFExecParam& param) {
  nAction = VimmickWordOr0(EVimmickWords::Action, VimmickCells::Text(row, k));
  // Cleared first, so an action whose cells are missing, or one that takes none, goes out without
  // m_bSet being raised below.
  param = t_VMBFExecParam{};
  const size_t n = row.size();
  switch (nAction) {
    case kExecPageChange:
      // Both parameter cells must exist: a command row has its action at k = 2 and needs 5 cells,
      // a timer row has it at k = 5 and needs 8.
      if (n <= k + 2) return;
      param.m_nValue1 = VimmickCells::Int(row, k + 1);
      param.m_nValue2 = VimmickCells::Int(row, k + 2);
      break;
    case kExecUrl:
      if (n <= k + 1) return;
      param.m_strText = VimmickCells::Narrow(row, k + 1);
      param.m_Rect = kUrlRect;
      break;
    case kExecHelp:
      if (n <= k + 1) return;
      param.m_nValue1 = VimmickCells::Int(row, k + 1);
      param.m_nValue2 = 0;
      break;
    case kExecVimmickType:
    case kExecAnimeFadeOut:
    case kExecAnimeFadeIn:
      if (n <= k + 1) return;
      param.m_nPose = VimmickWordOr0(EVimmickWords::Pose, VimmickCells::Text(row, k + 1));
      break;
    default:
      return;
  }
  param.m_bSet = true;
}

void ReadLayout(const t_Row& row, t_VMBFPage& page) {
  page.m_nLayoutKind = VimmickWordOr0(EVimmickWords::LayoutKind, VimmickCells::Text(row, 1));
  page.m_LayoutItems.clear();
  // Only these two kinds take items; for the others the list stays empty.
  if (page.m_nLayoutKind != kLayoutFree && page.m_nLayoutKind != kLayoutArea) return;
  for (size_t c = 2; c < row.size(); ++c) {
    const int32_t item = FindVimmickWord(EVimmickWords::LayoutItem, row[c]);
    if (item >= 0) page.m_LayoutItems.push_back(item);
  }
}

void ReadImage(const t_Row& row, t_VMBFPage& page, const RECT& src) {
  t_VMBFPageElement e = Element(kElementImage, VimmickCells::Int(row, 1));
  e.m_strImage = VimmickCells::Narrow(row, 2);
  e.m_SrcRect = src;
  // The image is kept only with an index from 0 to 4 and a name; otherwise the row adds nothing.
  if (e.m_nIndex >= 0 && e.m_nIndex <= 4 && !e.m_strImage.empty()) page.m_Elements.push_back(std::move(e));
}

void ReadAnime(const t_Row& row, t_VMBFPage& page) {
  t_VMBFPageElement e = Element(kElementAnime, VimmickCells::Int(row, 1));
  e.m_strAnime = VimmickCells::Narrow(row, 2);
  e.m_strBank = VimmickCells::Narrow(row, 3);
  const int32_t x = VimmickCells::Int(row, 4), y = VimmickCells::Int(row, 5);
  // The cells hold a width and a height, the rectangle holds edges: x 10 with width 100 gives
  // right 110.
  e.m_Place = {x, y, VimmickCells::Add(x, VimmickCells::Int(row, 6)), VimmickCells::Add(y, VimmickCells::Int(row, 7))};
  page.m_Elements.push_back(std::move(e));
}

void ReadSelect(const t_Row& row, t_VMBFPage& page) {
  t_VMBFPageElement e = Element(kElementSelect, 0);
  e.m_Text = VimmickCells::Text(row, 1);
  e.m_dwStyle = kChoiceStyle;
  e.m_dwColor = kChoiceColour;
  if (row.size() >= 6) {
    e.m_dwColor = 0;
    // Each cell gives one byte, the first ending up highest: 255, 128, 0, 64 becomes 0xFF800040.
    // The mask keeps a cell outside 0 to 255 from spilling into its neighbours, so 256 counts as
    // 0.
    for (size_t c = 2; c <= 5; ++c) e.m_dwColor = e.m_dwColor << 8 | (uint32_t(VimmickCells::Int(row, c)) & 0xFF);
  }
  page.m_Elements.push_back(std::move(e));
}

// The least cells of a row of each key (key included).
size_t LeastCells(int32_t nKey) {
  switch (nKey) {
    case kRowLayout:
    case kRowSelect:
      return 2;
    case kRowImage:
    case kRowCommand:
      return 3;
    case kRowTimerEvent:
      return 4;
    case kRowImageUvwh:
      return 7;
    case kRowAnime:
      return 8;
    default:
      return 1;
  }
}

}  // namespace

std::string CVimmickPageBook::PagePath(int32_t nFile) {
  // The name fits the buffer for any number: 8 characters in front, at most 11 for the number with
  // its sign, 4 for the ending and the terminator make 24.
  char name[32];
  qvk::NSPrintf(name, sizeof name, "Help/vpd%04d.bcv", nFile);
  return name;
}

bool CVimmickPageBook::LoadBcv(int32_t nFile) {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (game == nullptr || game->m_pFileSys == nullptr) return false;
  return LoadPath(game->m_pFileSys->GetFullPathString(PagePath(nFile).c_str()), nFile);
}

bool CVimmickPageBook::LoadPath(const std::string& strPath, int32_t nFile) {
  CCsvbFile file;
  // Nothing of the book has been touched yet, so a failed load keeps the old pages and file
  // number.
  if (!file.Load(strPath.c_str())) return false;
  // Rows without columns hold no cell and read as nothing; making each would
  // cost memory that no byte of the file backs.
  const int nRows = file.GetColumnCount() > 0 ? file.GetRowCount() : 0;
  std::vector<t_Row> rows(static_cast<size_t>(nRows));
  for (int r = 0; r < nRows; ++r)
    for (int c = 0; c < file.GetColumnCount(); ++c) {
      const t_CsvbCell* cell = file.GetCell(r, c);
      // A missing cell is stored as an empty one so that the cells after it keep their column.
      rows[size_t(r)].push_back(cell != nullptr ? cell->m_strText : std::u16string());
    }
  LoadRows(rows, nFile);
  return true;
}

void CVimmickPageBook::LoadRows(const std::vector<std::vector<std::u16string>>& rows, int32_t nFile) {
  Clear();
  size_t nColumns = 0;
  for (const t_Row& row : rows) nColumns = std::max(nColumns, row.size());
  for (t_Row row : rows) {
    // Rows are padded to the widest one, so the size checks further on measure the table's width
    // and not how many cells a row has filled: in a table of 8 columns a short row passes every
    // minimum.
    row.resize(nColumns);
    ReadRow(row);
  }
  // Set last, since Clear has put it to -1.
  m_nFile = nFile;
}

void CVimmickPageBook::ReadRow(const std::vector<std::u16string>& row) {
  if (row.empty() || row[0].empty()) return;
  const int32_t key = FindVimmickWord(EVimmickWords::RowKey, row[0]);
  if (key < 0 || row.size() < LeastCells(key)) return;
  if (key == kRowPage) {
    t_VMBFPage page;
    page.m_nPageNo = VimmickCells::Int(row, 2);
    page.m_nPageCount = VimmickCells::Int(row, 3);
    m_Pages.push_back(std::move(page));
    return;
  }
  // Rows with these two keys are known but carry nothing into the book, and a row before the first
  // page has no page to join.
  if (key == kRowVersion || key == kRowPageNum || m_Pages.empty()) return;
  // The reference holds for the rest of the call because no page is added after this point.
  t_VMBFPage& page = m_Pages.back();
  switch (key) {
    case kRowLayout:
      ReadLayout(row, page);
      break;
    case kRowText: {
      t_VMBFPageElement e = Element(kElementText, VimmickCells::Int(row, 1));
      e.m_Text = VimmickCells::Text(row, 2);
      page.m_Elements.push_back(std::move(e));
      break;
    }
    case kRowImage:
      ReadImage(row, page, kWholeImage);
      break;
    case kRowImageUvwh:
      ReadImage(row, page,
                {VimmickCells::Int(row, 3), VimmickCells::Int(row, 4), VimmickCells::Int(row, 5),
                 VimmickCells::Int(row, 6)});
      break;
    case kRowAnime:
      ReadAnime(row, page);
      break;
    case kRowSelect:
      ReadSelect(row, page);
      break;
    case kRowCommand: {
      t_VMBFPageCommand cmd;
      cmd.m_nCommand = VimmickWordOr0(EVimmickWords::Command, VimmickCells::Text(row, 1));
      ReadAction(row, 2, cmd.m_nAction, cmd.m_Param);
      page.m_Commands.push_back(std::move(cmd));
      break;
    }
    case kRowTimerEvent: {
      t_VMBFTimerEvent ev;
      ev.m_nSlot = VimmickWordOr0(EVimmickWords::TimerSlot, VimmickCells::Text(row, 1));
      ev.m_nDelay = VimmickCells::Int(row, 2);
      ev.m_nInterval = VimmickCells::Int(row, 3);
      ev.m_nRepeat = VimmickCells::Int(row, 4);
      ReadAction(row, 5, ev.m_nAction, ev.m_Param);
      page.m_Timers.push_back(std::move(ev));
      break;
    }
    case kRowVimmickType:
      page.m_nPose = VimmickWordOr0(EVimmickWords::Pose, VimmickCells::Text(row, 1));
      break;
    case kRowLockType:
      page.m_nLockType = 0;
      break;
    case kRowWindowW:
      page.m_nWidth = VimmickCells::Int(row, 1);
      page.m_nHeight = 0;
      break;
    default:
      break;
  }
}

void CVimmickPageBook::Clear() {
  m_Pages.clear();
  m_nFile = -1;
}
