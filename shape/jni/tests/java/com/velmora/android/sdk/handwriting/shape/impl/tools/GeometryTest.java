package com.velmora.android.sdk.handwriting.shape.impl.tools;

import static com.velmora.android.sdk.handwriting.shape.impl.tools.Points.points;
import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import org.junit.Test;

/** PointF and RectF natives: every formula as a table of cases, exact in float. */
public class GeometryTest {
  private static final float NAN = Float.NaN;

  /** The rectangle's left, top, right and bottom. */
  static float[] sides(RectF r) {
    PointF lt = r.getLeftTop();
    PointF rb = r.getRightBottom();
    float[] s = {lt.getX(), lt.getY(), rb.getX(), rb.getY()};
    lt.delete();
    rb.delete();
    return s;
  }

  private static void assertRect(String what, float[] expected, RectF r) {
    assertArrayEquals(what, expected, sides(r), 0.0f);
    r.delete();
  }

  @Test
  public void isPointCloseIsInclusiveOnTheSquaredDistance() {
    // {x, y, other x, other y, distance, expected (1 true)}
    float[][] rows = {
      {1, 1, 1, 1, 0, 1}, // a point with itself at distance 0
      {0, 0, 2, 0, 2, 1}, // on the circle
      {0, 0, 2, 0, -2, 1}, // a negative distance acts like its absolute value
      {0, 0, 2, 0, -1.9f, 0},
      {0, 0, 3, 4, 5, 1}, // 9 + 16 <= 25
      {0, 0, 3, 4, 4.99f, 0},
      {0, 0, NAN, 0, 100, 0}, // NaN anywhere: false
      {0, 0, 1, 0, NAN, 0},
    };
    for (float[] r : rows) {
      PointF p = new PointF(r[0], r[1]);
      PointF q = new PointF(r[2], r[3]);
      assertEquals(java.util.Arrays.toString(r), r[5] == 1, p.isPointClose(q, r[4]));
      p.delete();
      q.delete();
    }
  }

  @Test
  public void farthestPointKeepsTheFirstOfTiesAndStaysInBounds() {
    PointF self = new PointF(0, 0);
    PointFVector ties = points(0, 0, 3, 4, 4, 3, 0, 5, 1, 1);
    PointFVector copies = points(0, 0, 0, 0, 0, 0);
    PointFVector empty = new PointFVector();
    // {vector, first, last, expected}
    Object[][] rows = {
      {ties, 0L, 4L, 1L}, // 25, 25, 25: the lowest index
      {ties, 2L, 4L, 2L},
      {ties, 4L, 4L, 4L},
      {ties, 3L, 1L, 3L}, // first > last: first
      {copies, 1L, 2L, 1L}, // only copies of self: first
      // A last at or past the size stops at the last point.
      {ties, 0L, 5L, 1L},
      {ties, 4L, 1000L, 4L},
      {ties, 0L, -1L, 1L}, // -1 is the 32-bit size 2^32 - 1
      {ties, 4L, (1L << 32) + 4, 4L}, // only the low word counts: last 4
      {empty, 0L, 3L, 0L},
    };
    for (Object[] r : rows) {
      long got = self.getFarthestPointIndex((PointFVector) r[0], (Long) r[1], (Long) r[2]);
      assertEquals(r[1] + ".." + r[2], (long) (Long) r[3], got);
    }
    ties.delete();
    copies.delete();
    empty.delete();
    self.delete();
  }

  @Test
  public void pointComparisonAndValidity() {
    // {x1, y1, x2, y2, compare}
    float[][] pairs = {
      {1, 1, 1.0000001f, 1, 1}, // within 5 x FLT_EPSILON
      {1, 1, 1, 1 + 1e-7f, 1},
      {1, 1, 1.000001f, 1, 0}, // 9.5e-7 apart
      {0, 0, 5.9e-7f, 0, 1},
      {0, 0, 6.0e-7f, 0, 0},
      {NAN, 0, NAN, 0, 0},
      {Float.POSITIVE_INFINITY, 0, Float.POSITIVE_INFINITY, 0, 1},
    };
    for (float[] r : pairs) {
      PointF a = new PointF(r[0], r[1]);
      PointF b = new PointF(r[2], r[3]);
      assertEquals(java.util.Arrays.toString(r), r[4] == 1, a.compare(b));
      a.delete();
      b.delete();
    }

    // {x, y, valid}
    float[][] points = {
      {0, 0, 1},
      {Float.MAX_VALUE, 0, 1},
      {Float.MAX_VALUE, Float.MAX_VALUE, 0}, // the infinite point
      {NAN, 0, 0},
      {0, NAN, 0},
      {Float.POSITIVE_INFINITY, 0, 0},
      {0, Float.NEGATIVE_INFINITY, 0},
    };
    for (float[] r : points) {
      PointF p = new PointF(r[0], r[1]);
      assertEquals(java.util.Arrays.toString(r), r[2] == 1, p.isValid());
      p.delete();
    }
    PointF infinite = PointF.infinitePoint();
    assertEquals(Float.MAX_VALUE, infinite.getX(), 0.0f);
    assertEquals(Float.MAX_VALUE, infinite.getY(), 0.0f);
    assertFalse(infinite.isValid());
    infinite.setY(1);
    assertTrue(infinite.isValid());
    infinite.delete();
  }

  @Test
  public void rectanglesAreMadeNormalized() {
    assertRect("(10, 10, 0, 0)", new float[] {0, 0, 10, 10}, new RectF(10, 10, 0, 0));
    assertRect("default", new float[] {0, 0, 0, 0}, new RectF());
    PointF a = new PointF(5, 1);
    PointF b = new PointF(2, 7);
    assertRect("corners", new float[] {2, 1, 5, 7}, new RectF(a, b));
    assertRect("makeRect points", new float[] {2, 1, 5, 7}, RectF.makeRect(a, b));
    assertRect("makeRect values", new float[] {2, 1, 5, 7}, RectF.makeRect(5, 1, 2, 7));
    // Width and height are the larger minus the smaller value, in float.
    RectF r = new RectF(0.7f, 1.3f, 0.1f, 0.2f);
    assertEquals(0.7f - 0.1f, r.getWidth(), 0.0f);
    assertEquals(1.3f - 0.2f, r.getHeight(), 0.0f);
    // Corners come out as independent copies.
    PointF lt = r.getLeftTop();
    lt.setX(99);
    lt.delete();
    assertEquals(0.1f, sides(r)[0], 0.0f);
    r.delete();
    a.delete();
    b.delete();
  }

  @Test
  public void containmentIsInclusiveAndValidityStrict() {
    RectF line = new RectF(5, 0, 5, 10); // zero width
    assertFalse(line.isValid());
    // {x, y, contained}
    float[][] rows = {{5, 0, 1}, {5, 10, 1}, {5, 5, 1}, {5.0001f, 5, 0}, {5, 10.0001f, 0}, {NAN, 5, 0}};
    for (float[] p : rows) {
      PointF q = new PointF(p[0], p[1]);
      assertEquals(java.util.Arrays.toString(p), p[2] == 1, line.containsPoint(q));
      q.delete();
    }
    line.delete();
    RectF square = new RectF(0, 0, 10, 10);
    assertTrue(square.isValid());
    square.delete();
  }

  @Test
  public void overlapIsStrict() {
    // {other rectangle, overlaps (0, 0, 10, 10)}
    float[][] rows = {
      {10, 0, 20, 10, 0}, // shares an edge
      {10, 10, 20, 20, 0}, // shares a corner
      {9.5f, 0, 20, 10, 1},
      {2, 2, 3, 3, 1}, // inside
      {0, 11, 10, 12, 0},
    };
    RectF base = new RectF(0, 0, 10, 10);
    for (float[] r : rows) {
      RectF other = new RectF(r[0], r[1], r[2], r[3]);
      assertEquals(java.util.Arrays.toString(r), r[4] == 1, base.areOverlap(other));
      assertEquals(java.util.Arrays.toString(r), r[4] == 1, other.areOverlap(base));
      other.delete();
    }
    base.delete();
  }

  @Test
  public void extendAndMergeBounds() {
    RectF base = new RectF(0, 0, 10, 10);
    // {delta, expected left, top, right, bottom}
    float[][] rows = {
      {-5, 0, 0, 0, 0}, // collapses to the all-zero rectangle
      {-6, 0, 0, 0, 0},
      {-4, 4, 4, 6, 6},
      {1, -1, -1, 11, 11},
      {0, 0, 0, 10, 10},
    };
    for (float[] r : rows) {
      assertRect("extend by " + r[0], new float[] {r[1], r[2], r[3], r[4]}, base.extendBounds(r[0]));
    }
    // A NaN does not select the all-zero rectangle.
    float[] nan = sides(base.extendBounds(NAN));
    assertTrue(Float.isNaN(nan[0]) && Float.isNaN(nan[3]));
    // Only the height collapses.
    RectF flat = new RectF(0, 0, 10, 1);
    assertRect("flat by -1", new float[] {0, 0, 0, 0}, flat.extendBounds(-1));
    flat.delete();

    RectF zero = new RectF();
    RectF small = new RectF(5, 5, 6, 6);
    assertRect("zero with (5, 5, 6, 6)", new float[] {0, 0, 6, 6}, zero.mergeBounds(small));
    assertRect("(5, 5, 6, 6) with zero", new float[] {0, 0, 6, 6}, small.mergeBounds(zero));
    RectF far = new RectF(-3, 8, 1, 20);
    assertRect("base with far", new float[] {-3, 0, 10, 20}, base.mergeBounds(far));
    far.delete();
    zero.delete();
    small.delete();
    base.delete();
  }

  @Test
  public void rectangleComparisonIsTolerantPerCorner() {
    RectF a = new RectF(1, 1, 2, 2);
    // {other, equal}
    float[][] rows = {
      {1.0000001f, 1, 2, 2, 1},
      {1, 1, 2, 2.0000002f, 1},
      {1, 1, 2.000001f, 2, 0},
      {1, 1.000001f, 2, 2, 0},
    };
    for (float[] r : rows) {
      RectF b = new RectF(r[0], r[1], r[2], r[3]);
      assertEquals(java.util.Arrays.toString(r), r[4] == 1, a.compare(b));
      b.delete();
    }
    a.delete();
  }

  private static void expectNull(String what, String message, Runnable action) {
    try {
      action.run();
      fail(what);
    } catch (NullPointerException e) {
      assertEquals(what, message, e.getMessage());
    }
  }

  @Test
  public void nullArgumentsRaiseTheirTexts() {
    PointF p = new PointF(1, 2);
    RectF r = new RectF(0, 0, 1, 1);
    String point = "NRR::Point< float > const & reference is null";
    String corner = "NRR::Rect< float >::PointType const & reference is null";
    expectNull("isPointClose", point, () -> p.isPointClose(null, 1));
    expectNull("compare", "NRR::Point< NRR::Float > const & reference is null", () -> p.compare(null));
    expectNull("farthest", "std::vector< NRR::Point< float > > const & reference is null",
        () -> p.getFarthestPointIndex(null, 0, 1));
    expectNull("containsPoint", point, () -> r.containsPoint(null));
    expectNull("areOverlap", "NRR::Rect< float > const & reference is null", () -> r.areOverlap(null));
    expectNull("mergeBounds", "NRR::Rect< float > const & reference is null", () -> r.mergeBounds(null));
    expectNull("RectF compare", "NRR::Rect< NRR::Float > const & reference is null", () -> r.compare(null));
    expectNull("corners, first null", corner, () -> new RectF(null, p));
    expectNull("corners, second null", corner, () -> new RectF(p, null));
    expectNull("makeRect, second null", corner, () -> RectF.makeRect(p, null));
    // Two null objects: the first in declaration order, here the receiver, decides.
    expectNull("null receiver and argument", "NRR::PointF receiver is null",
        () -> RecognitionEngineJNI.PointF_isPointClose(0, null, 0, null, 1));
    expectNull("null rectangle and point", "NRR::RectF receiver is null",
        () -> RecognitionEngineJNI.RectF_containsPoint(0, null, 0, null));

    // A freed proxy arrives as a null receiver: refused before anything is read or written.
    p.delete();
    expectNull("getX after delete", "NRR::PointF receiver is null", () -> p.getX());
    expectNull("setX after delete", "NRR::PointF receiver is null", () -> p.setX(1));
    r.delete();
    expectNull("extendBounds after delete", "NRR::RectF receiver is null", () -> r.extendBounds(1));
  }
}
