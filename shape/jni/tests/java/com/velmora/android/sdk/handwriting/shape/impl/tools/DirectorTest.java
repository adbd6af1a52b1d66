package com.velmora.android.sdk.handwriting.shape.impl.tools;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.fail;

import inkshapetest.InkshapeProbe;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import org.junit.Test;

/** Java visitors of scene objects through their native directors. */
public class DirectorTest {
  private static final String PURE =
      "Attempted to invoke pure virtual method NRR::Beautifier::SceneObjectVisitor::visit.";
  private static final int JNI_EDETACHED = -2;

  /** A scene with one object of each kind, in the order shape, polyline, polygon, connector. */
  private static final class Diagram {
    final Scene scene = new Scene();
    final SceneObject[] objects = new SceneObject[4];

    Diagram() {
      RectF r = new RectF(0, 0, 40, 40);
      ShapeInfo circle = new ShapeInfo(1, r);
      PointFVector line = new PointFVector();
      PointF a = new PointF(0, 0);
      PointF b = new PointF(30, 10);
      line.add(a);
      line.add(b);
      ConnectorInfo link = new ConnectorInfo(a, b);
      objects[0] = scene.addShapeObject(circle);
      objects[1] = scene.addPolylineObject(line);
      objects[2] = scene.addPolygonObject(line);
      objects[3] = scene.addConnectorObject(link);
      link.delete();
      b.delete();
      a.delete();
      line.delete();
      circle.delete();
      r.delete();
    }

    long handle(int kind) {
      return SceneObject.getCPtr(objects[kind]);
    }
  }

  /** Overrides only the polygon visit and records what it sees. */
  private static class PolygonVisitor extends SceneObjectVisitor {
    final List<String> seen = Collections.synchronizedList(new ArrayList<String>());
    final String name;

    PolygonVisitor(String name) {
      this.name = name;
    }

    @Override
    public void visit(SceneObjectPolygon polygon) {
      seen.add(name + ":" + polygon.getPoints().size() + ":" + SceneObject.getCPtr(polygon));
    }
  }

  /** Overrides all four visits and records the kinds in order. */
  private static class KindVisitor extends SceneObjectVisitor {
    final List<String> seen = new ArrayList<>();
    boolean disconnected;

    @Override
    public void visit(SceneObjectShape o) {
      seen.add("shape " + o.getShapeInfo().getShapeType() + " " + SceneObject.getCPtr(o));
    }

    @Override
    public void visit(SceneObjectPolyline o) {
      seen.add("polyline " + o.getPoints().size() + " " + SceneObject.getCPtr(o));
    }

    @Override
    public void visit(SceneObjectPolygon o) {
      seen.add("polygon " + o.getPoints().size() + " " + SceneObject.getCPtr(o));
    }

    @Override
    public void visit(SceneObjectConnector o) {
      seen.add("connector " + o.getConnectorInfo().getConnectorType() + " " + SceneObject.getCPtr(o));
    }

    @Override
    protected void swigDirectorDisconnect() {
      disconnected = true;
      super.swigDirectorDisconnect();
    }
  }

  private static void expect(Class<? extends Throwable> type, String message, Runnable call) {
    try {
      call.run();
      fail("no exception, expected " + message);
    } catch (Throwable t) {
      assertEquals(message, type, t.getClass());
      assertEquals(message, t.getMessage());
    }
  }

  @Test
  public void onlyOverriddenVisitsReachJava() {
    Diagram d = new Diagram();
    PolygonVisitor polygons = new PolygonVisitor("p");
    d.objects[2].accept(polygons);
    assertEquals("[p:2:" + d.handle(2) + "]", polygons.seen.toString());
    for (int kind : new int[] {0, 1, 3}) {
      expect(RuntimeException.class, PURE, () -> d.objects[kind].accept(polygons));
    }
    // A plain base instance overrides nothing.
    SceneObjectVisitor plain = new SceneObjectVisitor();
    for (SceneObject o : d.objects) {
      expect(RuntimeException.class, PURE, () -> o.accept(plain));
    }
    // A director that was never connected refuses every visit the same way.
    long unconnected = RecognitionEngineJNI.new_SceneObjectVisitor();
    for (int kind = 0; kind < 4; ++kind) {
      long object = d.handle(kind);
      expect(RuntimeException.class, PURE,
          () -> RecognitionEngineJNI.SceneObject_accept(object, null, unconnected, null));
    }
    RecognitionEngineJNI.delete_SceneObjectVisitor(unconnected);
    assertEquals(1, polygons.seen.size());
    plain.delete();
    polygons.delete();
    d.scene.delete();
  }

  @Test
  public void eachKindArrivesAsItsOwnProxy() {
    Diagram d = new Diagram();
    KindVisitor v = new KindVisitor();
    for (SceneObject o : d.objects) {
      o.accept(v);
    }
    assertEquals("[shape 1 " + d.handle(0) + ", polyline 2 " + d.handle(1) + ", polygon 2 " + d.handle(2)
        + ", connector 1 " + d.handle(3) + "]", v.seen.toString());
    // Deleting the visitor tells its Java object.
    v.delete();
    assertEquals(true, v.disconnected);
    d.scene.delete();
  }

  @Test
  public void aSecondConnectionKeepsTheFirstObjectAndFlags() {
    Diagram d = new Diagram();
    PolygonVisitor first = new PolygonVisitor("first");
    KindVisitor second = new KindVisitor();
    RecognitionEngineJNI.SceneObjectVisitor_director_connect(second, SceneObjectVisitor.getCPtr(first), true, true);
    d.objects[2].accept(first);
    assertEquals(1, first.seen.size());
    expect(RuntimeException.class, PURE, () -> d.objects[0].accept(first));
    assertEquals(0, second.seen.size());
    second.delete();
    first.delete();
    d.scene.delete();
  }

  private static final class Counter extends SceneObjectVisitor {
    static volatile int visits;

    @Override
    public void visit(SceneObjectPolygon polygon) {
      visits++;
    }
  }

  /** A counting visitor that only the returned weak reference and the native side can reach. */
  private static WeakReference<Counter> unreachableCounter(boolean released, long[] handle) {
    Counter c = new Counter();
    handle[0] = SceneObjectVisitor.getCPtr(c);
    if (released) {
      c.swigReleaseOwnership();
    }
    return new WeakReference<>(c);
  }

  private static boolean collected(WeakReference<?> ref) throws InterruptedException {
    for (int i = 0; i < 200 && ref.get() != null; ++i) {
      System.gc();
      Thread.sleep(5);
    }
    return ref.get() == null;
  }

  @Test
  public void ownershipDecidesWhetherTheNativeSideKeepsTheJavaObject() throws InterruptedException {
    Diagram d = new Diagram();
    long[] handle = new long[1];
    WeakReference<Counter> ref = unreachableCounter(true, handle);
    for (int i = 0; i < 5; ++i) {
      System.gc();
    }
    assertNotNull("released: the director holds the object", ref.get());
    int before = Counter.visits;
    RecognitionEngineJNI.SceneObject_accept(d.handle(2), null, handle[0], null);
    assertEquals(before + 1, Counter.visits);

    // Taken back: the reference is weak again and the object can go.
    ref.get().swigTakeOwnership();
    assertEquals(true, collected(ref));
    long visitor = handle[0];
    expect(NullPointerException.class, "null upcall object",
        () -> RecognitionEngineJNI.SceneObject_accept(d.handle(2), null, visitor, null));
    assertEquals(before + 1, Counter.visits);
    RecognitionEngineJNI.delete_SceneObjectVisitor(visitor);

    // Owned by Java from the start, the object is collected as soon as Java lets go of it.
    WeakReference<Counter> weak = unreachableCounter(false, handle);
    assertEquals(true, collected(weak));
    RecognitionEngineJNI.delete_SceneObjectVisitor(handle[0]);
    d.scene.delete();
  }

  @Test
  public void anExceptionFromTheVisitReachesTheCaller() {
    Diagram d = new Diagram();
    SceneObjectVisitor failing = new SceneObjectVisitor() {
      @Override
      public void visit(SceneObjectConnector c) {
        throw new IllegalStateException("refused in Java");
      }
    };
    expect(IllegalStateException.class, "refused in Java", () -> d.objects[3].accept(failing));
    failing.delete();
    d.scene.delete();
  }

  @Test
  public void aVisitFromAnUnknownNativeThreadAttachesItForTheCall() {
    Diagram d = new Diagram();
    PolygonVisitor v = new PolygonVisitor("native");
    assertEquals(JNI_EDETACHED, InkshapeProbe.acceptOnNativeThread(d.handle(2), SceneObjectVisitor.getCPtr(v)));
    assertEquals("[native:2:" + d.handle(2) + "]", v.seen.toString());
    v.delete();
    d.scene.delete();
  }

  @Test
  public void nullArgumentsRaiseTheirTexts() {
    Diagram d = new Diagram();
    SceneObjectVisitor v = new SceneObjectVisitor(); // its visits go to the natives
    expect(NullPointerException.class, "NRR::Beautifier::SceneObjectShape & reference is null",
        () -> v.visit((SceneObjectShape) null));
    expect(NullPointerException.class, "NRR::Beautifier::SceneObjectPolyline & reference is null",
        () -> v.visit((SceneObjectPolyline) null));
    expect(NullPointerException.class, "NRR::Beautifier::SceneObjectPolygon & reference is null",
        () -> v.visit((SceneObjectPolygon) null));
    expect(NullPointerException.class, "NRR::Beautifier::SceneObjectConnector & reference is null",
        () -> v.visit((SceneObjectConnector) null));
    expect(NullPointerException.class, "NRR::Beautifier::SceneObjectVisitor & reference is null",
        () -> d.objects[0].accept(null));
    // Connecting or changing a null handle does nothing.
    RecognitionEngineJNI.SceneObjectVisitor_director_connect(v, 0, true, true);
    RecognitionEngineJNI.SceneObjectVisitor_change_ownership(v, 0, false);
    RecognitionEngineJNI.delete_SceneObjectVisitor(0);
    v.delete();
    d.scene.delete();
  }
}
