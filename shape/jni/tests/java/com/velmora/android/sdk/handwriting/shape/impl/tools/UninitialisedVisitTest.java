package com.velmora.android.sdk.handwriting.shape.impl.tools;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.fail;

import org.junit.Test;

/** Run with a RecognitionEngineJNI that never initialises the module: upcalls have no callback to call. */
public class UninitialisedVisitTest {
  @Test
  public void anUpcallWithoutTheModuleCacheIsRefused() {
    Scene scene = new Scene();
    PointFVector points = new PointFVector();
    SceneObjectPolygon polygon = scene.addPolygonObject(points);
    final int[] visits = {0};
    SceneObjectVisitor v = new SceneObjectVisitor() {
      @Override
      public void visit(SceneObjectPolygon p) {
        visits[0]++;
      }
    };
    try {
      polygon.accept(v);
      fail("visit without callbacks accepted");
    } catch (RuntimeException e) {
      assertEquals(RuntimeException.class, e.getClass());
      assertEquals("no visit callback: RecognitionEngineJNI was not initialised", e.getMessage());
    }
    assertEquals(0, visits[0]);
    v.delete();
    points.delete();
    scene.delete();
  }
}
