package com.velmora.android.sdk.handwriting.shape.impl.tools;

import static com.velmora.android.sdk.handwriting.shape.impl.tools.Points.coordinates;
import static com.velmora.android.sdk.handwriting.shape.impl.tools.Points.expectNull;
import static com.velmora.android.sdk.handwriting.shape.impl.tools.Points.points;
import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import org.junit.Test;

/** ShapeInfo and RecognitionResult natives: copies and clones, defaults, names, texts and shapes
 *  without geometry. */
public class ShapeInfoTest {
  private static final int CIRCLE = 1;
  private static final int RECTANGLE = 26;

  private static float[] recognizedPoints(ShapeInfo s) {
    PointFVector v = s.getRecognizedPoints();
    float[] xy = coordinates(v);
    v.delete();
    return xy;
  }

  private static ShapeInfo rectangle() {
    RectF bounds = new RectF(0, 0, 100, 60);
    ShapeInfo s = new ShapeInfo(RECTANGLE, bounds);
    bounds.delete();
    return s;
  }

  @Test
  public void aCopySharesGeometryAndACloneDoesNot() {
    ShapeInfo source = rectangle();
    source.setTrace("drawn by hand");
    source.setRelevance(0.5f);
    ShapeInfo copy = new ShapeInfo(source);
    ShapeInfo clone = source.clone();
    assertEquals("drawn by hand", copy.getTrace());
    assertEquals("", clone.getTrace());
    assertEquals(0.5f, clone.getRelevance(), 0.0f);
    assertEquals(RECTANGLE, clone.getShapeType());
    assertTrue(clone.compare(source));

    float[] before = recognizedPoints(source);
    PointFVector moved = points(1, 2, 3, 4, 5, 6);
    copy.setRecognizedPoints(moved);
    assertArrayEquals(new float[] {1, 2, 3, 4, 5, 6}, recognizedPoints(source), 0.0f);
    assertArrayEquals(before, recognizedPoints(clone), 0.0f);
    PointFVector other = points(9, 9);
    clone.setRecognizedPoints(other);
    assertArrayEquals(new float[] {1, 2, 3, 4, 5, 6}, recognizedPoints(source), 0.0f);

    // Relevance and trace stay with each copy; the inner list shows later changes of the geometry.
    PointFVector byRef = source.getRecognizedPointsByRef();
    copy.setRelevance(0.25f);
    copy.setTrace("copy");
    assertEquals(0.5f, source.getRelevance(), 0.0f);
    assertEquals("drawn by hand", source.getTrace());
    copy.setRecognizedPoints(other);
    assertArrayEquals(new float[] {9, 9}, coordinates(byRef), 0.0f);

    moved.delete();
    other.delete();
    clone.delete();
    copy.delete();
    source.delete();
  }

  @Test
  public void countMadeVectorSharesOneGeometry() {
    ShapeInfoVector v = new ShapeInfoVector(3);
    PointFVector p = points(7, 8);
    v.get(0).setRecognizedPoints(p);
    assertArrayEquals(new float[] {7, 8}, recognizedPoints(v.get(2)), 0.0f);
    assertArrayEquals(new float[] {7, 8}, recognizedPoints(v.get(1)), 0.0f);
    p.delete();
    v.delete();
  }

  @Test
  public void defaultsAndNames() {
    ShapeInfo none = new ShapeInfo();
    PointFVector p = points(0, 0, 10, 10);
    ShapeInfo defaulted = new ShapeInfo(CIRCLE, p);
    ShapeInfo given = new ShapeInfo(CIRCLE, p, 0.75f);
    assertEquals(1.0f, ShapeInfo.getDefaultRelevance(), 0.0f);
    assertEquals(0.0f, none.getRelevance(), 0.0f);
    assertEquals(0, none.getShapeType());
    assertFalse(none.isValid());
    assertEquals(1.0f, defaulted.getRelevance(), 0.0f);
    assertEquals(0.75f, given.getRelevance(), 0.0f);
    assertEquals("Circle", defaulted.shapeTypeToString());
    assertTrue(defaulted.isValid());
    // {id, name}: an id without a name gives the empty string, never null.
    Object[][] names = {{1, "Circle"}, {25, "Square"}, {0, "Unknown"}, {-1, ""}, {109, ""}, {1000, ""}};
    for (Object[] n : names) {
      assertEquals("id " + n[0], n[1], ShapeInfo.nameByType((Integer) n[0]));
    }
    p.delete();
    given.delete();
    defaulted.delete();
    none.delete();
  }

  @Test
  public void adjustToAxisWithoutToleranceUsesFifteenDegrees() {
    float[] angles = {0.1f, 0.2617f, 0.2618f, 0.3f, -0.2f, 1.0f};
    for (float a : angles) {
      ShapeInfo withDefault = rectangle();
      ShapeInfo withTolerance = rectangle();
      PointF center = new PointF(50, 30);
      withDefault.setAngle(a, center);
      withTolerance.setAngle(a, center);
      center.delete();
      assertEquals("angle " + a, withTolerance.adjustToAxis(0.2617994f), withDefault.adjustToAxis());
      assertArrayEquals("angle " + a, recognizedPoints(withTolerance), recognizedPoints(withDefault), 0.0f);
      assertEquals("angle " + a, withTolerance.angle(), withDefault.angle(), 0.0f);
      withDefault.delete();
      withTolerance.delete();
    }
  }

  @Test
  public void tracesCrossAsJavaStrings() {
    ShapeInfo s = new ShapeInfo();
    String[] texts = {"", "plain", "Umlaut \u00fc, Kreis \u5186, Nul \u0000 inside"};
    for (String t : texts) {
      s.setTrace(t);
      assertEquals(t, s.getTrace());
    }
    s.delete();
  }

  @Test
  public void nullArgumentsRaiseTheirTexts() {
    ShapeInfo s = rectangle();
    s.setTrace("kept");
    float[] before = recognizedPoints(s);
    expectNull("null string", () -> s.setTrace(null));
    expectNull("Attempt to dereference null NRR::PointF const", () -> s.setAngle(1.0f, null));
    expectNull("NRR::PointFVector const & reference is null", () -> s.setRecognizedPoints(null));
    expectNull("NRR::Recognition::ShapeInfo const & reference is null", () -> s.compare(null));
    expectNull("NRR::Recognition::ShapeInfo const & reference is null", () -> new ShapeInfo((ShapeInfo) null));
    expectNull("NRR::PointFVector const & reference is null", () -> new ShapeInfo(1, (PointFVector) null));
    expectNull("NRR::PointFVector const & reference is null", () -> new ShapeInfo(1, (PointFVector) null, 0.5f));
    expectNull("NRR::PointFVector const & reference is null", () -> new ShapeInfo(1, null, 2, 0.5f));
    expectNull("NRR::RectF const & reference is null", () -> new ShapeInfo(1, (RectF) null));
    expectNull("NRR::RectF const & reference is null", () -> new ShapeInfo(1, (RectF) null, 0.5f));
    expectNull("NRR::Recognition::ShapeInfoVector const & reference is null",
        () -> new RecognitionResult(null, null));
    ShapeInfoVector noShapes = new ShapeInfoVector();
    expectNull("NRR::SizeTVector const & reference is null", () -> new RecognitionResult(noShapes, null));
    noShapes.delete();
    expectNull("NRR::Recognition::RecognitionResult const & reference is null",
        () -> new RecognitionResult((RecognitionResult) null));
    assertEquals("kept", s.getTrace());
    assertArrayEquals(before, recognizedPoints(s), 0.0f);
    s.delete();
    RecognitionEngineJNI.delete_ShapeInfo(0);
  }

  @Test
  public void aResultFromTwoVectorsHoldsCopies() {
    ShapeInfoVector shapes = new ShapeInfoVector();
    RectF square = new RectF(0, 0, 10, 10);
    ShapeInfo circle = new ShapeInfo(CIRCLE, square);
    square.delete();
    shapes.add(circle);
    SizeTVector indexes = new SizeTVector();
    indexes.add(4);
    RecognitionResult result = new RecognitionResult(shapes, indexes);
    shapes.clear();
    indexes.set(0, 9);
    indexes.add(5);
    assertEquals(1, result.getShapeInfos().size());
    assertEquals(CIRCLE, result.getShapeInfos().get(0).getShapeType());
    assertEquals(1, result.getIndexesOfGestures().size());
    assertEquals(4, result.getIndexesOfGestures().get(0));

    // A copy of the result is its own; the inner lists are the result's members.
    RecognitionResult copy = new RecognitionResult(result);
    result.getIndexesOfGestures().add(6);
    assertEquals(2, result.getIndexesOfGestures().size());
    assertEquals(1, copy.getIndexesOfGestures().size());
    RecognitionResult empty = new RecognitionResult();
    assertEquals(0, empty.getShapeInfos().size());
    assertEquals(0, empty.getIndexesOfGestures().size());

    empty.delete();
    copy.delete();
    result.delete();
    indexes.delete();
    circle.delete();
    shapes.delete();
  }

  @Test
  public void generatedOutlinesComeFromTheGeometry() {
    RectF square = new RectF(0, 0, 100, 100);
    ShapeInfo circle = new ShapeInfo(CIRCLE, square);
    square.delete();
    VectorPointFVectors outline = circle.generatePoints(40);
    assertTrue(outline.size() > 0);
    RectF bounds = circle.getBounds();
    assertEquals(100, bounds.getWidth(), 0.5f);
    bounds.delete();
    outline.delete();
    circle.delete();
  }

  // Shapes without geometry: ids outside the type list, which the factory has no entry for.
  private static final int[] NO_GEOMETRY = {109, 1000, -1};

  private static ShapeInfo withoutGeometry(int type) {
    PointFVector p = points(1, 1, 2, 2);
    ShapeInfo s = new ShapeInfo(type, p, 0.5f);
    p.delete();
    return s;
  }

  @Test
  public void withoutGeometryTheListIsTheShapesOwn() {
    for (int type : NO_GEOMETRY) {
      ShapeInfo a = withoutGeometry(type);
      ShapeInfo b = withoutGeometry(type);
      ShapeInfo copyOfA = new ShapeInfo(a);
      PointFVector listOfA = a.getRecognizedPointsByRef();
      assertEquals(0, listOfA.size());
      PointF grown = new PointF(5, 5);
      listOfA.add(grown);
      grown.delete();
      assertEquals(1, a.getRecognizedPointsByRef().size());
      assertEquals("type " + type, 0, b.getRecognizedPointsByRef().size());
      assertEquals("type " + type, 0, copyOfA.getRecognizedPointsByRef().size());
      ShapeInfo fresh = withoutGeometry(type);
      assertEquals("type " + type, 0, fresh.getRecognizedPointsByRef().size());
      assertEquals("", a.shapeTypeToString());
      fresh.delete();
      copyOfA.delete();
      b.delete();
      a.delete();
    }
  }

  @Test
  public void withoutGeometrySettersChangeNothing() {
    for (int type : NO_GEOMETRY) {
      ShapeInfo s = withoutGeometry(type);
      PointFVector p = points(3, 3, 4, 4);
      s.setRecognizedPoints(p);
      assertEquals("type " + type, 0, s.getRecognizedPointsByRef().size());
      assertEquals(0, recognizedPoints(s).length);
      PointF center = new PointF(0, 0);
      s.setAngle(1.0f, center);
      assertEquals(0.0f, s.angle(), 0.0f);
      assertFalse(s.adjustToAxis());
      assertEquals(type, s.getShapeType());
      assertTrue(s.isValid());
      center.delete();
      p.delete();
      s.delete();
    }
  }

  @Test
  public void withoutGeometryACloneHasNoneEither() {
    for (int type : NO_GEOMETRY) {
      ShapeInfo s = withoutGeometry(type);
      s.setTrace("t");
      ShapeInfo clone = s.clone();
      assertNotNull(clone);
      assertEquals(type, clone.getShapeType());
      assertEquals(0.5f, clone.getRelevance(), 0.0f);
      assertEquals("", clone.getTrace());
      assertEquals(0, clone.getRecognizedPointsByRef().size());
      VectorPointFVectors outline = clone.generatePoints(10);
      assertEquals(0, outline.size());
      assertFalse(clone.compare(s));
      outline.delete();
      clone.delete();
      s.delete();
    }
  }
}
