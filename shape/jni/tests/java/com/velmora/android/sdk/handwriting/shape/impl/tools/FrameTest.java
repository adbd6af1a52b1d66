package com.velmora.android.sdk.handwriting.shape.impl.tools;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import inkshapetest.EngineLackingThirdCallback;
import inkshapetest.InkshapeProbe;
import java.util.ArrayList;
import java.util.List;
import org.junit.Test;

/** What every native shares: the exception codes, the native boundary, module initialisation. */
public class FrameTest {
  private static Throwable thrownBy(Runnable action) {
    try {
      action.run();
    } catch (Throwable t) {
      return t;
    }
    fail("nothing thrown");
    return null;
  }

  @Test
  public void exceptionCodesSelectTheirClasses() {
    // {code, class}; codes outside the table fall back to UnknownError.
    Object[][] rows = {
      {1, OutOfMemoryError.class},
      {2, java.io.IOException.class},
      {3, RuntimeException.class},
      {4, IndexOutOfBoundsException.class},
      {5, ArithmeticException.class},
      {6, IllegalArgumentException.class},
      {7, NullPointerException.class},
      {8, RuntimeException.class},
      {9, UnknownError.class},
      {0, UnknownError.class},
      {10, UnknownError.class},
      {-1, UnknownError.class},
    };
    for (Object[] r : rows) {
      int code = (Integer) r[0];
      Throwable t = thrownBy(() -> InkshapeProbe.raise(code, "code " + code));
      assertEquals("code " + code, r[1], t.getClass());
      assertEquals("code " + code, t.getMessage());
    }
  }

  @Test
  public void nativeExceptionsStopAtTheBoundary() {
    // {kind, class, message}: bad_alloc, length_error, out_of_range, invalid_argument, runtime_error, an int.
    Object[][] rows = {
      {0, OutOfMemoryError.class, "std::bad_alloc"},
      {1, IllegalArgumentException.class, "too long"},
      {2, IndexOutOfBoundsException.class, "out of range"},
      {3, IllegalArgumentException.class, "bad argument"},
      {4, RuntimeException.class, "failed"},
      {5, UnknownError.class, "unknown native exception"},
    };
    for (Object[] r : rows) {
      int kind = (Integer) r[0];
      Throwable t = thrownBy(() -> InkshapeProbe.throwNative(kind));
      assertEquals("kind " + kind, r[1], t.getClass());
      assertEquals("kind " + kind, r[2], t.getMessage());
    }
  }

  @Test
  public void aRaisedExceptionReplacesAPendingOne() {
    PointFVector v = new PointFVector(1);
    Throwable t = thrownBy(() -> InkshapeProbe.getWithPendingException(PointFVector.getCPtr(v), 1));
    assertEquals(IndexOutOfBoundsException.class, t.getClass());
    assertEquals("vector index out of range", t.getMessage());
    v.delete();
  }

  @Test
  public void moduleInitialisationStopsAtTheFirstMissingCallback() {
    // The copy in the probe shows what is kept: the class and the first two ids.
    Throwable t = thrownBy(() -> InkshapeProbe.moduleInitCopy(EngineLackingThirdCallback.class));
    assertEquals(NoSuchMethodError.class, t.getClass());
    assertEquals(0x7, InkshapeProbe.moduleCacheMask());
    InkshapeProbe.moduleInitCopy(RecognitionEngineJNI.class);
    assertEquals(0x1F, InkshapeProbe.moduleCacheMask());

    // The library's own native leaves the same error pending for its caller; then it is set back.
    t = thrownBy(() -> InkshapeProbe.moduleInit(EngineLackingThirdCallback.class));
    assertEquals(NoSuchMethodError.class, t.getClass());
    assertTrue(t.getMessage(), t.getMessage().contains(".SwigDirector_SceneObjectVisitor_visit__SWIG_2("));
    InkshapeProbe.moduleInit(RecognitionEngineJNI.class);
  }

  @Test
  public void visitCallbacksReachTheVisitorWithTheirKind() {
    final List<String> seen = new ArrayList<>();
    SceneObjectVisitor visitor = new SceneObjectVisitor() {
      @Override
      protected void swigVisit(int kind, long object) {
        seen.add(kind + ":" + object);
      }
    };
    RecognitionEngineJNI.SwigDirector_SceneObjectVisitor_visit__SWIG_0(visitor, 10);
    RecognitionEngineJNI.SwigDirector_SceneObjectVisitor_visit__SWIG_1(visitor, 11);
    RecognitionEngineJNI.SwigDirector_SceneObjectVisitor_visit__SWIG_2(visitor, 12);
    RecognitionEngineJNI.SwigDirector_SceneObjectVisitor_visit__SWIG_3(visitor, 13);
    assertEquals("[0:10, 1:11, 2:12, 3:13]", seen.toString());
  }
}
