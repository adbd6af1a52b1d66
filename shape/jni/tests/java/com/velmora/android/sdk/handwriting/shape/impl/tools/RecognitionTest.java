package com.velmora.android.sdk.handwriting.shape.impl.tools;

import static com.velmora.android.sdk.handwriting.shape.impl.tools.Points.expectNull;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertTrue;

import inkshapetest.InkshapeProbe;
import java.util.ArrayList;
import java.util.List;
import org.junit.Test;

/** Shape recognition from Java: contexts, the recognizer on generated strokes, results read back. */
public class RecognitionTest {
  private static final int CIRCLE = 1;
  private static final int LINE = 14;
  private static final int SQUARE = 25;

  /** What the probe writes for the C++ recognizer, here from what the natives hand out. */
  static String digest(RecognitionResultVector results) {
    StringBuilder out = new StringBuilder();
    for (int i = 0; i < results.size(); ++i) {
      RecognitionResult r = results.get(i);
      out.append('r');
      SizeTVector indexes = r.getIndexesOfGestures();
      for (int k = 0; k < indexes.size(); ++k) {
        out.append(indexes.get(k)).append(',');
      }
      ShapeInfoVector shapes = r.getShapeInfos();
      for (int s = 0; s < shapes.size(); ++s) {
        ShapeInfo shape = shapes.get(s);
        PointFVector points = shape.getRecognizedPointsByRef();
        out.append(';').append(shape.getShapeType()).append('/')
            .append(Float.floatToRawIntBits(shape.getRelevance())).append('/').append(points.size());
        for (int p = 0; p < points.size(); ++p) {
          PointF point = points.get(p);
          out.append(' ').append(Float.floatToRawIntBits(point.getX()))
              .append(' ').append(Float.floatToRawIntBits(point.getY()));
        }
      }
      out.append('\n');
    }
    return out.toString();
  }

  private static VectorPointFVectors drawing() {
    StrokeGenerator g = new StrokeGenerator(7, 0.8f);
    return StrokeGenerator.strokes(
        g.square(20, 20, 160), g.circle(420, 100, 80), g.line(40, 400, 460, 420));
  }

  private static String firstCandidateName(RecognitionResult r) {
    return r.getShapeInfos().get(0).shapeTypeToString();
  }

  @Test
  public void generatedStrokesAreRecognizedAsTheCppRecognizerDoes() {
    VectorPointFVectors strokes = drawing();
    RecognitionContext context = new RecognitionContext(160);
    ShapeRecognizerV2 recognizer = new ShapeRecognizerV2();
    RecognitionResultVector results = recognizer.recognize(strokes, context);

    String[] expected = {"Square", "Circle", "Line"};
    assertEquals(3, results.size());
    for (int i = 0; i < results.size(); ++i) {
      RecognitionResult r = results.get(i);
      SizeTVector indexes = r.getIndexesOfGestures();
      assertEquals("one stroke per shape", 1, indexes.size());
      int stroke = (int) indexes.get(0);
      assertEquals("stroke " + stroke, expected[stroke], firstCandidateName(r));
    }
    assertEquals(InkshapeProbe.recognizeDigest(VectorPointFVectors.getCPtr(strokes),
        RecognitionContext.getCPtr(context)), digest(results));
    // The recognizer keeps nothing: a second run gives the same answer.
    RecognitionResultVector again = recognizer.recognize(strokes, context);
    assertEquals(digest(results), digest(again));

    again.delete();
    results.delete();
    recognizer.delete();
    context.delete();
    strokes.delete();
  }

  @Test
  public void aContextWithoutCircleNeverReturnsCircle() {
    ShapeTypeVector enabled = new ShapeTypeVector();
    enabled.add(SQUARE);
    enabled.add(LINE);
    RecognitionContext context = new RecognitionContext(160, enabled);
    assertFalse(context.isShapeAvailable(CIRCLE));
    assertTrue(context.isShapeAvailable(SQUARE));
    VectorPointFVectors strokes = drawing();
    RecognitionResultVector results = new ShapeRecognizerV2().recognize(strokes, context);
    List<Integer> seen = new ArrayList<>();
    for (int i = 0; i < results.size(); ++i) {
      ShapeInfoVector shapes = results.get(i).getShapeInfos();
      for (int s = 0; s < shapes.size(); ++s) {
        seen.add(shapes.get(s).getShapeType());
      }
    }
    assertFalse(seen.toString(), seen.contains(CIRCLE));
    assertTrue(seen.toString(), seen.contains(SQUARE));
    assertEquals(InkshapeProbe.recognizeDigest(VectorPointFVectors.getCPtr(strokes),
        RecognitionContext.getCPtr(context)), digest(results));
    results.delete();
    strokes.delete();
    context.delete();
    enabled.delete();
  }

  @Test
  public void anEmptyStrokeListGivesAValidEmptyVector() {
    VectorPointFVectors none = new VectorPointFVectors();
    RecognitionContext context = new RecognitionContext(160);
    long handle = RecognitionEngineJNI.ShapeRecognizerV2_recognize(
        RecognitionEngineJNI.new_ShapeRecognizerV2(), null, VectorPointFVectors.getCPtr(none), none,
        RecognitionContext.getCPtr(context), context);
    assertNotEquals(0, handle);
    RecognitionResultVector results = new RecognitionResultVector(handle, true);
    assertEquals(0, results.size());
    results.delete();
    context.delete();
    none.delete();
  }

  @Test
  public void contextsKeepResolutionModeAndTypes() {
    ShapeTypeVector enabled = new ShapeTypeVector();
    enabled.add(SQUARE);
    // {ppi given, ppi read back}: the int crosses as the stored float; beyond the int range it is clamped.
    int[][] rows = {{160, 160}, {0, 0}, {-3, -3}, {16777216, 16777216}, {16777217, 16777216},
      {Integer.MAX_VALUE, Integer.MAX_VALUE}, {Integer.MIN_VALUE, Integer.MIN_VALUE}};
    for (int[] r : rows) {
      RecognitionContext plain = new RecognitionContext(r[0]);
      RecognitionContext withMode = new RecognitionContext(r[0], enabled, 3);
      RecognitionContext copy = new RecognitionContext(withMode);
      assertEquals("ppi " + r[0], r[1], plain.getPPI());
      assertEquals("ppi " + r[0], r[1], copy.getPPI());
      assertEquals(0, plain.getRecognitionMode());
      assertEquals(3, copy.getRecognitionMode());
      assertTrue(copy.isShapeAvailable(SQUARE));
      assertFalse(copy.isShapeAvailable(CIRCLE));
      assertFalse(copy.shouldRecognize(CIRCLE));
      assertTrue(plain.isShapeAvailable(CIRCLE));
      plain.delete();
      withMode.delete();
      copy.delete();
    }
    RecognitionContext modeZero = new RecognitionContext(96, enabled);
    assertEquals(0, modeZero.getRecognitionMode());
    assertEquals(96, modeZero.getPPI());
    modeZero.delete();
    enabled.delete();
  }

  @Test
  public void nullArgumentsAreNamedLeftToRight() {
    RecognitionContext context = new RecognitionContext(160);
    VectorPointFVectors strokes = new VectorPointFVectors();
    ShapeRecognizerV2 recognizer = new ShapeRecognizerV2();
    expectNull("NRR::VectorPointFVectors const & reference is null", () -> recognizer.recognize(null, null));
    expectNull("NRR::Recognition::RecognitionContext const & reference is null",
        () -> recognizer.recognize(strokes, null));
    expectNull("NRR::Recognition::ShapeTypeVector const & reference is null",
        () -> new RecognitionContext(160, null, 1));
    expectNull("NRR::Recognition::ShapeTypeVector const & reference is null",
        () -> new RecognitionContext(160, null));
    expectNull("NRR::Recognition::RecognitionContext const & reference is null",
        () -> new RecognitionContext((RecognitionContext) null));
    // A freed recognizer reads nothing.
    recognizer.delete();
    expectNull("NRR::Recognition::ShapeRecognizerV2 receiver is null", () -> recognizer.recognize(strokes, context));
    strokes.delete();
    context.delete();
    RecognitionEngineJNI.delete_RecognitionContext(0);
    RecognitionEngineJNI.delete_ShapeRecognizerV2(0);
    RecognitionEngineJNI.delete_RecognitionResult(0);
  }
}
