package com.velmora.android.sdk.handwriting.shape.impl.tools;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import org.junit.Test;

/** Beautifier natives: the settings records and the beautifier's stages on a small scene. */
public class BeautifierTest {
  private static float[] all(SceneBeautifierSettings s) {
    LinkerSettings l = s.getLinkerSettings();
    ConnectorSettings c = s.getConnectorSettings();
    AlignSettings a = s.getAlignSettings();
    CircumscriberSettings k = s.getCircumscriberSettings();
    return new float[] {l.getMaxConnectionDistance_VertexPoint(), l.getMaxConnectionDistance_MiddlePoint(),
      l.getMaxConnectionDistance_LinePoint(), c.getArrowSize(), a.getSnapDelta(), a.getPolygonAngle(),
      a.getPolylineAngle(), a.getShapeAngle(), k.getMaxCentroidsDistance(), k.getMaxRelativeCenterDistance(),
      k.getMaxAxesAngle(), k.getMaxLengthsDiffEllipseAndShape(), k.getMinRadiusRatio(), k.getMaxRadiusRatio()};
  }

  private static final float[] DEFAULTS = {100f, 100f, 70f, 25f, 50f, 0.2617994f, 0.2617994f, 0.2617994f, 100f,
    0.22f, 0.3490658f, 175f, 0.8f, 1.2f};

  @Test
  public void settingsStartWithTheirDefaults() {
    SceneBeautifierSettings s = new SceneBeautifierSettings();
    assertArrayEquals(DEFAULTS, all(s), 0.0f);
    assertEquals(0.3490658f, s.getCircumscriberSettings().getMaxAxesAngle(), 0.0f);
    LinkerSettings l = new LinkerSettings();
    ConnectorSettings c = new ConnectorSettings();
    AlignSettings a = new AlignSettings();
    CircumscriberSettings k = new CircumscriberSettings();
    assertEquals(70f, l.getMaxConnectionDistance_LinePoint(), 0.0f);
    assertEquals(25f, c.getArrowSize(), 0.0f);
    assertEquals(0.2617994f, a.getShapeAngle(), 0.0f);
    assertEquals(1.2f, k.getMaxRadiusRatio(), 0.0f);
    k.delete();
    a.delete();
    c.delete();
    l.delete();
    s.delete();
  }

  @Test
  public void memberHandlesEditInPlaceAndSeparateRecordsOnlyWhenSet() {
    SceneBeautifierSettings s = new SceneBeautifierSettings();
    s.getAlignSettings().setSnapDelta(12f);
    assertEquals(12f, s.getAlignSettings().getSnapDelta(), 0.0f);

    AlignSettings separate = new AlignSettings();
    separate.setShapeAngle(0.5f);
    assertEquals(0.2617994f, s.getAlignSettings().getShapeAngle(), 0.0f);
    s.setAlignSettings(separate);
    assertEquals(0.5f, s.getAlignSettings().getShapeAngle(), 0.0f);
    assertEquals(50f, s.getAlignSettings().getSnapDelta(), 0.0f); // the whole record was copied
    separate.setShapeAngle(0.7f);
    assertEquals(0.5f, s.getAlignSettings().getShapeAngle(), 0.0f);

    LinkerSettings linker = new LinkerSettings();
    linker.setMaxConnectionDistance_MiddlePoint(3f);
    s.setLinkerSettings(linker);
    ConnectorSettings arrows = new ConnectorSettings();
    arrows.setArrowSize(9f);
    s.setConnectorSettings(arrows);
    CircumscriberSettings circles = new CircumscriberSettings();
    circles.setMinRadiusRatio(0.5f);
    s.setCircumscriberSettings(circles);
    float[] expected = DEFAULTS.clone();
    expected[1] = 3f;
    expected[3] = 9f;
    expected[7] = 0.5f;
    expected[12] = 0.5f;
    assertArrayEquals(expected, all(s), 0.0f);

    // A null record is left alone; a null value is reported and never read.
    RecognitionEngineJNI.AlignSettings_snapDelta_set(0, null, 1f);
    RecognitionEngineJNI.SceneBeautifierSettings_alignSettings_set(0, null, AlignSettings.getCPtr(separate), separate);
    String[][] nulls = {{"linkerSettings", "NRR::Beautifier::LinkerSettings const & reference is null"},
      {"alignSettings", "NRR::Beautifier::AlignSettings const & reference is null"}};
    try {
      s.setLinkerSettings(null);
      fail("null accepted");
    } catch (NullPointerException e) {
      assertEquals(nulls[0][1], e.getMessage());
    }
    try {
      s.setAlignSettings(null);
      fail("null accepted");
    } catch (NullPointerException e) {
      assertEquals(nulls[1][1], e.getMessage());
    }
    assertArrayEquals(expected, all(s), 0.0f);
    circles.delete();
    arrows.delete();
    linker.delete();
    separate.delete();
    s.delete();
  }

  /** Two rectangles turned a little, a triangle, a connector drawn between the first two and a polyline. */
  private static Scene diagram() {
    Scene scene = new Scene();
    float[][] boxes = {{0, 0, 120, 80}, {300, 10, 420, 90}};
    float[] angles = {0.12f, -0.08f};
    for (int i = 0; i < boxes.length; ++i) {
      RectF r = new RectF(boxes[i][0], boxes[i][1], boxes[i][2], boxes[i][3]);
      ShapeInfo box = new ShapeInfo(26, r);
      PointF c = new PointF((boxes[i][0] + boxes[i][2]) / 2, (boxes[i][1] + boxes[i][3]) / 2);
      box.setAngle(angles[i], c);
      scene.addShapeObject(box);
      c.delete();
      box.delete();
      r.delete();
    }
    RectF t = new RectF(150, 200, 260, 300);
    ShapeInfo triangle = new ShapeInfo(3, t);
    scene.addShapeObject(triangle);
    triangle.delete();
    t.delete();
    PointF from = new PointF(128, 42);
    PointF to = new PointF(292, 55);
    ConnectorInfo link = new ConnectorInfo(from, to, 0, 1);
    scene.addConnectorObject(link);
    link.delete();
    to.delete();
    from.delete();
    PointFVector bent = new PointFVector();
    float[] xy = {0, 400, 200, 410, 210, 600};
    for (int i = 0; i < xy.length; i += 2) {
      PointF p = new PointF(xy[i], xy[i + 1]);
      bent.add(p);
      p.delete();
    }
    scene.addPolylineObject(bent);
    bent.delete();
    return scene;
  }

  private interface Stage {
    boolean run(SceneBeautifier b, Scene s);
  }

  private static String after(SceneBeautifier b, Stage... stages) {
    Scene scene = diagram();
    for (Stage st : stages) {
      st.run(b, scene);
    }
    String text = SceneTest.converted(scene);
    scene.delete();
    return text;
  }

  @Test
  public void processFlags() {
    assertArrayEquals(new int[] {1, 2, 4, 8, 16, 255}, new int[] {SceneBeautifier.PROCESS_AXIS_ADJUSTING(),
      SceneBeautifier.PROCESS_ADJUSTING(), SceneBeautifier.PROCESS_STANDARTIZE(),
      SceneBeautifier.PROCESS_CIRCUMSCRIBING(), SceneBeautifier.PROCESS_LINKING(), SceneBeautifier.PROCESS_ALL()});
    SceneBeautifier b = new SceneBeautifier();
    String untouched = after(b);
    String everything = after(b, (x, s) -> x.process(s));
    assertNotEquals(untouched, everything);
    assertEquals(everything, after(b, (x, s) -> x.process(s, 255)));
    Scene scene = diagram();
    assertTrue(b.process(scene, 255));
    scene.delete();
    for (int flag : new int[] {32, 64, 128}) {
      assertEquals("flag " + flag, untouched, after(b, (x, s) -> x.process(s, flag)));
    }
    // Standardizing runs before aligning whatever the order of the bits.
    assertEquals(after(b, (x, s) -> x.processShapeStandardize(s), (x, s) -> x.processShapeAligning(s)),
        after(b, (x, s) -> x.process(s, 2 | 4)));
    // Each stage on its own is the process of its flag alone.
    assertEquals(after(b, (x, s) -> x.processShapeAdjustingToAxis(s)), after(b, (x, s) -> x.process(s, 1)));
    assertEquals(after(b, (x, s) -> x.processShapeCircumscribing(s)), after(b, (x, s) -> x.process(s, 8)));
    assertEquals(after(b, (x, s) -> x.processShapeLinking(s)), after(b, (x, s) -> x.process(s, 16)));
    b.delete();
  }

  @Test
  public void aBeautifierKeepsTheSettingsItWasMadeWith() {
    SceneBeautifierSettings settings = new SceneBeautifierSettings();
    SceneBeautifier made = new SceneBeautifier(settings);
    SceneBeautifier byDefault = new SceneBeautifier();
    AlignSettings angles = settings.getAlignSettings();
    angles.setShapeAngle(0f);
    angles.setPolylineAngle(0f);
    angles.setPolygonAngle(0f);
    SceneBeautifier changed = new SceneBeautifier(settings);
    String axisByDefault = after(byDefault, (x, s) -> x.process(s, 1));
    assertEquals(axisByDefault, after(made, (x, s) -> x.process(s, 1)));
    assertNotEquals("zero angles turn nothing", axisByDefault, after(changed, (x, s) -> x.process(s, 1)));
    assertEquals(after(byDefault), after(changed, (x, s) -> x.process(s, 1)));
    changed.delete();
    byDefault.delete();
    made.delete();
    settings.delete();
  }

  @Test
  public void aNullSceneRunsNothing() {
    SceneBeautifier b = new SceneBeautifier();
    Stage[] natives = {(x, s) -> x.process(s), (x, s) -> x.process(s, 255), (x, s) -> x.processShapeLinking(s),
      (x, s) -> x.processShapeAdjustingToAxis(s), (x, s) -> x.processShapeAligning(s),
      (x, s) -> x.processShapeStandardize(s), (x, s) -> x.processShapeCircumscribing(s)};
    for (Stage st : natives) {
      try {
        st.run(b, null);
        fail("null scene accepted");
      } catch (NullPointerException e) {
        assertEquals("NRR::Beautifier::Scene & reference is null", e.getMessage());
      }
    }
    try {
      new SceneBeautifier(null);
      fail("null settings accepted");
    } catch (NullPointerException e) {
      assertEquals("NRR::Beautifier::SceneBeautifierSettings const & reference is null", e.getMessage());
    }
    b.delete();
    RecognitionEngineJNI.delete_SceneBeautifier(0);
    RecognitionEngineJNI.delete_SceneBeautifierSettings(0);
  }

  /**
   * A column of ellipses and a rectangle with a circle above and below the rectangle, a 90 square between
   * a 100 and a 120 high rectangle in a row, and an equilateral triangle under a 300 wide ellipse: {type,
   * drawn box, box after process}. The circles', square's and triangle's sides lie within the snap distance
   * of their neighbours'; they line up by their centres only, while the others' sides meet at their means.
   */
  private static final float TRIANGLE_HEIGHT = 207.84610f; // 240 * sqrt(3) / 2
  private static final float[][] PAGE = {
    {2, 220, 0, 380, 80, 220, 0, 380, 80},
    {1, 255, 150, 355, 250, 250, 150, 350, 250},
    {3, 230, 320, 370, 400, 220, 320, 380, 400},
    {1, 247, 470, 343, 566, 252, 470, 348, 566},
    {2, 210, 640, 390, 720, 220, 640, 380, 720},
    {3, 600, 903, 800, 1003, 600, 895, 800, 1005},
    {25, 900, 905, 990, 995, 900, 905, 990, 995},
    {3, 1100, 887, 1350, 1007, 1100, 895, 1350, 1005},
    {2, 1600, 1200, 1900, 1300, 1600, 1200, 1900, 1300},
    {34, 1630, 1380, 1870, 1380 + TRIANGLE_HEIGHT, 1630, 1380, 1870, 1380 + TRIANGLE_HEIGHT},
  };

  @Test
  public void circlesSquaresAndTrianglesKeepTheirProportions() {
    Scene scene = new Scene();
    SceneObjectShape[] objects = new SceneObjectShape[PAGE.length];
    for (int i = 0; i < PAGE.length; ++i) {
      float[] row = PAGE[i];
      RectF drawn = new RectF(row[1], row[2], row[3], row[4]);
      ShapeInfo info = new ShapeInfo((int) row[0], drawn);
      objects[i] = scene.addShapeObject(info);
      info.delete();
      drawn.delete();
    }
    SceneBeautifier beautifier = new SceneBeautifier();
    assertTrue(beautifier.process(scene));
    for (int i = 0; i < PAGE.length; ++i) {
      float[] row = PAGE[i];
      ShapeInfo info = objects[i].getShapeInfo();
      RectF bounds = info.getBounds();
      float[] after = GeometryTest.sides(bounds);
      String name = "row " + i + " " + ShapeInfo.nameByType((int) row[0]);
      assertArrayEquals(name, java.util.Arrays.copyOfRange(row, 5, 9), after, 0.01f);
      if (row[0] == 1 || row[0] == 25 || row[0] == 34) {
        float drawnAspect = (row[3] - row[1]) / (row[4] - row[2]);
        float aspect = (after[2] - after[0]) / (after[3] - after[1]);
        assertEquals(name + " aspect", 1.0f, aspect / drawnAspect, 0.01f);
      }
      bounds.delete();
      info.delete();
      objects[i].delete();
    }
    beautifier.delete();
    scene.delete();
  }

  /** Counts the kinds it visits and keeps the connectors' ends and the shapes' points. */
  private static final class Census extends SceneObjectVisitor {
    final int[] kinds = new int[4];
    final java.util.List<float[]> corners = new java.util.ArrayList<>();
    final java.util.List<float[]> ends = new java.util.ArrayList<>();

    private static float[] xy(PointF p) {
      float[] r = {p.getX(), p.getY()};
      p.delete();
      return r;
    }

    @Override
    public void visit(SceneObjectShape o) {
      kinds[0]++;
      PointFVector points = o.getShapeInfo().getRecognizedPointsByRef();
      for (int i = 0; i < points.size(); ++i) {
        corners.add(new float[] {points.get(i).getX(), points.get(i).getY()});
      }
    }

    @Override
    public void visit(SceneObjectPolyline o) {
      kinds[1]++;
    }

    @Override
    public void visit(SceneObjectPolygon o) {
      kinds[2]++;
    }

    @Override
    public void visit(SceneObjectConnector o) {
      kinds[3]++;
      ends.add(xy(o.getConnectorInfo().getBeginPoint()));
      ends.add(xy(o.getConnectorInfo().getEndPoint()));
    }
  }

  @Test
  public void aDrawnDiagramRecognizedBeautifiedAndVisited() {
    StrokeGenerator g = new StrokeGenerator(21, 0.6f);
    // Two squares and a line drawn from near a corner of the first to near a corner of the second.
    PointFVector[] drawn = {g.square(20, 20, 140), g.square(400, 30, 140), g.line(166, 166, 394, 176)};
    SceneStrokeVector strokes = new SceneStrokeVector();
    for (PointFVector p : drawn) {
      SceneStroke stroke = new SceneStroke(p);
      strokes.add(stroke);
      stroke.delete();
      p.delete();
    }
    Scene scene = new Scene();
    RecognitionContext context = new RecognitionContext(160);
    SceneRecognizer recognizer = new SceneRecognizer();
    SceneBeautifier beautifier = new SceneBeautifier();
    assertTrue(recognizer.recognize(scene, strokes, context, 3));
    assertTrue(beautifier.process(scene, 255));

    Census census = new Census();
    for (int i = 0; i < scene.getChildCount(); ++i) {
      scene.getChildAtIndex(i).accept(census);
    }
    assertArrayEquals(new int[] {2, 0, 0, 1}, census.kinds);
    for (float[] end : census.ends) {
      float best = Float.MAX_VALUE;
      for (float[] c : census.corners) {
        best = Math.min(best, (float) Math.hypot(end[0] - c[0], end[1] - c[1]));
      }
      assertEquals("connector end " + java.util.Arrays.toString(end) + " on a corner", 0f, best, 0.01f);
    }
    // The straight connector converts to 5-point strokes.
    for (int i = 0; i < scene.getChildCount(); ++i) {
      SceneObject o = scene.getChildAtIndex(i);
      SceneStrokeVector converted = SceneConverter.convert2Strokes(scene, i);
      assertTrue(converted.size() > 0);
      for (int k = 0; k < converted.size(); ++k) {
        assertEquals("object " + i, 5, converted.get(k).getPoints().size());
      }
      converted.delete();
    }
    census.delete();
    beautifier.delete();
    recognizer.delete();
    context.delete();
    scene.delete();
    strokes.delete();
  }
}
