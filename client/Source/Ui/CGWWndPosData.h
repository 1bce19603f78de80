// Where the player left the play-screen windows: one record per registered
// window (its place, size, visibility and a window-specific value), kept per
// character in "wndpos\window.psl" under the character's user folder.
#pragma once

#include "CGWPlacement.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGWBase;
class CGWUISystem;

// One registered window; the first 48 bytes of its 76 go to the file.
struct t_GWWndPosRecord {
  uint32_t m_dwWindowId = 0;
  uint32_t m_dwVisible = 0;
  int32_t m_nX = 0;
  int32_t m_nY = 0;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  uint32_t m_dwFlags = 0;  // kWndPos*: what Capture and Apply take
  uint8_t m_bySpare = 0;
  int32_t m_anExtra[4] = {};
  CGWPlacement m_Default;
};

constexpr uint32_t kWndPosPosition = 1;
constexpr uint32_t kWndPosSize = 2;
constexpr uint32_t kWndPosVisibility = 4;

class CGWWndPosData {
 public:
  static constexpr size_t kHeadBytes = 16;
  static constexpr size_t kRecordBytes = 76;
  static constexpr size_t kFileRecordBytes = 48;
  static constexpr float kVersion = 4.351f;

  // Windows are looked up among the top-level windows of pUI; the file is
  // pszPath (a Windows path in code page 932).
  CGWWndPosData(CGWUISystem* pUI, std::string path);
  CGWWndPosData(const CGWWndPosData&) = delete;
  CGWWndPosData& operator=(const CGWWndPosData&) = delete;
  ~CGWWndPosData() { Clear(); }

  // A new zero-filled record; with bCapture it is filled from the window at
  // once and that result is returned.
  bool Register(uint32_t dwWindowId, uint32_t dwFlags, bool bCapture);
  // The first record of the id whose window exists takes the window's state
  // and its placement as the default; false without record or window.
  bool CaptureOne(uint32_t dwWindowId);
  // Every record whose window exists takes what its flags name.
  void Capture();
  // The first time only: every window takes what its record's flags name.
  void Apply();
  // The window goes back to its registration-time placement, shifted by the
  // play area's origin.
  void RestoreDefault(uint32_t dwWindowId);
  // The first time only: the file, or the defaults written when it cannot
  // be read or is refused.
  void Load();
  bool Save() { return WriteFile(); }
  // False for a file that cannot be read, a foreign or older file, or one
  // shorter than its head or its record count claims.
  bool ReadFile();
  bool WriteFile() { return Write(false); }
  bool WriteDefaults() { return Write(true); }
  // Records of the bytes of a file (the reader's work, without the file).
  bool ReadBytes(const uint8_t* pData, size_t uSize);
  // The file's bytes: the 48-byte records, or the whole ones with defaults.
  std::vector<uint8_t> MakeBytes(bool bDefaults) const;

  void Clear() { m_Records.clear(); }
  const t_GWWndPosRecord* Find(uint32_t dwWindowId) const;
  size_t GetCount() const { return m_Records.size(); }
  const std::string& GetPath() const { return m_strPath; }
  // The character's file, once its user folder is known.
  void SetPath(const std::string& path) { m_strPath = path; }
  bool IsApplied() const { return m_dwApplied != 0; }

 private:
  CGWBase* FindWindow(uint32_t dwWindowId) const;
  bool Write(bool bDefaults);
  void ApplyOne(const t_GWWndPosRecord& record, CGWBase& wnd);
  void ApplyMiniMap(const t_GWWndPosRecord& record, CGWBase& wnd);

  CGWUISystem* m_pUI;
  std::string m_strPath;
  std::vector<std::unique_ptr<t_GWWndPosRecord>> m_Records;
  uint32_t m_dwApplied = 0;
};
