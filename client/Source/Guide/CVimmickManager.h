// One animation layer of the guide figure: the guide's animations by id
// (each a package, an animation file, an image bank and a loop count) and
// the player of the one it shows (id 0 shows nothing).
#pragma once

#include "CSprAnim.h"

#include <win32.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CImageBankHandle;
class CImageBankMap;
class CSprAnimData;
class CSprAnimMap;
namespace qvk {
class CNDxGraphics;
class CNFileSys;
class CNPkdFileMap;
}  // namespace qvk

class CVimmickManager {
 public:
  CVimmickManager();
  virtual ~CVimmickManager();
  CVimmickManager(const CVimmickManager&) = delete;
  CVimmickManager& operator=(const CVimmickManager&) = delete;

  // Shows id 1; an empty map and a new animation cache over the services.
  bool Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap);
  // False when the id is there already.
  bool AddAnim(int32_t nId, const char* pszPackage, const char* pszAnim, const char* pszBank, int32_t nLoop);
  // Another id sets the player up anew; the same id changes nothing.
  void SetAnim(int32_t nId);
  // One frame of the player; false without one or while its data loads.
  bool Update();
  // The player at the point, scale 1, in the colour; 1, or 0x80000000 when the draw fails.
  int Draw(qvk::CNDxGraphics* pGraphics, POINT pt, uint32_t dwArgb);
  void Release();

  int32_t GetCurrentId() const { return m_nCurrent; }
  bool HasAnim(int32_t nId) const { return m_Anims.count(nId) != 0; }

 private:
  struct t_Entry {
    std::string m_strPackage;
    std::string m_strAnim;
    std::string m_strBank;
    int32_t m_nLoop = -1;
    CSprAnimData* m_pData = nullptr;  // held
    CImageBankHandle* m_pBank = nullptr;  // held
  };
  void SetUpPlayer();
  static void Drop(t_Entry& entry);

  std::map<int32_t, t_Entry> m_Anims;
  int32_t m_nCurrent = 0;
  qvk::CNFileSys* m_pFileSys = nullptr;
  qvk::CNPkdFileMap* m_pPkdMap = nullptr;
  CImageBankMap* m_pBankMap = nullptr;
  std::unique_ptr<CSprAnimMap> m_pCache;
  std::unique_ptr<CSprAnim> m_pPlayer;
};

// The eight guide animations, ids 1 to 8 (the poses); false at the first
// that cannot be added.
bool RegisterVimmickAnims(CVimmickManager& layer);
