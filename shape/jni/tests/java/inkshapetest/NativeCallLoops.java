package inkshapetest;

import com.velmora.android.sdk.handwriting.shape.impl.tools.PointF;
import com.velmora.android.sdk.handwriting.shape.impl.tools.PointFVector;
import com.velmora.android.sdk.handwriting.shape.impl.tools.RecognitionContext;
import com.velmora.android.sdk.handwriting.shape.impl.tools.RecognitionResult;
import com.velmora.android.sdk.handwriting.shape.impl.tools.RecognitionResultVector;
import com.velmora.android.sdk.handwriting.shape.impl.tools.Scene;
import com.velmora.android.sdk.handwriting.shape.impl.tools.SceneObject;
import com.velmora.android.sdk.handwriting.shape.impl.tools.SceneObjectPolyline;
import com.velmora.android.sdk.handwriting.shape.impl.tools.SceneObjectVisitor;
import com.velmora.android.sdk.handwriting.shape.impl.tools.ShapeInfo;
import com.velmora.android.sdk.handwriting.shape.impl.tools.ShapeInfoVector;
import com.velmora.android.sdk.handwriting.shape.impl.tools.ShapeRecognizerV2;
import com.velmora.android.sdk.handwriting.shape.impl.tools.SizeTVector;
import com.velmora.android.sdk.handwriting.shape.impl.tools.VectorPointFVectors;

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

  /**
   * One recognition as an application runs it: the strokes (x, y pairs) built through the natives, a
   * context and a recognizer made, recognize, and every result read (indexes, type, name, relevance,
   * points); everything freed. Returns the number of values read, so that nothing is skipped.
   */
  public static long recognizeDrawing(float[][] strokes, int ppi) {
    VectorPointFVectors list = new VectorPointFVectors();
    for (float[] xy : strokes) {
      PointFVector stroke = new PointFVector();
      for (int i = 0; i < xy.length; i += 2) {
        PointF p = new PointF(xy[i], xy[i + 1]);
        stroke.add(p);
        p.delete();
      }
      list.add(stroke);
      stroke.delete();
    }
    RecognitionContext context = new RecognitionContext(ppi);
    ShapeRecognizerV2 recognizer = new ShapeRecognizerV2();
    RecognitionResultVector results = recognizer.recognize(list, context);
    long read = 0;
    for (int i = 0; i < results.size(); ++i) {
      RecognitionResult r = results.get(i);
      SizeTVector indexes = r.getIndexesOfGestures();
      for (int k = 0; k < indexes.size(); ++k) {
        read += indexes.get(k) >= 0 ? 1 : 0;
      }
      ShapeInfoVector shapes = r.getShapeInfos();
      for (int s = 0; s < shapes.size(); ++s) {
        ShapeInfo shape = shapes.get(s);
        read += shape.getShapeType() >= 0 ? 1 : 0;
        read += shape.shapeTypeToString().isEmpty() ? 0 : 1;
        read += shape.getRelevance() >= 0 ? 1 : 0;
        PointFVector points = shape.getRecognizedPoints();
        for (int p = 0; p < points.size(); ++p) {
          PointF point = points.get(p);
          read += point.getX() == point.getX() && point.getY() == point.getY() ? 1 : 0;
        }
        points.delete();
      }
    }
    results.delete();
    recognizer.delete();
    context.delete();
    list.delete();
    return read;
  }

  /** Counts the polylines it visits. */
  static final class CountingVisitor extends SceneObjectVisitor {
    int count;

    @Override
    public void visit(SceneObjectPolyline polyline) {
      count++;
    }
  }

  /** A scene of `objects` two-point polylines, a counting visitor and the objects' proxies, for visitAll. */
  public static Object[] visitSetup(int objects) {
    Scene scene = new Scene();
    PointFVector points = new PointFVector();
    PointF a = new PointF(0, 0);
    PointF b = new PointF(10, 5);
    points.add(a);
    points.add(b);
    SceneObject[] children = new SceneObject[objects];
    for (int i = 0; i < objects; ++i) {
      children[i] = scene.addPolylineObject(points);
    }
    b.delete();
    a.delete();
    points.delete();
    return new Object[] {scene, new CountingVisitor(), children};
  }

  /** Every object of the setup accepts the visitor once; returns the visitor's count. */
  public static int visitAll(Object[] setup) {
    CountingVisitor visitor = (CountingVisitor) setup[1];
    visitor.count = 0;
    for (SceneObject o : (SceneObject[]) setup[2]) {
      o.accept(visitor);
    }
    return visitor.count;
  }
}
