// The world position of an element: its base position source (the second
// with flag 0x100, else the first) plus an offset; flag 0x400 puts x at the
// offset's x + 800, flag 0x10 keeps the offset's y alone.
#pragma once

#include <Sys_CNVec.h>

class CEffectObj;
class CEffectParam;

qvk::CNVec3 GetEffectPos(const CEffectObj& obj, const CEffectParam& param, const qvk::CNVec3& offset);
