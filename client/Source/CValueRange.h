// The area an actor takes on the ground: a circle, or an ellipse with its
// axes along x and y inside a bounding circle, with containment and overlap
// tests that first try the bounding circles.
#pragma once

class CValueRange {
 public:
  // Valid, centred on the origin: a circle of radius a when a == b, else an
  // ellipse of radii a (x) and b (y).
  void Set(float a, float b);
  // The point lies within the area grown by the margin.
  bool Contains(float x, float y, float fMargin) const;
  // The two areas, grown by the margin, meet (never an area with itself).
  static bool Overlaps(const CValueRange& a, const CValueRange& b, float fMargin);

  float m_fBound = 0.0f;
  float m_fCentreX = 0.0f;
  float m_fCentreY = 0.0f;
  float m_fRadiusX = 0.0f;
  float m_fRadiusY = 0.0f;
  bool m_bElliptic = false;
  bool m_bValid = false;

 private:
  // How far the area reaches from its centre in the direction of the angle.
  float ReachAt(float fAngle) const;
};
