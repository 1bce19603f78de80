// The node record of the route lattice and its attribute word.
#pragma once

#include <cstdint>

using RouteNodeAttr = uint32_t;
enum : RouteNodeAttr {
  NODE_BLOCKED = 0x0001,          // by the map
  NODE_DYNAMIC_BLOCKED = 0x0002,  // by the game server
  NODE_BLOCKED_MASK = 0x0003,     // a node is open when both are clear
  NODE_STEP_LEFT = 0x0100,        // to (lx - 2, ly)
  NODE_STEP_RIGHT = 0x0200,       // to (lx + 2, ly)
  NODE_STEP_UP = 0x0400,          // to (lx, ly - 2)
  NODE_STEP_DOWN = 0x0800,        // to (lx, ly + 2)
  NODE_STEP_UP_LEFT = 0x1000,     // to (lx - 1, ly - 1)
  NODE_STEP_UP_RIGHT = 0x2000,    // to (lx + 1, ly - 1)
  NODE_STEP_DOWN_LEFT = 0x4000,   // to (lx - 1, ly + 1)
  NODE_STEP_DOWN_RIGHT = 0x8000,  // to (lx + 1, ly + 1)
};

struct t_RouteNode {
  RouteNodeAttr dwAttr = 0;
  uint32_t dwArea = 0;  // bits 0 and 1: a special standing motion
  uint32_t dwSpare = 0;
};
