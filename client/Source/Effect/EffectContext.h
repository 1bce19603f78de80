// The game context's effect objects, for the code that starts effects.
#pragma once

class CEffectManagerCl;
class CEffectSrcManager;

// Null when no process runs or the context has none.
CEffectManagerCl* GetEffectManager();
CEffectSrcManager* GetEffectSrcManager();
