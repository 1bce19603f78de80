// What a route search answers (CRouteSearcher, CRouteSearchPool).
#pragma once

#include <cstdint>

enum RouteSearchResult : int32_t {
  ROUTE_OK = 0,                 // a path was found; the result points are filled
  ROUTE_SAME_POINT = 1,         // start and goal are the same point; nothing was done
  ROUTE_PARTIAL = 2,            // the slice ran out; calling again continues the search
  ROUTE_NO_MAP = -1,            // the searcher has no map data
  ROUTE_NO_PATH = -2,           // no path, or the search gave up
  ROUTE_BAD_START = -3,         // the start is not a lattice point
  ROUTE_BAD_GOAL = -4,          // the goal is not a lattice point
  ROUTE_GOAL_BLOCKED = -5,      // the goal node is blocked
  ROUTE_PREPARE_FAILED = -6,    // the path belongs to another searcher
  ROUTE_NO_FREE_SEARCHER = -7,  // every searcher of the pool is busy
};
