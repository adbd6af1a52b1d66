package com.velmora.android.sdk.handwriting.shape.impl.tools;

import static com.velmora.android.sdk.handwriting.shape.impl.tools.Points.coordinates;
import static com.velmora.android.sdk.handwriting.shape.impl.tools.Points.expectNull;
import static com.velmora.android.sdk.handwriting.shape.impl.tools.Points.points;
import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import org.junit.Test;

/** Scene natives: styles and styled strokes, the scene and its objects, the scene recognizer and converter. */
public class SceneTest {
  private static SceneStrokeStyle style(int width, int color, int pen) {
    SceneStrokeStyle s = new SceneStrokeStyle();
    s.setWidth(width);
    s.setColor(color);
    s.setPen(pen);
    return s;
  }

  private static int[] values(SceneStrokeStyle s) {
    return new int[] {s.getWidth(), s.getColor(), s.getPen()};
  }

  @Test
  public void objectsComeBackInTheOrderAddedWithTheirStyles() {
    Scene scene = new Scene();
    assertEquals(0, scene.getChildCount());
    SceneStrokeStyle given = style(3, 0xFF00FF00, -7);
    PointFVector line = points(0, 0, 100, 0, 100, 100);
    RectF bounds = new RectF(0, 0, 50, 50);
    ShapeInfo circle = new ShapeInfo(1, bounds);
    PointF a = new PointF(0, 0);
    PointF b = new PointF(10, 10);
    ConnectorInfo connector = new ConnectorInfo(a, b);
    SceneObject[] added = {
      scene.addShapeObject(circle, given), scene.addPolylineObject(line, null), scene.addPolygonObject(line),
      scene.addConnectorObject(connector, given), scene.addShapeObject(circle),
    };
    int[][] styles = {{3, 0xFF00FF00, -7}, {0, 0, 0}, {0, 0, 0}, {3, 0xFF00FF00, -7}, {0, 0, 0}};
    given.setWidth(99); // the scene holds copies
    assertEquals(added.length, scene.getChildCount());
    for (int i = 0; i < added.length; ++i) {
      SceneObject child = scene.getChildAtIndex(i);
      assertEquals("object " + i, SceneObject.getCPtr(added[i]), SceneObject.getCPtr(child));
      assertArrayEquals("object " + i, styles[i], values(child.getStrokeStyle()));
    }
    // The upcast of 0 is 0 for every kind.
    assertEquals(0, RecognitionEngineJNI.SceneObjectShape_SWIGUpcast(0));
    assertEquals(0, RecognitionEngineJNI.SceneObjectPolyline_SWIGUpcast(0));
    assertEquals(0, RecognitionEngineJNI.SceneObjectPolygon_SWIGUpcast(0));
    assertEquals(0, RecognitionEngineJNI.SceneObjectConnector_SWIGUpcast(0));

    connector.delete();
    b.delete();
    a.delete();
    circle.delete();
    bounds.delete();
    line.delete();
    given.delete();
    scene.delete();
  }

  @Test
  public void gettersReachTheObjectsInTheSceneAndArgumentsAreCopied() {
    Scene scene = new Scene();
    RectF bounds = new RectF(0, 0, 40, 20);
    ShapeInfo rectangle = new ShapeInfo(26, bounds);
    bounds.delete();
    PointFVector line = points(0, 0, 10, 0);
    SceneObjectShape shape = scene.addShapeObject(rectangle);
    SceneObjectPolyline polyline = scene.addPolylineObject(line);
    SceneObjectPolygon polygon = scene.addPolygonObject(line);
    ConnectorInfo plain = new ConnectorInfo();
    SceneObjectConnector connector = scene.addConnectorObject(plain);
    plain.delete();

    // Freeing the shape information passed in, or changing the point list, changes nothing.
    int type = shape.getShapeInfo().getShapeType();
    float[] outline = coordinates(shape.getShapeInfo().getRecognizedPointsByRef());
    rectangle.delete();
    line.clear();
    assertEquals(type, shape.getShapeInfo().getShapeType());
    assertArrayEquals(outline, coordinates(shape.getShapeInfo().getRecognizedPointsByRef()), 0.0f);
    assertArrayEquals(new float[] {0, 0, 10, 0}, coordinates(polyline.getPoints()), 0.0f);

    // Changes through the members are the scene's.
    PointFVector moved = points(5, 5);
    shape.getShapeInfo().setRecognizedPoints(moved);
    PointF extra = new PointF(7, 7);
    polygon.getPoints().add(extra);
    extra.delete();
    connector.getConnectorInfo().setEndPointType(2);
    shape.getStrokeStyle().setColor(42);
    assertArrayEquals(new float[] {5, 5}, coordinates(shape.getShapeInfo().getRecognizedPoints()), 0.0f);
    assertEquals(3, polygon.getPoints().size());
    assertEquals(2, connector.getConnectorInfo().getEndPointType());
    assertEquals(42, scene.getChildAtIndex(0).getStrokeStyle().getColor());
    moved.delete();
    line.delete();
    scene.delete();
  }

  @Test
  public void anIndexPastTheObjectsIsReported() {
    Scene scene = new Scene();
    PointFVector line = points(0, 0, 10, 0);
    scene.addPolylineObject(line);
    for (long index : new long[] {1, 2, -1, 1L << 31}) {
      try {
        scene.getChildAtIndex(index);
        fail("index " + index + " accepted");
      } catch (IndexOutOfBoundsException e) {
        assertEquals("vector index out of range", e.getMessage());
      }
    }
    assertEquals(1, scene.getChildCount());
    line.delete();
    scene.delete();
  }

  @Test
  public void styledStrokesHoldCopies() {
    PointFVector p = points(1, 2, 3, 4);
    SceneStrokeStyle s = style(1, 2, 3);
    SceneStroke plain = new SceneStroke(p);
    SceneStroke styled = new SceneStroke(p, s);
    SceneStroke empty = new SceneStroke();
    p.clear();
    s.setPen(30);
    assertArrayEquals(new float[] {1, 2, 3, 4}, coordinates(styled.getPoints()), 0.0f);
    assertArrayEquals(new int[] {0, 0, 0}, values(plain.getStyle()));
    assertArrayEquals(new int[] {1, 2, 3}, values(styled.getStyle()));
    assertEquals(0, empty.getPoints().size());

    empty.setPoints(plain.getPoints());
    empty.setStyle(s);
    s.setWidth(10);
    assertEquals(2, empty.getPoints().size());
    assertArrayEquals(new int[] {1, 2, 30}, values(empty.getStyle()));
    empty.getStyle().setColor(5); // the member itself
    assertEquals(5, empty.getStyle().getColor());
    SceneStrokeStyle copy = new SceneStrokeStyle(empty.getStyle());
    assertArrayEquals(new int[] {1, 5, 30}, values(copy));

    // A null stroke is left alone; a null value is reported and the stroke keeps what it had.
    RecognitionEngineJNI.SceneStroke_points_set(0, null, PointFVector.getCPtr(p), p);
    RecognitionEngineJNI.SceneStroke_style_set(0, null, SceneStrokeStyle.getCPtr(s), s);
    expectNull("NRR::PointFVector const & reference is null", () -> empty.setPoints(null));
    expectNull("NRR::Beautifier::SceneStrokeStyle const & reference is null", () -> empty.setStyle(null));
    assertEquals(2, empty.getPoints().size());
    assertArrayEquals(new int[] {1, 5, 30}, values(empty.getStyle()));

    copy.delete();
    empty.delete();
    styled.delete();
    plain.delete();
    s.delete();
    p.delete();
  }

  private static SceneStrokeVector diagramStrokes() {
    StrokeGenerator g = new StrokeGenerator(5, 0.6f);
    PointFVector[] drawn = {g.square(20, 20, 150), g.circle(500, 95, 75), g.line(180, 95, 415, 95)};
    SceneStrokeVector strokes = new SceneStrokeVector();
    SceneStrokeStyle s = style(2, 0x112233, 1);
    for (PointFVector d : drawn) {
      SceneStroke stroke = new SceneStroke(d, s);
      strokes.add(stroke);
      stroke.delete();
      d.delete();
    }
    s.delete();
    return strokes;
  }

  /** Every converted stroke of the scene with its style, floats exact. */
  static String converted(Scene scene) {
    StringBuilder out = new StringBuilder();
    VectorSceneStrokeVector all = SceneConverter.convert2Strokes(scene);
    assertEquals(scene.getChildCount(), all.size());
    for (int o = 0; o < all.size(); ++o) {
      SceneStrokeVector strokes = all.get(o);
      for (int k = 0; k < strokes.size(); ++k) {
        SceneStroke st = strokes.get(k);
        out.append(java.util.Arrays.toString(values(st.getStyle())));
        for (float f : coordinates(st.getPoints())) {
          out.append(' ').append(Float.floatToRawIntBits(f));
        }
        out.append('\n');
      }
      out.append("--\n");
    }
    all.delete();
    return out.toString();
  }

  @Test
  public void sceneRecognitionModes() {
    assertArrayEquals(new int[] {0, 1, 2, 3}, new int[] {SceneRecognizer.SceneRecognitionMode_None(),
      SceneRecognizer.SceneRecognitionMode_Shapes(), SceneRecognizer.SceneRecognitionMode_Connectors(),
      SceneRecognizer.SceneRecognitionMode_ShapesAndConnectors()});
    SceneStrokeVector strokes = diagramStrokes();
    RecognitionContext context = new RecognitionContext(160);
    SceneRecognizer recognizer = new SceneRecognizer();
    Scene byDefault = new Scene();
    Scene mode3 = new Scene();
    Scene mode0 = new Scene();
    assertTrue(recognizer.recognize(byDefault, strokes, context));
    assertTrue(recognizer.recognize(mode3, strokes, context, 3));
    assertFalse(recognizer.recognize(mode0, strokes, context, 0));
    assertEquals(0, mode0.getChildCount());
    assertTrue(byDefault.getChildCount() >= 3);
    assertEquals(converted(mode3), converted(byDefault));
    // Every produced stroke carries its object's style, which came from the strokes.
    for (int i = 0; i < byDefault.getChildCount(); ++i) {
      assertArrayEquals(new int[] {2, 0x112233, 1}, values(byDefault.getChildAtIndex(i).getStrokeStyle()));
    }
    mode0.delete();
    mode3.delete();
    byDefault.delete();
    recognizer.delete();
    context.delete();
    strokes.delete();
  }

  @Test
  public void conversionOfOneObject() {
    Scene scene = new Scene();
    PointFVector bent = points(0, 0, 100, 0, 100, 80);
    SceneStrokeStyle s = style(4, 5, 6);
    scene.addPolylineObject(bent, s);
    SceneStrokeVector strokes = SceneConverter.convert2Strokes(scene, 0);
    assertEquals(2, strokes.size());
    for (int k = 0; k < strokes.size(); ++k) {
      assertEquals("straight segments become 5-point strokes", 5, strokes.get(k).getPoints().size());
      assertArrayEquals(new int[] {4, 5, 6}, values(strokes.get(k).getStyle()));
    }
    SceneStrokeVector past = SceneConverter.convert2Strokes(scene, scene.getChildCount());
    assertEquals(0, past.size());
    past.delete();
    strokes.delete();
    s.delete();
    bent.delete();
    scene.delete();
  }

  @Test
  public void nullArgumentsRaiseTheirTexts() {
    Scene scene = new Scene();
    SceneStrokeVector strokes = new SceneStrokeVector();
    RecognitionContext context = new RecognitionContext(160);
    SceneRecognizer recognizer = new SceneRecognizer();
    PointFVector p = new PointFVector();
    final String sceneText = "NRR::Beautifier::Scene & reference is null";
    expectNull("NRR::Recognition::ShapeInfo const & reference is null", () -> scene.addShapeObject(null));
    expectNull("NRR::PointFVector const & reference is null", () -> scene.addPolylineObject(null, null));
    expectNull("NRR::PointFVector const & reference is null", () -> scene.addPolygonObject(null));
    expectNull("NRR::Recognition::ConnectorInfo const & reference is null", () -> scene.addConnectorObject(null));
    expectNull(sceneText, () -> recognizer.recognize(null, null, null));
    expectNull("NRR::Beautifier::SceneStrokeVector const & reference is null",
        () -> recognizer.recognize(scene, null, null, 3));
    expectNull("NRR::Recognition::RecognitionContext const & reference is null",
        () -> recognizer.recognize(scene, strokes, null));
    expectNull(sceneText, () -> SceneConverter.convert2Strokes(null));
    expectNull(sceneText, () -> SceneConverter.convert2Strokes(null, 0));
    expectNull("NRR::Beautifier::SceneStrokeStyle const & reference is null", () -> new SceneStrokeStyle(null));
    expectNull("NRR::PointFVector const & reference is null", () -> new SceneStroke(null));
    expectNull("NRR::Beautifier::SceneStrokeStyle const & reference is null", () -> new SceneStroke(p, null));
    assertEquals(0, scene.getChildCount());
    SceneConverter converter = new SceneConverter();
    converter.delete();
    p.delete();
    recognizer.delete();
    context.delete();
    strokes.delete();
    scene.delete();
    RecognitionEngineJNI.delete_Scene(0);
    RecognitionEngineJNI.delete_SceneStroke(0);
    RecognitionEngineJNI.delete_SceneStrokeStyle(0);
    RecognitionEngineJNI.delete_SceneObject(0);
  }
}
