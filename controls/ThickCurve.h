#pragma once
#include <algorithm>
#include <cmath>

// The geometry of the history's outline: the curve through (x0 + i, ys[i])
// for i = 0 .. n - 1, an edge offset by `thickness` along each forward
// segment's normal (below the curve, y growing downwards), and rungs between
// the two a quarter pixel apart along the larger motion, so that the band
// between them is filled without gaps. Hands every line, in drawing order,
// to line(x1, y1, x2, y2). Reads ys[0..n]: point n only for the last
// direction. Nothing is drawn for n < 2 (n - 1 segments).
template <class Line>
void TraceThickCurve(int x0, const float* ys, int n, float thickness, Line&& line) {
  if (n < 1) return;
  struct Point {
    float x, y, qx, qy;
  };
  auto pointAt = [&](int i) {
    const float x = static_cast<float>(x0 + i);
    const float dx = static_cast<float>(x0 + i + 1) - x;
    const float dy = ys[i + 1] - ys[i];
    const float k = thickness / std::sqrt(dx * dx + dy * dy);
    return Point{x, ys[i], x - k * dy, ys[i] + k * dx};
  };
  Point prev = pointAt(0);
  for (int i = 1; i < n; ++i) {
    const Point p = pointAt(i);
    line(prev.x, prev.y, p.x, p.y);
    const float m = std::max({std::fabs(p.x - prev.x), std::fabs(p.qx - prev.qx),
                              std::fabs(p.y - prev.y), std::fabs(p.qy - prev.qy)});
    if (std::isfinite(m)) {
      const int rungs = static_cast<int>(4.0f * m);
      for (int j = 0; j <= rungs; ++j) {
        const float f = static_cast<float>(j) / (4.0f * m);
        line(prev.x + f * (p.x - prev.x), prev.y + f * (p.y - prev.y),
             prev.qx + f * (p.qx - prev.qx), prev.qy + f * (p.qy - prev.qy));
      }
    }
    line(prev.qx, prev.qy, p.qx, p.qy);
    prev = p;
  }
}
