// The receive side's fixture of the dispatch tests, built into this program
// as well: the battle messages fill the enemy list through the same callback.
#include "../dispatch/DispatchFixture.cpp"
