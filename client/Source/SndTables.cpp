/*
 * Builds the sound tables in code from short lists. File names come from the sound-effect names,
 * from speakers with line ranges or from fixed lists, and MakeRow joins a sound-effect file with a
 * set of playback values. The public getters build their tables on first use and hand out
 * references that stay valid from then on. Sounds are addressed by table and row number, so the
 * order of the source lists is part of the data: an entry put in the middle moves the rows after
 * it.
 */
#include "SndTables.h"

#include "NameIdTables.h"

#include <Bas_GNStr.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

// Table 0's files whose names differ from their sound-effect names.
struct t_FileException {
  // Matched against the sound-effect id in BuildTable0, not against a position in this list.
  int m_iRow;
  const char* m_pszFile;
};
// A name here replaces the whole derived file name. Ids 281 to 283 get an empty one, for which
// Table0Sound chooses playback values of zero.
constexpr t_FileException kTable0Files[] = {
    {17, "SE_DEFFENSE1_M.dat"},
    {18, "SE_DEFFENSE1_W.dat"},
    {24, "SE_ATTACK_GRASS.dat"},
    {41, "SE_DEFFENSE2_M.dat"},
    {42, "SE_DEFFENSE2_W.dat"},
    {43, "SE_CARSH_GRASS2.dat"},
    {49, "SE_DISTRUCTION.dat"},
    {133, "SE_PIKKON.dat"},
    {141, "SE_DECISON.dat"},
    {147, "JINGLE_SUCCESS.dat"},
    {215, "SE_DOORCLESE.dat"},
    {247, "SE_MG_BAKUON1.dat"},
    {248, "SE_MG_BAKUON2.dat"},
    {281, ""},
    {282, ""},
    {283, ""},
};

// Row numbers follow this order, with JINGLE_BAD.dat at 0. BuildSndNames derives the sound names
// from these spellings, so a changed spelling also changes the name a sound is found by.
constexpr const char* kTable4Files[] = {
    "JINGLE_BAD.dat",     "JINGLE_SAVE.dat",      "JINGLE_SUCCESS.dat",   "JINGLE_URANAI.dat",
    "JINGLE_YOAKE.dat",   "SE_B_TOOBOE_K.dat",    "SE_BAZOOKA1_K.dat",    "SE_BAZOOKA2_K.dat",
    "SE_BUON.dat",        "SE_CARSH_GRASS_K.dat", "SE_CHARGE_K.dat",      "SE_CHARIN.dat",
    "SE_CROW1.dat",       "SE_DARK_F_K.dat",      "SE_DARK_HIT_K.dat",    "SE_DOOR_OPEN.dat",
    "SE_DOOR_S_OPEN.dat", "SE_DOOR_M_OPEN.dat",   "SE_DOOR_O_OPEN.dat",   "SE_DOOR_N_OPEN.dat",
    "SE_DOORCLESE.dat",   "SE_EXPLOSION1_K.dat",  "SE_EXPLOSION2_K.dat",  "SE_EXPLOSION3_K.dat",
    "SE_FREEZE1_K.dat",   "SE_FREEZE2_K.dat",     "SE_GESHI.dat",         "SE_HAKKOU.dat",
    "SE_HIKARI.dat",      "SE_ICE_HIT_K.dat",     "SE_KACHA.dat",         "SE_KANSEI.dat",
    "SE_KATSURAKU.dat",   "SE_KICK1_K.dat",       "SE_KICK2_K.dat",       "SE_KICK3_K.dat",
    "SE_MG_TENPUKU.dat",  "SE_MG_WHISTLE.dat",    "SE_PIKO_K.dat",        "SE_POPYUN_K.dat",
    "SE_SCRATCH_K.dat",   "SE_SEIKAI.dat",        "SE_SWING_WIDE1_K.dat", "SE_SWING_WIDE2_K.dat",
    "SE_SYAKIN.dat",      "SE_THUNDER_HIT_K.dat", "SE_TRAP.dat",          "SE_UNIV_HIT_K.dat",
    "SE_USHI.dat",        "SE_WALK_CAVE.dat",     "SE_WALK_GRASS.dat",    "SE_WALK_GROUND.dat",
    "SE_WALK_ROCK.dat",   "SE_WALK_SAND.dat",     "SE_WALK_SNOW.dat",     "SE_WALK_STONE.dat",
    "SE_WALK_WATER.dat",  "SE_WALK_WOOD.dat",     "SE_YUUREI.dat",        "SE_ZUSYAA.dat",
};

// Voice lines: a speaker's line numbers as ranges in steps of 10 (single
// lines as ranges of one), minus the numbers left out.
struct t_VoiceRange {
  int m_iFirst;
  int m_iLast;
};
struct t_Speaker {
  const char* m_pszCode;
  std::vector<t_VoiceRange> m_Ranges;
  // Compared with the line numbers as the ranges produce them, so a number no range reaches has no
  // effect.
  std::vector<int> m_Omitted;
};

const std::vector<t_Speaker>& BattleSpeakers() {
  static const std::vector<t_VoiceRange> battle = {{10, 1190}, {3010, 3060}, {4010, 4200}};
  static const std::vector<t_Speaker> speakers = {
      {"BC003", {{10, 10}, {11, 11}, {20, 110}, {111, 111}, {120, 270}}, {}},
      {"BC004", {{10, 210}}, {}},
      {"BC005", {{10, 270}}, {}},
      {"BC006", {{10, 180}}, {}},
      {"BM001", battle, {}},
      {"BM002", battle, {}},
      {"BM003", battle, {}},
      {"BW001", battle, {}},
      {"BW002", battle, {}},
      {"BW003", battle, {}},
  };
  return speakers;
}

const std::vector<t_Speaker>& FieldSpeakers() {
  static const std::vector<t_Speaker> speakers = {
      {"C003", {{550, 1090}}, {780}},
      {"C004", {{10, 550}}, {}},
      {"C005", {{520, 960}}, {760, 770}},
      {"C006", {{10, 510}}, {}},
  };
  return speakers;
}

std::vector<std::string> VoiceFiles(const std::vector<t_Speaker>& speakers) {
  std::vector<std::string> files;
  for (const t_Speaker& speaker : speakers) {
    for (const t_VoiceRange& range : speaker.m_Ranges) {
      for (int line = range.m_iFirst; line <= range.m_iLast; line += 10) {
        if (std::find(speaker.m_Omitted.begin(), speaker.m_Omitted.end(), line) != speaker.m_Omitted.end())
          continue;
        char name[32];
        qvk::NSPrintf(name, sizeof name, "%s_%04d.dat", speaker.m_pszCode, line);
        files.push_back(name);
      }
    }
  }
  return files;
}

// A row: its file and its playback values.
struct t_Sound {
  // The sets below that have this false leave the minimum and maximum distance at 0.
  bool m_bPositional;
  float m_fMin, m_fMax, m_fNear, m_fVolume;
  uint32_t m_dwPriority;
};
constexpr t_Sound kPositional0{true, 150.0f, 600.0f, 62.0f, 10.0f, 0};
constexpr t_Sound kInterface0{false, 0, 0, 62.0f, 10.0f, 9};
constexpr t_Sound kJingle0{false, 0, 0, 62.0f, 10.0f, 8};
constexpr t_Sound kEmpty{false, 0, 0, 0, 0, 0};
constexpr t_Sound kByName{false, 0, 0, 62.0f, 10.0f, 5};
constexpr t_Sound kBattleVoice{true, 300.0f, 600.0f, 80.0f, 10.0f, 10};
constexpr t_Sound kVoice{false, 0, 0, 62.0f, 10.0f, 50};

// The row starts zeroed, so the archive name, the reserved word and the 3D mode stay 0. The copy
// is bounded by the 64 bytes of the file field.
t_SeTableRow MakeRow(const std::string& file, const t_Sound& sound) {
  t_SeTableRow row{};
  qvk::NStrCopy(row.m_szFile, file.c_str(), sizeof row.m_szFile);
  row.m_dwPositional = sound.m_bPositional ? 1 : 0;
  row.m_fMinDistance = sound.m_fMin;
  row.m_fMaxDistance = sound.m_fMax;
  row.m_fNearDistance = sound.m_fNear;
  row.m_fVolume = sound.m_fVolume;
  row.m_dwPriority = sound.m_dwPriority;
  return row;
}

// The row is the sound-effect id. The empty name is tested first, so a blanked row gets zeros
// whatever its id. Ids 138 to 143 are not positional and have priority 9, 146 to 154 likewise with
// priority 8; the others, 144 and 145 among them, are positional.
t_Sound Table0Sound(int row, const std::string& file) {
  if (file.empty()) return kEmpty;
  if (row >= 138 && row <= 143) return kInterface0;
  if (row >= 146 && row <= 154) {
    t_Sound jingle = kJingle0;
    // Two jingles leave the common set: 151 gets priority 50, as the voice lines have, and 152
    // plays at half volume.
    if (row == 151) jingle.m_dwPriority = 50;
    if (row == 152) jingle.m_fVolume = 5.0f;
    return jingle;
  }
  return kPositional0;
}

// Rows are added in the order of GetSeRows, while file exceptions and playback values go by id. A
// sound is therefore at the row of its id only as long as the ids run from 0 without gaps.
std::vector<t_SeTableRow> BuildTable0() {
  std::vector<t_SeTableRow> rows;
  for (const t_NameIdRow& se : GetSeRows()) {
    std::string file = std::string(se.m_pszName) + ".dat";
    for (const t_FileException& exception : kTable0Files)
      if (exception.m_iRow == se.m_iId) file = exception.m_pszFile;
    rows.push_back(MakeRow(file, Table0Sound(se.m_iId, file)));
  }
  return rows;
}

// The battle voice rows that play without 3D processing (the data set's choice).
constexpr size_t kBattleVoiceFlat = 59;

std::vector<t_SeTableRow> BuildVoiceTable(const std::vector<t_Speaker>& speakers, size_t nFlat,
                                          const t_Sound& other) {
  std::vector<t_SeTableRow> rows;
  // The size before the push is the index of the new row, so with nFlat at 59 rows 0 to 58 get
  // kVoice and row 59 is the first with the other set. In table 1 the last flat row is
  // BC005_0090.dat, that speaker's ninth line. SIZE_MAX makes a whole table flat.
  for (const std::string& file : VoiceFiles(speakers))
    rows.push_back(MakeRow(file, rows.size() < nFlat ? kVoice : other));
  return rows;
}

std::vector<t_SeTableRow> BuildTable4() {
  std::vector<t_SeTableRow> rows;
  for (const char* file : kTable4Files) rows.push_back(MakeRow(file, kByName));
  return rows;
}

// The music pieces' names belong to the data set: the first are the pieces
// the game asks for by name (title, battles, disaster), the others MSC_nn.dat.
void AddPieces(std::vector<std::string>& files, int nFirst, int nLast) {
  constexpr const char* kNamed[] = {"MSC_MAIN_TITLE.dat", "MSC_ORVANDE_BATTLE.dat", "MSC_MIDDLE_BOSS1.dat",
                                    "MSC_MIDDLE_BOSS2.dat", "MSC_CRISIS.dat"};
  for (int piece = nFirst; piece <= nLast; ++piece) {
    char name[32];
    qvk::NSPrintf(name, sizeof name, "MSC_%02d.dat", piece);
    // Pieces 0 to 4 take their names from kNamed and later ones the numbered form, so piece 5
    // becomes MSC_05.dat.
    files.push_back(piece < static_cast<int>(std::size(kNamed)) ? kNamed[piece] : name);
  }
}

// Puts together 19 pieces, 24 ambient files and 10 more pieces, which makes the 53 rows.
std::vector<t_BgmListRow> BuildMusicList() {
  constexpr std::array<std::pair<const char*, int>, 8> kAmbient = {{{"FOREST", 3},
                                                                    {"GRASS", 3},
                                                                    {"DESERT", 2},
                                                                    {"CAVE", 7},
                                                                    {"THUNDER", 3},
                                                                    {"RIVER", 1},
                                                                    {"EARTH", 3},
                                                                    {"ICE", 2}}};
  std::vector<std::string> files;
  AddPieces(files, 0, 18);
  for (const auto& [place, count] : kAmbient) {
    for (int i = 1; i <= count; ++i) {
      char name[32];
      qvk::NSPrintf(name, sizeof name, "ENV_%s_%02d.dat", place, i);
      files.push_back(name);
    }
  }
  // These pieces follow the ambient files at rows 43 to 52, so from piece 19 on the number in the
  // name is no longer the row.
  AddPieces(files, 19, 28);
  std::vector<t_BgmListRow> rows;
  for (const std::string& file : files) {
    // Zeroed first, which leaves m_adwValue at 0 in each row.
    t_BgmListRow row{};
    qvk::NStrCopy(row.m_szFile, file.c_str(), sizeof row.m_szFile);
    row.m_fVolume = 10.0f;
    row.m_dwFlag = 1;
    rows.push_back(row);
  }
  return rows;
}

// A sound's name: its file without ".dat"; with the "KEYQ_" prefix, also
// without a final "_K".
std::string SoundName(const char* pszFile, bool bKeyed) {
  std::string name(pszFile);
  // Cuts four characters without a test, so the name must end in its extension. BuildSndNames
  // leaves out table 0, whose blanked rows have none.
  name.resize(name.size() - 4);
  if (!bKeyed) return name;
  // These two are matched before the general rule because their names also differ from the files
  // in spelling. Otherwise SE_CHARGE_K gives KEYQ_SE_CHARGE, and SE_BUON gives KEYQ_SE_BUON.
  if (name == "SE_CARSH_GRASS_K") return "KEYQ_SE_CRASH_GRASS";
  if (name == "SE_DOORCLESE") return "KEYQ_SE_DOORCLOSE";
  if (name.size() > 2 && name.compare(name.size() - 2, 2, "_K") == 0) name.resize(name.size() - 2);
  return "KEYQ_" + name;
}

std::vector<t_SndNameRow> BuildSndNames() {
  std::vector<t_SndNameRow> rows;
  // Only table 4 gets the prefixed names. Row numbers start again at 0 for each table, so a sound
  // is identified by table and row together.
  for (int table : {1, 2, 4}) {
    const std::vector<t_SeTableRow>& sounds = GetSeTable(table);
    for (size_t i = 0; i < sounds.size(); ++i) {
      t_SndNameRow row{};
      qvk::NStrCopy(row.m_szName, SoundName(sounds[i].m_szFile, table == 4).c_str(), sizeof row.m_szName);
      row.m_iTable = table;
      row.m_iRow = static_cast<int32_t>(i);
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace

const std::vector<t_SeTableRow>& GetSeTable(int nTable) {
  // The first call builds all the tables, whatever number it asks for. The builders must not call
  // this function, since entering the initialisation of a static again from within is undefined.
  static const std::vector<t_SeTableRow> table0 = BuildTable0();
  static const std::vector<t_SeTableRow> table1 =
      BuildVoiceTable(BattleSpeakers(), kBattleVoiceFlat, kBattleVoice);
  static const std::vector<t_SeTableRow> table2 = BuildVoiceTable(FieldSpeakers(), SIZE_MAX, kVoice);
  static const std::vector<t_SeTableRow> table4 = BuildTable4();
  static const std::vector<t_SeTableRow> none;
  switch (nTable) {
    case 0:
      return table0;
    case 1:
      return table1;
    case 2:
      return table2;
    case 4:
      return table4;
    default:
      return none;
  }
}

const std::vector<t_BgmListRow>& GetMusicList() {
  static const std::vector<t_BgmListRow> list = BuildMusicList();
  return list;
}

// The first call also builds the sound-effect tables, because BuildSndNames reads them through
// GetSeTable.
const std::vector<t_SndNameRow>& GetSndNameTable() {
  static const std::vector<t_SndNameRow> names = BuildSndNames();
  return names;
}
