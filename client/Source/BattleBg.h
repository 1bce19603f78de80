// Battle backgrounds by number: the layout "BBg%04d.inf" and its bank
// "BBg%04d.bnd" (at least four digits) in the battle-background folder,
// read into the battle scene's background slot.
#pragma once

#include <cstdint>
#include <memory>

class CImageBankMap;
struct t_BtlBgLayout;

// Copies the folder (at most 259 characters); null empties it.
void SetBattleBgFolder(const char* pszFolder);
const char* GetBattleBgFolder();
// Destroys the slot's layout. -1 gives false; any other number a new layout
// that reads its file and bank through the game interface's file system,
// the bank map and the queued flag, and true whatever that read finds.
bool LoadBattleBg(std::unique_ptr<t_BtlBgLayout>& holder, int32_t iNumber, CImageBankMap* pBankMap,
                  bool bQueued);
