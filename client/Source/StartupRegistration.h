// The fixed lists the client registers by number at points of its start-up:
// the common image sources, the character resource sets, the animated
// cursors and the target marks.
#pragma once

class CAnimCursorManager;
class CCharaResManager;
class CImageBankMap;
class CImageSrcRegistry;
class CSprAnimTable;

// The eight haze images and the 51 strips of skill-name lettering (ids 1 to
// 59); false at the first refusal, those before it staying.
bool RegisterCommonImageSources(CImageSrcRegistry& registry, CImageBankMap* pBankMap);
// The character resource sets (kind 1, then kinds 2, 4 and 3, without names),
// then "resource/" as the battle-background folder; false at the first failure.
bool InitSpriteResources(CCharaResManager& manager);
// The 12 animated cursors; false at the first refusal.
bool RegisterCursorAnims(CAnimCursorManager& cursors);
// The six target-mark animations; false at the first refusal.
bool RegisterTargetMarkAnims(CSprAnimTable& table);
