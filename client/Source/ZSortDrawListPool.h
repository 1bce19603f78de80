// Arrays of Z-sort draw lists that the effect system and the floor object
// create once, clear every draw pass and destroy with themselves.
#pragma once

#include <DX9_CNZSortDrawList.h>

#include <memory>
#include <vector>

using ZSortDrawListPool = std::vector<std::unique_ptr<qvk::CNZSortDrawList>>;

// n lists, each with room for 100 entries; false when one cannot be made.
bool CreateZSortDrawLists(ZSortDrawListPool& pool, size_t n);
void ClearZSortDrawLists(ZSortDrawListPool& pool);
// Destroys every list; the pool is empty afterwards.
void ReleaseZSortDrawLists(ZSortDrawListPool& pool);
