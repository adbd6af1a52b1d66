package inkshapetest;

import com.velmora.android.sdk.handwriting.shape.impl.tools.PointF;
import com.velmora.android.sdk.handwriting.shape.impl.tools.PointFVector;

/** Loops of native calls as an application makes them, run by the libinkshape benchmark. */
public final class NativeCallLoops {
  private NativeCallLoops() {}

  /** Does nothing; the benchmark registers it, so it measures a native call of PointF_getX's shape. */
  static native float nothing(long handle, Object proxy);

  public static float getX(PointF p, int calls) {
    float sum = 0;
    for (int i = 0; i < calls; ++i) {
      sum += p.getX();
    }
    return sum;
  }

  public static float emptyNative(long handle, Object proxy, int calls) {
    float sum = 0;
    for (int i = 0; i < calls; ++i) {
      sum += nothing(handle, proxy);
    }
    return sum;
  }

  /** A stroke of `points` points, each made, added and freed as Java code builds one. */
  public static long buildStroke(int points) {
    PointFVector stroke = new PointFVector();
    for (int i = 0; i < points; ++i) {
      PointF p = new PointF(i, 0.5f * i);
      stroke.add(p);
      p.delete();
    }
    long size = stroke.size();
    stroke.delete();
    return size;
  }
}
