// Which chat types each of the three chat windows hides: a hidden flag per
// filter category and window, the categories in a two-level tree (hiding a
// parent hides its children). Kept per character in chatfilter.cfs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The filter category of a chat type 1..23, or 0 (never hidden).
uint32_t ChatTypeToFilterCategory(uint32_t dwChatType);
// The parent of a category of the table, or 0 (roots, unknown and disabled
// categories).
uint32_t GetFilterCategoryParent(uint32_t dwCategory);

class CChatTypeFilter {
 public:
  static constexpr uint32_t kWindows = 3;
  static constexpr size_t kHeadSize = 20;
  static constexpr size_t kRecordSize = 16;

  virtual ~CChatTypeFilter() = default;

  // The file Load and Save use (empty: none).
  void SetPath(std::string path) { m_strPath = std::move(path); }
  const std::string& GetPath() const { return m_strPath; }

  uint32_t IsHidden(uint32_t dwWindow, uint32_t dwChatType);
  uint32_t IsCategoryHidden(uint32_t dwWindow, uint32_t dwCategory, bool bWithParents);
  // Ignored outside windows 1..3 and values 0 and 1.
  void SetHidden(uint32_t dwWindow, uint32_t dwCategory, uint32_t dwValue, bool bSave);
  void Reset();
  void SetDefaults();

  // False (settings untouched) for a missing, empty or damaged file.
  bool Load();
  bool Save() const;
  // The file's bytes, and their reading (what Load and Save do with them).
  std::string MakeBytes() const;
  bool ReadBytes(const uint8_t* pData, size_t uSize);

 private:
  std::map<uint32_t, std::map<uint32_t, uint32_t>> m_Windows;
  std::string m_strPath;
};
