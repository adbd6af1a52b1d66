package com.velmora.android.sdk.handwriting.shape.impl.tools;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.fail;

/**
 * For the tests: point lists between Java coordinate arrays and the natives' PointFVector, and the
 * check of a native's NullPointerException text.
 */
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

  /** The call must raise NullPointerException with exactly this message. */
  static void expectNull(String message, Runnable call) {
    try {
      call.run();
      fail("no exception, expected " + message);
    } catch (NullPointerException e) {
      assertEquals(message, e.getMessage());
    }
  }
}
