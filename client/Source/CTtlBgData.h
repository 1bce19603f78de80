// The panorama behind the title-side screens: background layers updated and
// drawn every step against the camera, and overlay layers drawn only by name
// (the title logo "TITLE"). Built from the tables compiled into the client
// or from the two scene CSV files under "title/". Owns its objects and an
// animation cache of its own. Main thread only.
#pragma once

#include "CSprAnimMap.h"
#include "CTtlLayer.h"
#include "TtlSceneRecord.h"

#include <memory>
#include <string>
#include <vector>

class CImageBankMap;

class CTtlBgData {
 public:
  static constexpr char kCsvBackground[] = "title/ttlbgdata.csv";
  static constexpr char kCsvOverlay[] = "title/ttlimgdata.csv";

  CTtlBgData() = default;
  CTtlBgData(const CTtlBgData&) = delete;
  CTtlBgData& operator=(const CTtlBgData&) = delete;
  virtual ~CTtlBgData() { Clear(); }

  // Stores the folder file names are joined to (a null one keeps the old),
  // readies the animation cache and takes the game's bank map; true.
  bool SetFolder(const char* pszFolder);
  // The compiled-in scene; false (and an empty scene) when an object cannot
  // be made or a path is refused.
  bool BuildBuiltIn();
  // Appends the records up to the first end record or count records.
  bool BuildFromTable(const char* pszFolder, const std::vector<t_TtlSceneRecord>& table, int count);
  // The scene from the CSV files; an unusable file leaves an empty scene.
  // Always ends loaded and answers true.
  bool LoadCsv();
  // The rows of a scene CSV file; false for a file that cannot be read or a
  // header that lacks a column.
  static bool ReadSceneCsv(const char* pszPath, std::vector<t_TtlSceneRecord>& out);

  void Clear();
  void StartAll(int a, int b);
  void Update(int time);
  void Draw(IDirect3DDevice9* pDevice, const float camera[3], const RECT& clip, float alpha);
  // Every layer of both groups is (an empty scene is).
  bool IsLoaded();
  // The first layer of that name, ignoring case; null when none.
  CTtlLayer* FindLayer(const char* pszName) const { return Find(m_Layers, pszName); }
  CTtlLayer* FindOverlay(const char* pszName) const { return Find(m_Overlays, pszName); }
  void UpdateOverlay(const char* pszName, int time);
  void DrawOverlay(const char* pszName, IDirect3DDevice9* pDevice, const float origin[3], const RECT& clip,
                   float alpha);

  bool IsMarkedLoaded() const { return m_bLoaded; }
  const std::vector<std::unique_ptr<CTtlLayer>>& GetLayers() const { return m_Layers; }
  const std::vector<std::unique_ptr<CTtlLayer>>& GetOverlays() const { return m_Overlays; }
  const std::string& GetFolder() const { return m_strFolder; }

 private:
  enum class Source { BuiltIn, Csv };

  static CTtlLayer* Find(const std::vector<std::unique_ptr<CTtlLayer>>& layers, const char* pszName);
  // The records into layers and objects; bOverlay sends the layers of kind 1
  // to the overlay group (the CSV's second file). False when an object or a
  // path fails.
  bool Build(const std::vector<t_TtlSceneRecord>& records, size_t count, Source source, bool bOverlay);
  bool AddObject(CTtlLayer& layer, const t_TtlSceneRecord& record, Source source);
  // The folder joined with the file, made a full path; empty when refused.
  std::string FullPath(const std::string& strFile) const;

  bool m_bLoaded = false;
  std::vector<std::unique_ptr<CTtlLayer>> m_Layers;
  std::vector<std::unique_ptr<CTtlLayer>> m_Overlays;
  CSprAnimMap m_AnimCache;
  CImageBankMap* m_pBankMap = nullptr;
  std::string m_strFolder;
};
