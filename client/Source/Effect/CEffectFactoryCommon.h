// The factory level shared by the game's factories; it adds nothing.
#pragma once

#include "CEffectFactory.h"

class CEffectFactoryCommon : public CEffectFactory {};
