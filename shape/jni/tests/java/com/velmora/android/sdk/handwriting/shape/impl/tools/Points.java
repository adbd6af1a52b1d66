package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** Point lists between Java coordinate arrays and the natives' PointFVector, for the tests. */
final class Points {
  private Points() {}

  /** A new vector of the points (x0, y0, x1, y1, ...); each point made for it is freed again. */
  static PointFVector points(float... xy) {
    PointFVector v = new PointFVector();
    for (int i = 0; i < xy.length; i += 2) {
      PointF p = new PointF(xy[i], xy[i + 1]);
      v.add(p);
      p.delete();
    }
    return v;
  }

  /** The vector's points as (x0, y0, x1, y1, ...). */
  static float[] coordinates(PointFVector v) {
    float[] xy = new float[(int) v.size() * 2];
    for (int i = 0; i < v.size(); ++i) {
      PointF p = v.get(i);
      xy[2 * i] = p.getX();
      xy[2 * i + 1] = p.getY();
    }
    return xy;
  }
}
