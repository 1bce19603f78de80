// The program's sound tables handed to the engine's sound front at start-up:
// four sound-effect tables of 160-byte rows (0: effects and jingles by
// sound-effect id, 4: jingles and effects played by name, 1: battle voice
// lines, 2: voice lines), the 53-row music list of 280-byte rows, and the
// sound-name table that maps names to a table and a row.
#pragma once

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct t_SeTableRow {
  char m_szFile[64];
  char m_szArchive[64];
  uint32_t m_dwPositional;  // 1: played as a 3D sound
  uint32_t m_dwReserved;
  uint32_t m_dw3dMode;  // handed to the 3D set-up
  float m_fMinDistance;
  float m_fMaxDistance;
  float m_fNearDistance;  // closer than this a positional sound plays without 3D
  float m_fVolume;        // 10.0 = full volume
  uint32_t m_dwPriority;
};
static_assert(sizeof(t_SeTableRow) == 160);

struct t_BgmListRow {
  char m_szFile[260];
  float m_fVolume;
  uint32_t m_dwFlag;
  uint32_t m_adwValue[3];
};
static_assert(sizeof(t_BgmListRow) == 280);

struct t_SndNameRow {
  char m_szName[32];
  int32_t m_iTable;
  int32_t m_iRow;
};
static_assert(sizeof(t_SndNameRow) == 40);
#pragma pack(pop)

// The sound-effect table of a number (0, 1, 2 or 4); empty for others.
const std::vector<t_SeTableRow>& GetSeTable(int nTable);
const std::vector<t_BgmListRow>& GetMusicList();
const std::vector<t_SndNameRow>& GetSndNameTable();
