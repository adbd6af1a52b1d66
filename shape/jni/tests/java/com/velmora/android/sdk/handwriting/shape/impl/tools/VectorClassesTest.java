package com.velmora.android.sdk.handwriting.shape.impl.tools;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import inkshapetest.InkshapeProbe;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import org.junit.Test;

/** The eleven vector classes through their generated proxies, one table of classes for every rule. */
public class VectorClassesTest {
  private static final String OUT_OF_RANGE = "vector index out of range";

  /** One vector class, driven by reflection so that every class runs the same checks. */
  private static final class Kind {
    final String name;
    final Class<?> vector;
    final Class<?> element; // long.class or int.class for the two value classes
    final String nullText; // null for the value classes

    Kind(String name, Class<?> element, String nullText) {
      this.name = name;
      this.element = element;
      this.nullText = nullText;
      try {
        this.vector = Class.forName(VectorClassesTest.class.getPackage().getName() + "." + name);
      } catch (ClassNotFoundException e) {
        throw new AssertionError(e);
      }
    }

    boolean values() {
      return nullText == null;
    }

    Object create() {
      return construct(new Class<?>[0]);
    }

    Object create(long count) {
      return construct(new Class<?>[] {long.class}, count);
    }

    private Object construct(Class<?>[] types, Object... args) {
      try {
        return vector.getConstructor(types).newInstance(args);
      } catch (InvocationTargetException e) {
        throw rethrow(e);
      } catch (ReflectiveOperationException e) {
        throw new AssertionError(e);
      }
    }

    Object call(Object target, String method, Object... args) {
      for (Method m : target.getClass().getMethods()) {
        if (m.getName().equals(method) && m.getParameterCount() == args.length) {
          try {
            return m.invoke(target, args);
          } catch (InvocationTargetException e) {
            throw rethrow(e);
          } catch (IllegalAccessException e) {
            throw new AssertionError(e);
          }
        }
      }
      throw new AssertionError(name + " has no " + method);
    }

    long size(Object v) {
      return (Long) call(v, "size");
    }

    long capacity(Object v) {
      return (Long) call(v, "capacity");
    }

    Object get(Object v, int i) {
      return call(v, "get", i);
    }

    /** The element's native handle (object classes). */
    long handle(Object e) {
      try {
        Method m = e.getClass().getDeclaredMethod("getCPtr", e.getClass());
        return (Long) m.invoke(null, e);
      } catch (ReflectiveOperationException x) {
        throw new AssertionError(x);
      }
    }

    /** What the element holds: its value, or the probe's text of every field. */
    String describe(Object e) {
      return values() ? String.valueOf(e) : InkshapeProbe.describe(name, handle(e));
    }

    /** A value or element to add: element 0 of a fresh vector of one default element. */
    Object sample(Object owner) {
      return get(owner, 0);
    }

    /** Gives element i distinctive contents. */
    void mark(Object v, int i, int seed) {
      if (values()) {
        call(v, "set", i, element == long.class ? (Object) (long) seed : (Object) seed);
      } else {
        InkshapeProbe.mark(name, handle(get(v, i)), seed);
      }
    }

    String defaultText() {
      return values() ? "0" : InkshapeProbe.describeDefault(name);
    }
  }

  private static RuntimeException rethrow(InvocationTargetException e) {
    Throwable cause = e.getCause();
    if (cause instanceof RuntimeException) {
      return (RuntimeException) cause;
    }
    throw new AssertionError(cause);
  }

  private static final Kind[] KINDS = {
    new Kind("SizeTVector", long.class, null),
    new Kind("PointFVector", PointF.class,
        "std::vector< NRR::Point< float > >::value_type const & reference is null"),
    new Kind("VectorPointFVectors", PointFVector.class,
        "std::vector< std::vector< NRR::Point< float > > >::value_type const & reference is null"),
    new Kind("ShapeTypeVector", int.class, null),
    new Kind("ShapeInfoVector", ShapeInfo.class,
        "std::vector< NRR::Recognition::ShapeInfo >::value_type const & reference is null"),
    new Kind("VectorShapeInfoVectors", ShapeInfoVector.class,
        "std::vector< std::vector< NRR::Recognition::ShapeInfo > >::value_type const & reference is null"),
    new Kind("RecognitionResultVector", RecognitionResult.class,
        "std::vector< NRR::Recognition::RecognitionResult >::value_type const & reference is null"),
    new Kind("ConnectorInfoVector", ConnectorInfo.class,
        "std::vector< NRR::Recognition::ConnectorInfo >::value_type const & reference is null"),
    new Kind("ConnectorRecognitionResultVector", ConnectorRecognitionResult.class,
        "std::vector< NRR::Recognition::ConnectorRecognitionResult >::value_type const & reference is null"),
    new Kind("SceneStrokeVector", SceneStroke.class,
        "std::vector< NRR::Beautifier::SceneStroke >::value_type const & reference is null"),
    new Kind("VectorSceneStrokeVector", SceneStrokeVector.class,
        "std::vector< std::vector< NRR::Beautifier::SceneStroke > >::value_type const & reference is null"),
  };

  private static void expectThrows(String what, Class<? extends Throwable> type, String message, Runnable action) {
    try {
      action.run();
    } catch (Throwable t) {
      assertEquals(what, type, t.getClass());
      assertEquals(what, message, t.getMessage());
      return;
    }
    fail(what + ": no " + type.getSimpleName());
  }

  @Test
  public void everyClassFollowsTheVectorRules() {
    for (Kind k : KINDS) {
      String n = k.name;
      Object source = k.create(1);
      Object sample = k.sample(source);

      // Capacity as elements come: 1, 2, 4, 8 (doubling when full).
      Object growing = k.create();
      assertEquals(n, 0, k.capacity(growing));
      assertEquals(n, true, k.call(growing, "isEmpty"));
      long[] capacities = {1, 2, 4, 4, 8, 8, 8, 8, 16};
      for (int i = 0; i < capacities.length; ++i) {
        k.call(growing, "add", sample);
        assertEquals(n + " after add " + (i + 1), i + 1, k.size(growing));
        assertEquals(n + " after add " + (i + 1), capacities[i], k.capacity(growing));
      }

      // The count constructor: size and capacity the count, every element a default one.
      Object counted = k.create(3);
      assertEquals(n, 3, k.size(counted));
      assertEquals(n, 3, k.capacity(counted));
      for (int i = 0; i < 3; ++i) {
        assertEquals(n + " element " + i, k.defaultText(), k.describe(k.get(counted, i)));
      }
      Object none = k.create(0);
      assertEquals(n, true, k.call(none, "isEmpty"));
      assertEquals(n, 0, k.capacity(none));

      // reserve at or below the capacity, and clear, keep it; above, it becomes the count exactly.
      k.call(counted, "reserve", 2L);
      k.call(counted, "reserve", 3L);
      assertEquals(n, 3, k.capacity(counted));
      k.call(counted, "reserve", 10L);
      assertEquals(n, 10, k.capacity(counted));
      assertEquals(n, 3, k.size(counted));
      k.call(counted, "clear");
      assertEquals(n, 0, k.size(counted));
      assertEquals(n, 10, k.capacity(counted));
      // A count beyond the target's largest vector is refused, and nothing changes.
      expectThrows(n + " reserve 2^32-1", IllegalArgumentException.class, "vector::reserve",
          () -> k.call(counted, "reserve", 0xFFFFFFFFL));
      assertEquals(n, 10, k.capacity(counted));

      // Indexes outside 0 <= i < size.
      Object two = k.create(2);
      k.get(two, 1);
      expectThrows(n + " get(-1)", IndexOutOfBoundsException.class, OUT_OF_RANGE, () -> k.get(two, -1));
      expectThrows(n + " get(size)", IndexOutOfBoundsException.class, OUT_OF_RANGE, () -> k.get(two, 2));
      if (k.values()) {
        expectThrows(n + " set(-1)", IndexOutOfBoundsException.class, OUT_OF_RANGE,
            () -> k.call(two, "set", -1, sample));
      } else {
        // The null value is reported before the bad index; nothing changes either way.
        expectThrows(n + " set(-1, null)", NullPointerException.class, k.nullText,
            () -> k.call(two, "set", -1, null));
        expectThrows(n + " set(0, null)", NullPointerException.class, k.nullText,
            () -> k.call(two, "set", 0, null));
        expectThrows(n + " add(null)", NullPointerException.class, k.nullText, () -> k.call(two, "add", (Object) null));
        assertEquals(n, 2, k.size(two));
        assertEquals(n, k.defaultText(), k.describe(k.get(two, 0)));
      }

      // Adding a full vector's own element 0 appends a true copy, made before the storage moves.
      k.mark(two, 0, 7);
      String marked = k.describe(k.get(two, 0));
      assertNotEquals(n, k.defaultText(), marked);
      assertEquals(n + ": elements share no record", k.defaultText(), k.describe(k.get(two, 1)));
      k.call(two, "add", k.get(two, 0));
      assertEquals(n, 3, k.size(two));
      assertEquals(n, 4, k.capacity(two));
      assertEquals(n, marked, k.describe(k.get(two, 2)));
      k.mark(two, 0, 9);
      assertEquals(n + ": the copy is independent", marked, k.describe(k.get(two, 2)));
      // set assigns in place: the element keeps its address.
      if (!k.values()) {
        long before = k.handle(k.get(two, 1));
        k.call(two, "set", 1, k.get(two, 2));
        assertEquals(n, before, k.handle(k.get(two, 1)));
        assertEquals(n, marked, k.describe(k.get(two, 1)));
      }

      // A deleted proxy zeroes its handle; the natives refuse the null receiver without reading it.
      k.call(two, "delete");
      try {
        k.size(two);
        fail(n + ": size of a deleted vector");
      } catch (NullPointerException e) {
        assertTrue(n + ": " + e.getMessage(), e.getMessage().endsWith(" receiver is null"));
      }
      k.call(two, "delete");
      // delete with a null handle does nothing.
      try {
        RecognitionEngineJNI.class.getMethod("delete_" + n, long.class).invoke(null, 0L);
      } catch (ReflectiveOperationException e) {
        throw new AssertionError(e);
      }
      assertEquals(n, 1, k.size(source));

      for (Object v : new Object[] {source, growing, counted, none}) {
        k.call(v, "delete");
      }
    }
  }

  @Test
  public void innerVectorHandlesAreLiveViews() {
    // Inner vectors of points, shape information and strokes, each filled through the view.
    VectorPointFVectors strokes = new VectorPointFVectors(1);
    PointFVector stroke = strokes.get(0);
    PointF p = new PointF(1.5f, 2.5f);
    stroke.add(p);
    stroke.add(p);
    p.delete();
    assertEquals(2, strokes.get(0).size());
    assertEquals(2.5f, strokes.get(0).get(1).getY(), 0.0f);
    strokes.get(0).clear();
    assertEquals(0, stroke.size());
    strokes.delete();

    VectorShapeInfoVectors groups = new VectorShapeInfoVectors(2);
    ShapeInfoVector one = new ShapeInfoVector(1);
    groups.get(1).add(one.get(0));
    groups.get(1).reserve(5);
    assertEquals(1, groups.get(1).size());
    assertEquals(5, groups.get(1).capacity());
    assertEquals(0, groups.get(0).size());
    one.delete();
    groups.delete();

    VectorSceneStrokeVector pages = new VectorSceneStrokeVector(1);
    SceneStrokeVector page = pages.get(0);
    SceneStrokeVector oneStroke = new SceneStrokeVector(1);
    InkshapeProbe.mark("SceneStrokeVector", SceneStroke.getCPtr(oneStroke.get(0)), 4);
    page.add(oneStroke.get(0));
    assertEquals(
        InkshapeProbe.describe("SceneStrokeVector", SceneStroke.getCPtr(oneStroke.get(0))),
        InkshapeProbe.describe("SceneStrokeVector", SceneStroke.getCPtr(pages.get(0).get(0))));
    oneStroke.delete();
    pages.delete();
  }

  @Test
  public void countMadeShapeInformationSharesOneGeometry() {
    ShapeInfoVector v = new ShapeInfoVector(3);
    long first = InkshapeProbe.propertiesId(ShapeInfo.getCPtr(v.get(0)));
    assertNotEquals(0, first);
    assertEquals(first, InkshapeProbe.propertiesId(ShapeInfo.getCPtr(v.get(1))));
    assertEquals(first, InkshapeProbe.propertiesId(ShapeInfo.getCPtr(v.get(2))));
    v.delete();
  }

  @Test
  public void sizesKeepTheTargetsThirtyTwoBits() {
    SizeTVector v = new SizeTVector();
    v.add((1L << 32) + 5);
    assertEquals(5, v.get(0));
    v.set(0, (1L << 32) + 7);
    assertEquals(7, v.get(0));
    v.add(0xFFFFFFFFL);
    assertEquals("zero-extended", 0xFFFFFFFFL, v.get(1));
    v.add(-1L);
    assertEquals("the low word of -1", 0xFFFFFFFFL, v.get(2));
    // Counts keep their low word too: 2^32 + 3 reserves 3.
    v.reserve((1L << 32) + 6);
    assertEquals(6, v.capacity());
    v.delete();

    PointFVector points = new PointFVector((1L << 32) + 2);
    assertEquals(2, points.size());
    points.delete();
  }

  @Test
  public void aCountFarBeyondMemoryIsRefusedAndTheMachineRunsOn() {
    for (long count : new long[] {0xFFFFFFFFL, -1L, 0x10000000L}) {
      try {
        new SceneStrokeVector(count);
        fail("count " + count);
      } catch (IllegalArgumentException e) {
        assertEquals("cannot create std::vector larger than max_size()", e.getMessage());
      }
    }
    SceneStrokeVector v = new SceneStrokeVector(2);
    assertEquals(2, v.size());
    v.delete();
  }
}
