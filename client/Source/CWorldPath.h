// A route as world positions (map pixels): the points from the start to the
// goal, made from a lattice path, optionally smoothed where straight lines
// are passable, and walked by a route mover.
#pragma once

#include <Sys_CNVec.h>

#include <vector>

class CFieldMapData;
class CRoutePath;

class CWorldPath {
 public:
  // Copies points, start, goal and length.
  void Assign(const CWorldPath& other) { *this = other; }
  // The other path walked backwards.
  void AssignReversed(const CWorldPath& other);
  // The sum of the segment lengths from the start through the points after
  // the first; stored and returned.
  float ComputeLength();
  // The same points, start, goal and length.
  bool IsEqual(const CWorldPath& other) const;
  // Keeps only the points where a straight line from the last kept point is
  // blocked; the start and the last point stay. True.
  bool Smooth(const CFieldMapData& map);
  void Clear();

  std::vector<qvk::CNVec2> m_Points;  // the first is the start
  qvk::CNVec2 m_Start;
  qvk::CNVec2 m_Goal;
  float m_fLength = 0.0f;
};

// The result of a route search (start, goal and points) as world positions.
void LatticePathToWorldPath(const CFieldMapData& map, CWorldPath* pOut, const CRoutePath& path);
// The length in lattice units of a route search's result points; 0 for
// fewer than two.
float LatticePolylineLength(const CRoutePath& path);
