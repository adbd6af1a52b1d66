package inkshapetest;

import com.velmora.android.sdk.handwriting.shape.impl.tools.PointF;
import com.velmora.android.sdk.handwriting.shape.impl.tools.PointFVector;
import com.velmora.android.sdk.handwriting.shape.impl.tools.RecognitionContext;
import com.velmora.android.sdk.handwriting.shape.impl.tools.RecognitionResult;
import com.velmora.android.sdk.handwriting.shape.impl.tools.RecognitionResultVector;
import com.velmora.android.sdk.handwriting.shape.impl.tools.ShapeInfo;
import com.velmora.android.sdk.handwriting.shape.impl.tools.ShapeInfoVector;
import com.velmora.android.sdk.handwriting.shape.impl.tools.ShapeRecognizerV2;
import com.velmora.android.sdk.handwriting.shape.impl.tools.SizeTVector;
import com.velmora.android.sdk.handwriting.shape.impl.tools.VectorPointFVectors;
import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;

/**
 * One process of the libinkshape cold-call benchmark: the stroke in the file (little-endian float
 * x, y pairs) built through the natives, the measuring set up, one recognizer made, then `calls`
 * recognitions of it, each after a sleep of MS milliseconds when --pause=MS is given.
 * Per call it prints "call k wallMs cpuMs minorFaults digest" as the benchmark's C++ children do;
 * the faults are the calling thread's own, so that the JVM's other threads do not count.
 *
 * <p>java -Djava.library.path=DIR -cp JAR inkshapetest.ColdScribble STROKE_FILE CALLS [--pause=MS]
 */
public final class ColdScribble {
  private ColdScribble() {}

  public static void main(String[] args) throws IOException, InterruptedException {
    System.loadLibrary("inkshape");
    float[] xy = readStroke(args[0]);
    int calls = Integer.parseInt(args[1]);
    long pauseMs = args.length > 2 && args[2].startsWith("--pause=") ? Long.parseLong(args[2].substring(8)) : 0;

    VectorPointFVectors strokes = new VectorPointFVectors();
    PointFVector stroke = new PointFVector();
    for (int i = 0; i + 1 < xy.length; i += 2) {
      PointF p = new PointF(xy[i], xy[i + 1]);
      stroke.add(p);
      p.delete();
    }
    strokes.add(stroke);
    stroke.delete();
    RecognitionContext context = new RecognitionContext(160);
    // The measuring set up and used once before the recognizer is made: its first use loads classes
    // and reads files on this thread, the benchmark's own work, which would otherwise fall between
    // making the recognizer and its first call and take the memory the recognizer mapped in.
    ThreadMXBean threads = ManagementFactory.getThreadMXBean();
    threadMinorFaults();
    threads.getCurrentThreadCpuTime();
    System.nanoTime();
    ShapeRecognizerV2 recognizer = new ShapeRecognizerV2();

    double[] wall = new double[calls];
    double[] cpu = new double[calls];
    long[] faults = new long[calls];
    long[] digests = new long[calls];
    for (int k = 0; k < calls; ++k) {
      if (pauseMs > 0) {
        Thread.sleep(pauseMs);
      }
      long f0 = threadMinorFaults();
      long c0 = threads.getCurrentThreadCpuTime();
      long w0 = System.nanoTime();
      RecognitionResultVector results = recognizer.recognize(strokes, context);
      long w1 = System.nanoTime();
      long c1 = threads.getCurrentThreadCpuTime();
      long f1 = threadMinorFaults();
      wall[k] = (w1 - w0) / 1e6;
      cpu[k] = (c1 - c0) / 1e6;
      faults[k] = f1 - f0;
      digests[k] = digest(results);
      results.delete();
    }
    for (int k = 0; k < calls; ++k) {
      System.out.printf("call %d %.4f %.4f %d %016x%n", k, wall[k], cpu[k], faults[k], digests[k]);
    }
    recognizer.delete();
    context.delete();
    strokes.delete();
  }

  private static float[] readStroke(String path) throws IOException {
    byte[] bytes = Files.readAllBytes(Paths.get(path));
    float[] values = new float[bytes.length / 4];
    for (int i = 0; i < values.length; ++i) {
      int bits = (bytes[4 * i] & 0xFF) | (bytes[4 * i + 1] & 0xFF) << 8 | (bytes[4 * i + 2] & 0xFF) << 16
          | (bytes[4 * i + 3] & 0xFF) << 24;
      values[i] = Float.intBitsToFloat(bits);
    }
    return values;
  }

  /** Field 10 of /proc/thread-self/stat, after the command name in parentheses. */
  private static long threadMinorFaults() throws IOException {
    String stat = new String(Files.readAllBytes(Paths.get("/proc/thread-self/stat")), StandardCharsets.US_ASCII);
    String[] fields = stat.substring(stat.lastIndexOf(')') + 2).split(" ");
    return Long.parseLong(fields[7]);
  }

  private static long mix(long h, long v) {
    for (int i = 0; i < 8; ++i) {
      h = (h ^ ((v >>> (8 * i)) & 0xFF)) * 1099511628211L;
    }
    return h;
  }

  /** FNV-1a over every group's stroke indexes and every candidate's type, relevance and points. */
  private static long digest(RecognitionResultVector results) {
    long h = 0xcbf29ce484222325L;
    for (int i = 0; i < results.size(); ++i) {
      RecognitionResult r = results.get(i);
      SizeTVector indexes = r.getIndexesOfGestures();
      for (int k = 0; k < indexes.size(); ++k) {
        h = mix(h, indexes.get(k));
      }
      ShapeInfoVector shapes = r.getShapeInfos();
      for (int s = 0; s < shapes.size(); ++s) {
        ShapeInfo shape = shapes.get(s);
        h = mix(h, shape.getShapeType());
        h = mix(h, Float.floatToIntBits(shape.getRelevance()));
        PointFVector points = shape.getRecognizedPoints();
        for (int p = 0; p < points.size(); ++p) {
          PointF point = points.get(p);
          h = mix(h, Float.floatToIntBits(point.getX()));
          h = mix(h, Float.floatToIntBits(point.getY()));
        }
        points.delete();
      }
    }
    return h;
  }
}
