package com.velmora.android.sdk.handwriting.shape.impl.tools;

import java.util.Random;

/** Pen strokes built through the natives: squares, circles and straight lines with a little jitter. */
final class StrokeGenerator {
  private final Random random;
  private final float jitter;

  StrokeGenerator(long seed, float jitter) {
    this.random = new Random(seed);
    this.jitter = jitter;
  }

  private void add(PointFVector stroke, double x, double y) {
    float dx = jitter * (2 * random.nextFloat() - 1);
    float dy = jitter * (2 * random.nextFloat() - 1);
    PointF p = new PointF((float) x + dx, (float) y + dy);
    stroke.add(p);
    p.delete();
  }

  /** From (x0, y0) to (x1, y1), a point every 4 pixels. */
  PointFVector line(double x0, double y0, double x1, double y1) {
    PointFVector stroke = new PointFVector();
    int steps = Math.max(2, (int) (Math.hypot(x1 - x0, y1 - y0) / 4));
    for (int k = 0; k <= steps; ++k) {
      double t = (double) k / steps;
      add(stroke, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    }
    return stroke;
  }

  /** One closed stroke round a square with its top left corner at (x, y). */
  PointFVector square(double x, double y, double side) {
    double[][] corners = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
    PointFVector stroke = new PointFVector();
    for (int c = 0; c < 4; ++c) {
      int steps = (int) (side / 4);
      for (int k = c == 0 ? 0 : 1; k <= steps; ++k) {
        double t = (double) k / steps;
        add(stroke, corners[c][0] + (corners[c + 1][0] - corners[c][0]) * t,
            corners[c][1] + (corners[c + 1][1] - corners[c][1]) * t);
      }
    }
    return stroke;
  }

  /** One closed stroke round a circle. */
  PointFVector circle(double cx, double cy, double radius) {
    PointFVector stroke = new PointFVector();
    for (int k = 0; k <= 96; ++k) {
      double a = 2 * Math.PI * k / 96;
      add(stroke, cx + radius * Math.cos(a), cy + radius * Math.sin(a));
    }
    return stroke;
  }

  /** The strokes as one list; the given vectors are freed. */
  static VectorPointFVectors strokes(PointFVector... strokes) {
    VectorPointFVectors list = new VectorPointFVectors();
    for (PointFVector s : strokes) {
      list.add(s);
      s.delete();
    }
    return list;
  }
}
