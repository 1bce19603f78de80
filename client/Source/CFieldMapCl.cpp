/*
 * Loads, polls and builds the client's field map. Load creates both parts and takes one use of the
 * image bank, PollLoad turns their separate progress into a single ready mark, and Build needs
 * that mark before it fills the map and the object layers' buckets. Errors are latched in
 * m_bError, which PollLoad checks first.
 */
#include "CFieldMapCl.h"

#include "CFieldLayerBuckets.h"
#include "CFieldMapData.h"
#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CMapImageInfo.h"

bool CFieldMapCl::Load(qvk::CNSharedFileMap* pMap, const char* pszMapData, const char* pszImageInfo,
                       const char* pszBank, uint32_t dwOwner) {
  Clear();
  m_pSharedFileMap = pMap;
  m_dwOwner = dwOwner;
  m_pMapData = new CFieldMapData;
  m_pImageInfo = new CMapImageInfo;
  // A refused image info ends the load before the map data is requested. The parts stay allocated
  // until Clear.
  if (!m_pImageInfo->Load(pszImageInfo, pMap, true) || !m_pMapData->Load(pszMapData, pMap, true)) {
    m_bError = true;
    return false;
  }
  // Without a game interface or bank map no bank is obtained, which counts as an error.
  CImageBankMap* banks = g_pGameInterface ? g_pGameInterface->m_pImageBankMap : nullptr;
  CImageBankHandle* bank = nullptr;
  // The bank's table is read at once, like the two map files: a floor polls
  // the map right after the load, and a table still on its way fails it.
  if (banks) banks->Open(&bank, pszBank, false, false, true, true);
  if (m_pBank) m_pBank->Release();
  m_pBank = bank;
  if (!m_pBank) m_bError = true;
  return m_pBank != nullptr;
}

void CFieldMapCl::Clear() {
  delete m_pMapData;
  delete m_pImageInfo;
  m_pMapData = nullptr;
  m_pImageInfo = nullptr;
  if (m_pBank) m_pBank->Release();
  m_pBank = nullptr;
  m_dwOwner = 0;
  m_pSharedFileMap = nullptr;
  m_bReady = m_bBuilt = m_bError = false;
}

bool CFieldMapCl::IsError() {
  if (m_bError) return true;
  if ((m_pImageInfo && m_pImageInfo->IsError()) || (m_pMapData && m_pMapData->IsError()) ||
      (m_pBank && m_pBank->m_dwError != 0))
    m_bError = true;
  return m_bError;
}

int32_t CFieldMapCl::PollLoad() {
  if (IsError()) return -1;
  if (!m_pMapData || !m_pImageInfo) return 0;
  if (m_bReady) return 1;
  m_pImageInfo->Poll();
  // The map data is polled only once the image info is loaded, so both can become ready within the
  // same call.
  if (m_pImageInfo->IsLoaded()) m_pMapData->PollMapd();
  if (!m_pImageInfo->IsLoaded() || !m_pMapData->IsLoaded()) return 0;
  if (m_pBank && !m_pBank->IsReady()) return 0;
  m_bReady = true;
  return 1;
}

bool CFieldMapCl::Build() {
  if (!CFieldMap::Build()) return false;
  CFieldMapData& map = *m_pMapData;
  for (int32_t i = 0; i < map.GetLayerCount(); ++i) {
    CFieldLayer* layer = map.GetLayer(i);
    if (layer->GetId() != CFieldLayer::TYPE_OBJECTS) continue;
    layer->CreateBuckets();
    CFieldLayerBuckets* buckets = layer->GetBuckets();
    if (!buckets->Init(layer->GetWidth() * map.GetCellWidth(), layer->GetHeight() * map.GetCellHeight(),
                       CFieldLayerBuckets::kBucketSize, CFieldLayerBuckets::kBucketSize)) {
      // The base build has already set the mark, so it is taken back; a grid with a side of 0 ends
      // here.
      m_bBuilt = false;
      return false;
    }
    buckets->Fill(*layer, map.GetCellWidth(), map.GetCellHeight(), *m_pImageInfo);
  }
  return true;
}
