// An icon set that draws nothing and writes each icon it is asked to draw,
// with its corner, size and colour, to a list; its groups start where the
// test puts them (0 for the others); and a scope that registers one
// in a fresh icon manager of the engine's interface.
#pragma once

#include <ZivA_CNGameInterfaceX.h>
#include <ZivA_CNIconManager.h>

#include <map>
#include <string>
#include <vector>

class RecordingIconSet : public qvk::CNIconSet {
 public:
  bool GetIcon(qvk::t_IconImageInfo* info, int, int, bool) override {
    *info = {};
    return false;
  }
  void FlushCache() override {}
  int GetIconWidth() const override { return 32; }
  int GetIconHeight() const override { return 32; }
  HRESULT DrawIconScaled(IDirect3DDevice9*, const float pos[3], const RECT*, int icon, const SIZE* size,
                         uint32_t color) override {
    char line[96];
    snprintf(line, sizeof(line), "icon %d at %g,%g %ldx%ld %08X", icon, double(pos[0]), double(pos[1]),
             long(size->cx), long(size->cy), color);
    m_draws.push_back(line);
    return S_OK;
  }
  uint32_t FindGroupFirstIcon(const char* pszName) const override {
    const auto at = m_groups.find(pszName != nullptr ? pszName : "");
    return at != m_groups.end() ? at->second : 0;
  }

  std::vector<std::string> m_draws;
  std::map<std::string, uint32_t> m_groups;
};

// Registers a recording set under an id for the life of the scope.
class IconSetScope {
 public:
  IconSetScope(qvk::CNDxGraphics* graphics, int id) : m_pSet(new RecordingIconSet) {
    m_pSaved = qvk::g_pNGameInterface->m_pIconMan;
    m_pManager = new qvk::CNIconManager(graphics);
    m_pManager->AddIconSet(id, qvk::TNref_ptr<qvk::CNIconSet>(m_pSet));
    qvk::g_pNGameInterface->m_pIconMan = m_pManager;
  }
  ~IconSetScope() {
    qvk::g_pNGameInterface->m_pIconMan = m_pSaved;
    m_pManager->ReleaseAll();
    delete m_pManager;
  }
  IconSetScope(const IconSetScope&) = delete;
  IconSetScope& operator=(const IconSetScope&) = delete;
  std::vector<std::string>& Draws() { return m_pSet->m_draws; }
  RecordingIconSet& Set() { return *m_pSet; }

 private:
  RecordingIconSet* m_pSet;  // owned by the manager
  qvk::CNIconManager* m_pManager;
  qvk::CNIconManager* m_pSaved;
};
