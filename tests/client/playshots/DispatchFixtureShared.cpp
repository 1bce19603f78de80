// The receive side's fixture of the dispatch tests, built into this program
// as well: the loopback server's presence messages arrive through the same callback.
#include "../dispatch/DispatchFixture.cpp"
