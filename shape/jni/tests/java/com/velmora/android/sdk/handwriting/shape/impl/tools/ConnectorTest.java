package com.velmora.android.sdk.handwriting.shape.impl.tools;

import static com.velmora.android.sdk.handwriting.shape.impl.tools.Points.coordinates;
import static com.velmora.android.sdk.handwriting.shape.impl.tools.Points.expectNull;
import static com.velmora.android.sdk.handwriting.shape.impl.tools.Points.points;
import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.fail;

import java.util.Arrays;
import org.junit.Test;

/** Connector natives: the recognizer on generated strokes, and ConnectorInfo built and edited from Java. */
public class ConnectorTest {
  private static float[] bends(ConnectorInfo c) {
    PointFVector v = c.getBendPoints();
    float[] xy = coordinates(v);
    v.delete();
    return xy;
  }

  private static float[] xy(PointF p) {
    float[] r = {p.getX(), p.getY()};
    p.delete();
    return r;
  }

  /** Every field of every result, floats exact. */
  private static String digest(ConnectorRecognitionResultVector results) {
    StringBuilder out = new StringBuilder();
    for (int i = 0; i < results.size(); ++i) {
      ConnectorRecognitionResult r = results.get(i);
      ConnectorInfo c = r.getConnectorInfo();
      out.append(c.getConnectorType()).append(' ').append(Arrays.toString(xy(c.getBeginPoint())))
          .append(Arrays.toString(xy(c.getEndPoint()))).append(c.getBeginPointType()).append(c.getEndPointType())
          .append(Arrays.toString(bends(c)));
      SizeTVector indexes = r.getIndexesOfGestures();
      for (int k = 0; k < indexes.size(); ++k) {
        out.append(' ').append(indexes.get(k));
      }
      out.append('\n');
    }
    return out.toString();
  }

  @Test
  public void aStraightStrokeIsOneStraightConnector() {
    PointFVector line = new StrokeGenerator(3, 0.5f).line(10, 10, 300, 120);
    PointF last = line.get((int) line.size() - 1);
    float[] lastPoint = {last.getX(), last.getY()};
    VectorPointFVectors strokes = StrokeGenerator.strokes(line);
    ConnectorRecognizer recognizer = new ConnectorRecognizer();
    ConnectorRecognitionResultVector results = recognizer.recognize(strokes, 160);
    assertEquals(1, results.size());
    ConnectorInfo c = results.get(0).getConnectorInfo();
    assertEquals(1, c.getConnectorType());
    assertArrayEquals(lastPoint, xy(c.getBeginPoint()), 0.0f);
    SizeTVector indexes = results.get(0).getIndexesOfGestures();
    assertEquals(1, indexes.size());
    assertEquals(0, indexes.get(0));
    results.delete();
    recognizer.delete();
    strokes.delete();
  }

  @Test
  public void everyStrokeOnceAndResolutionZeroIsTheDefault() {
    StrokeGenerator g = new StrokeGenerator(11, 0.6f);
    VectorPointFVectors strokes = StrokeGenerator.strokes(g.line(0, 0, 200, 0), g.line(0, 300, 0, 500),
        g.line(400, 400, 600, 560), g.line(300, 0, 300, 100));
    ConnectorRecognizer recognizer = new ConnectorRecognizer();
    ConnectorRecognitionResultVector at160 = recognizer.recognize(strokes, 160);
    int[] seen = new int[(int) strokes.size()];
    for (int i = 0; i < at160.size(); ++i) {
      SizeTVector indexes = at160.get(i).getIndexesOfGestures();
      for (int k = 0; k < indexes.size(); ++k) {
        seen[(int) indexes.get(k)]++;
      }
    }
    assertArrayEquals(new int[] {1, 1, 1, 1}, seen);
    ConnectorRecognitionResultVector atZero = recognizer.recognize(strokes, 0);
    assertEquals(digest(at160), digest(atZero));
    atZero.delete();
    at160.delete();
    recognizer.delete();
    strokes.delete();
  }

  @Test
  public void anEmptyStrokeListGivesAValidHandle() {
    VectorPointFVectors none = new VectorPointFVectors();
    long recognizer = RecognitionEngineJNI.new_ConnectorRecognizer();
    long handle = RecognitionEngineJNI.ConnectorRecognizer_recognize(
        recognizer, null, VectorPointFVectors.getCPtr(none), none, 160);
    assertNotEquals(0, handle);
    ConnectorRecognitionResultVector results = new ConnectorRecognitionResultVector(handle, true);
    assertEquals(0, results.size());
    results.delete();
    RecognitionEngineJNI.delete_ConnectorRecognizer(recognizer);
    none.delete();
  }

  @Test
  public void constructorsStoreTheirFields() {
    PointF a = new PointF(1, 2);
    PointF b = new PointF(3, 4);
    PointFVector bendList = points(5, 5, 6, 6);
    ConnectorInfo[] made = {
      new ConnectorInfo(), new ConnectorInfo(a, b), new ConnectorInfo(a, b, 3, 5),
      new ConnectorInfo(2, a, b, 1, 2, bendList),
    };
    // {connector type, begin x, begin y, end x, end y, begin type, end type, bend point count}
    float[][] expected = {
      {0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 2, 3, 4, 0, 0, 0}, {1, 1, 2, 3, 4, 3, 5, 0}, {2, 1, 2, 3, 4, 1, 2, 2},
    };
    a.setX(100);
    bendList.clear();
    for (int i = 0; i < made.length; ++i) {
      ConnectorInfo c = made[i];
      ConnectorInfo copy = new ConnectorInfo(c);
      for (ConnectorInfo k : new ConnectorInfo[] {c, copy}) {
        float[] begin = xy(k.getBeginPoint());
        float[] end = xy(k.getEndPoint());
        float[] row = {k.getConnectorType(), begin[0], begin[1], end[0], end[1], k.getBeginPointType(),
          k.getEndPointType(), bends(k).length / 2};
        assertArrayEquals("constructor " + i, expected[i], row, 0.0f);
      }
      copy.delete();
      c.delete();
    }
    bendList.delete();
    b.delete();
    a.delete();
  }

  @Test
  public void removeBendPointMovesTheLaterOnesDown() {
    // {index, bend points left}
    Object[][] rows = {
      {0L, new float[] {2, 2, 3, 3}},
      {2L, new float[] {1, 1, 2, 2}},
      {1L, new float[] {1, 1, 3, 3}},
      {1L << 32, new float[] {2, 2, 3, 3}}, // only the low 32 bits count: index 0
    };
    for (Object[] r : rows) {
      PointFVector list = points(1, 1, 2, 2, 3, 3);
      PointF p = new PointF();
      ConnectorInfo c = new ConnectorInfo(2, p, p, 0, 0, list);
      c.removeBendPoint((Long) r[0]);
      assertArrayEquals("index " + r[0], (float[]) r[1], bends(c), 0.0f);
      c.delete();
      p.delete();
      list.delete();
    }
  }

  @Test
  public void removeBendPointPastTheEndIsReportedAndChangesNothing() {
    long[] indexes = {3, 4, 1000, -1, Integer.MAX_VALUE, 0xFFFFFFFFL, (1L << 32) + 3};
    PointFVector list = points(1, 1, 2, 2, 3, 3);
    PointF p = new PointF();
    ConnectorInfo c = new ConnectorInfo(2, p, p, 0, 0, list);
    ConnectorInfo empty = new ConnectorInfo();
    for (long i : indexes) {
      for (ConnectorInfo k : new ConnectorInfo[] {c, empty}) {
        try {
          k.removeBendPoint(i);
          fail("index " + i + " accepted");
        } catch (IndexOutOfBoundsException e) {
          assertEquals("bend point index out of range", e.getMessage());
        }
      }
      assertArrayEquals("index " + i, new float[] {1, 1, 2, 2, 3, 3}, bends(c), 0.0f);
      assertEquals(0, bends(empty).length);
    }
    empty.delete();
    c.delete();
    p.delete();
    list.delete();
  }

  @Test
  public void settersCopyTheirArguments() {
    ConnectorInfo c = new ConnectorInfo();
    PointFVector list = points(1, 1, 2, 2);
    c.setBendPoints(list);
    list.clear();
    PointF extra = new PointF(9, 9);
    list.add(extra);
    assertArrayEquals(new float[] {1, 1, 2, 2}, bends(c), 0.0f);
    c.setBeginPoint(extra);
    c.setEndPoint(extra);
    extra.setX(-1);
    extra.delete();
    assertArrayEquals(new float[] {9, 9}, xy(c.getBeginPoint()), 0.0f);
    assertArrayEquals(new float[] {9, 9}, xy(c.getEndPoint()), 0.0f);
    // The list handed out is a copy too.
    PointFVector out = c.getBendPoints();
    out.clear();
    assertEquals(4, bends(c).length);
    out.delete();
    list.delete();
    c.delete();
  }

  @Test
  public void theResultsConnectorIsItsMember() {
    PointF a = new PointF(0, 0);
    PointF b = new PointF(10, 0);
    ConnectorInfo info = new ConnectorInfo(a, b);
    SizeTVector indexes = new SizeTVector();
    indexes.add(2);
    ConnectorRecognitionResult result = new ConnectorRecognitionResult(info, indexes);
    ConnectorRecognitionResult copy = new ConnectorRecognitionResult(result);
    info.setBeginPointType(7); // the result holds a copy of info
    indexes.add(3);

    ConnectorInfo inner = result.getConnectorInfo();
    inner.setBeginPointType(1);
    inner.setEndPointType(2);
    inner.setEndPoint(a);
    PointFVector bendList = points(5, 5);
    inner.setBendPoints(bendList);
    ConnectorInfo again = result.getConnectorInfo();
    assertEquals(1, again.getBeginPointType());
    assertEquals(2, again.getEndPointType());
    assertArrayEquals(new float[] {0, 0}, xy(again.getEndPoint()), 0.0f);
    assertArrayEquals(new float[] {5, 5}, bends(again), 0.0f);
    assertEquals(1, result.getIndexesOfGestures().size());
    assertEquals(0, copy.getConnectorInfo().getBeginPointType());
    assertEquals(0, bends(copy.getConnectorInfo()).length);
    ConnectorRecognitionResult empty = new ConnectorRecognitionResult();
    assertEquals(0, empty.getConnectorInfo().getConnectorType());
    assertEquals(0, empty.getIndexesOfGestures().size());

    empty.delete();
    bendList.delete();
    copy.delete();
    result.delete();
    indexes.delete();
    info.delete();
    b.delete();
    a.delete();
  }

  @Test
  public void nullArgumentsRaiseTheirTexts() {
    PointF p = new PointF();
    PointFVector list = new PointFVector();
    ConnectorInfo c = new ConnectorInfo();
    final String point = "NRR::PointF const & reference is null";
    final String pointList = "NRR::PointFVector const & reference is null";
    final String info = "NRR::Recognition::ConnectorInfo const & reference is null";
    expectNull(point, () -> new ConnectorInfo(null, p));
    expectNull(point, () -> new ConnectorInfo(p, null, 0, 0));
    expectNull(point, () -> new ConnectorInfo(1, null, null, 0, 0, null));
    expectNull(pointList, () -> new ConnectorInfo(1, p, p, 0, 0, null));
    expectNull(info, () -> new ConnectorInfo((ConnectorInfo) null));
    expectNull(point, () -> c.setBeginPoint(null));
    expectNull(point, () -> c.setEndPoint(null));
    expectNull(pointList, () -> c.setBendPoints(null));
    expectNull(info, () -> new ConnectorRecognitionResult(null, null));
    expectNull("NRR::SizeTVector const & reference is null", () -> new ConnectorRecognitionResult(c, null));
    expectNull("NRR::Recognition::ConnectorRecognitionResult const & reference is null",
        () -> new ConnectorRecognitionResult((ConnectorRecognitionResult) null));
    ConnectorRecognizer recognizer = new ConnectorRecognizer();
    expectNull("NRR::VectorPointFVectors const & reference is null", () -> recognizer.recognize(null, 160));
    recognizer.delete();
    c.delete();
    list.delete();
    p.delete();
    RecognitionEngineJNI.delete_ConnectorInfo(0);
    RecognitionEngineJNI.delete_ConnectorRecognitionResult(0);
    RecognitionEngineJNI.delete_ConnectorRecognizer(0);
  }
}
