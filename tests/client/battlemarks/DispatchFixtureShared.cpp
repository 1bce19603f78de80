// The receive side's fixture of the dispatch tests, built into this program
// as well: the battle HUD's records arrive through the same callback.
#include "../dispatch/DispatchFixture.cpp"
