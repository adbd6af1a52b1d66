package calligraphy;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import com.orq.android.rokhhw.razaduvoza.RokhHwCb;
import com.orq.android.rokhhw.razaduvoza.RokhHwCbReturnInfo;
import com.velmora.inputmethod.setting.TavoVersionInfo;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;

/** The engine driven through its natives, as the application drives it. */
public class RokhHwCbTest {
  private static final String ASSETS = System.getenv("CALLIGRAPHY_ASSETS");
  private static final int RESULT_VALUES = 1048576 / 2;

  @Before
  public void startEngine() throws Exception {
    assertEquals(0, RokhHwCb.nativeCBInitEngine());
    assertEquals(0, RokhHwCb.nativeCBLoadPDBEx(new AssetFolder(ASSETS)));
    assertEquals(0, RokhHwCb.nativeCBSetCbRect(1280, 1024, 38));
  }

  @After
  public void closeEngine() {
    RokhHwCb.nativeCBCloseEngine();
  }

  private static byte[] databaseBytes() throws Exception {
    return Files.readAllBytes(new File(ASSETS, "cbdb/DirOreze.pdb").toPath());
  }

  /** Pen-like points along polylines: about 6 pixels apart with a little jitter, strokes closed. */
  private static int[] write(double[][] strokes, long seed) {
    Random random = new Random(seed);
    List<Integer> out = new ArrayList<>();
    for (double[] path : strokes) {
      for (int k = 0; k + 3 < path.length; k += 2) {
        double dx = path[k + 2] - path[k], dy = path[k + 3] - path[k + 1];
        int steps = Math.max(1, (int) (Math.hypot(dx, dy) / 6));
        for (int i = 0; i < steps; ++i) {
          out.add((int) Math.round(path[k] + dx * i / steps + random.nextGaussian() * 0.6));
          out.add((int) Math.round(path[k + 1] + dy * i / steps + random.nextGaussian() * 0.6));
        }
      }
      out.add((int) path[path.length - 2]);
      out.add((int) path[path.length - 1]);
      out.add(0xFFFF);
      out.add(0);
    }
    out.add(0xFFFF);
    out.add(0xFFFF);
    int[] points = new int[out.size()];
    for (int i = 0; i < points.length; ++i) points[i] = out.get(i);
    return points;
  }

  private static final double[][] SHI = {{140, 330, 560, 315}, {350, 140, 355, 575}};
  private static final double[][] YONG = {
    {330, 120, 370, 165},
    {250, 225, 390, 215, 380, 540, 330, 500},
    {170, 320, 290, 305, 160, 460},
    {510, 265, 400, 375},
    {400, 360, 475, 450, 565, 560},
  };

  private static RokhHwCbReturnInfo beautify(int[] points, int[] result) {
    return (RokhHwCbReturnInfo) RokhHwCb.nativeCBBeautifyStrokes(points, points.length / 2, result, result.length);
  }

  /** Cubics and markers up to the end marker at contourNum - 2, each outline closed within a unit. */
  private static void assertWellFormed(int[] list, int values) {
    assertTrue(values >= 2);
    assertEquals(0xFFFF, list[values - 2]);
    assertEquals(0xFFFF, list[values - 1]);
    int start = 0;
    int p = 0;
    while (p < values - 2) {
      if (list[p] == 0xFFFF) {
        assertEquals(0, list[p + 1]);
        assertTrue("no empty outline", p > start);
        int last = p - 8;
        assertTrue(Math.abs(list[last + 6] - list[start]) <= 1 && Math.abs(list[last + 7] - list[start + 1]) <= 1);
        p += 2;
        start = p;
      } else {
        for (int k = 0; k < 8; ++k) assertTrue(list[p + k] >= 0 && list[p + k] < 0xFFFF);
        p += 8;
      }
    }
    assertEquals(values - 2, p);
  }

  /**
   * The contour styles' list: per stroke, whole cubics (four pairs) between (0xFFFF, 0xEEEE) loop
   * ends, at most 1,023 points, closed by (0xFFFF, 0); (0xFFFF, 0xFFFF) at contourNum - 2.
   */
  private static int assertContourList(int[] list, int values) {
    assertTrue(values >= 2);
    assertEquals(0xFFFF, list[values - 2]);
    assertEquals(0xFFFF, list[values - 1]);
    int strokes = 0;
    int strokePoints = 0;
    int cubicPoints = 0;
    for (int v = 0; v + 2 < values; v += 2) {
      ++strokePoints;
      if (list[v] != 0xFFFF) {
        ++cubicPoints;
      } else if (list[v + 1] == 0xEEEE) {
        assertTrue("whole cubics", cubicPoints > 0 && cubicPoints % 4 == 0);
        cubicPoints = 0;
      } else {
        assertEquals(0, list[v + 1]);
        assertEquals("a loop without its end", 0, cubicPoints);
        assertTrue(strokePoints - 1 <= 1023);
        strokePoints = 0;
        ++strokes;
      }
    }
    return strokes;
  }

  @Test
  public void contourStylesDrawWithTheContourEngine() {
    for (int style = 34; style <= 38; ++style) {
      assertEquals(0, RokhHwCb.nativeCBSetStyle(style));
      for (double[][] glyph : new double[][][] {SHI, YONG}) {
        int[] result = new int[RESULT_VALUES];
        RokhHwCbReturnInfo info = beautify(write(glyph, 3), result);
        assertEquals(0, info.resultValue);
        assertTrue("style " + style, info.contourNum > 2);
        assertTrue(assertContourList(result, info.contourNum) > 0);
      }
    }
  }

  @Test
  public void beautifiesGeneratedCharacters() {
    for (int style : new int[] {25, 18}) {
      assertEquals(0, RokhHwCb.nativeCBSetStyle(style));
      for (double[][] glyph : new double[][][] {SHI, YONG}) {
        int[] result = new int[RESULT_VALUES];
        RokhHwCbReturnInfo info = beautify(write(glyph, 1), result);
        assertEquals(0, info.resultValue);
        assertTrue(info.contourNum > 2);
        assertWellFormed(result, info.contourNum);
      }
    }
  }

  @Test
  public void resultCapacityIsExactOrUntouched() {
    int[] points = write(YONG, 2);
    RokhHwCbReturnInfo whole = beautify(points, new int[RESULT_VALUES]);
    int need = whole.contourNum;
    int[] exact = new int[need];
    RokhHwCbReturnInfo info = beautify(points, exact);
    assertEquals(0, info.resultValue);
    assertEquals(need, info.contourNum);
    assertWellFormed(exact, need);

    int[] small = new int[need];
    Arrays.fill(small, -7);
    info = (RokhHwCbReturnInfo) RokhHwCb.nativeCBBeautifyStrokes(points, points.length / 2, small, need - 1);
    assertEquals(0, info.resultValue);
    assertEquals(need, info.contourNum);
    for (int v : small) assertEquals(-7, v);

    // A capacity larger than the array: the array's own length is the limit.
    int[] shortArray = new int[need - 1];
    Arrays.fill(shortArray, -7);
    info = (RokhHwCbReturnInfo) RokhHwCb.nativeCBBeautifyStrokes(points, points.length / 2, shortArray, need + 100);
    assertEquals(need, info.contourNum);
    for (int v : shortArray) assertEquals(-7, v);
  }

  @Test
  public void coordinatesAndCountsWrapTo16Bits() {
    int[] points = write(SHI, 3);
    int[] plain = new int[RESULT_VALUES];
    RokhHwCbReturnInfo a = beautify(points, plain);
    int[] wrapped = points.clone();
    for (int i = 0; i < wrapped.length; ++i) {
      if (wrapped[i] != 0xFFFF && wrapped[i] != 0) wrapped[i] += (i % 4 == 0) ? 65536 : -65536 * 3;
    }
    int[] out = new int[RESULT_VALUES];
    RokhHwCbReturnInfo b =
        (RokhHwCbReturnInfo) RokhHwCb.nativeCBBeautifyStrokes(wrapped, points.length / 2 + 65536, out, out.length);
    assertEquals(a.resultValue, b.resultValue);
    assertEquals(a.contourNum, b.contourNum);
    assertTrue(Arrays.equals(plain, out));
  }

  @Test
  public void checkedArraysAndAbsentEngine() {
    int[] points = write(SHI, 4);
    int[] out = new int[RESULT_VALUES];
    // A point count beyond the array, and a null array.
    RokhHwCbReturnInfo info =
        (RokhHwCbReturnInfo) RokhHwCb.nativeCBBeautifyStrokes(points, points.length / 2 + 1, out, out.length);
    assertEquals(2, info.resultValue);
    info = (RokhHwCbReturnInfo) RokhHwCb.nativeCBBeautifyStrokes(null, 4, out, out.length);
    assertEquals(2, info.resultValue);
    // After the engine is closed there is no result buffer to clear or copy from.
    RokhHwCb.nativeCBCloseEngine();
    Arrays.fill(out, -7);
    info = beautify(points, out);
    assertEquals(2, info.resultValue);
    assertEquals(-7, out[0]);
    assertEquals("2.0.4", TavoVersionInfo.nativeGetHwVersion());
  }

  @Test
  public void databaseFromBytesAndFromAssets() throws Exception {
    byte[] bytes = databaseBytes();
    assertEquals(0, RokhHwCb.nativeCBLoadPDB(bytes.length, bytes));
    assertEquals(0, RokhHwCb.nativeCBSetStyle(18));
    int p4 = RokhHwCb.nativeCBGetStyleParam(18, 4);
    assertTrue(p4 > 0);
    // Lengths beyond the array, below 0, a null array, a database cut short: 2, the old one bound.
    assertEquals(2, RokhHwCb.nativeCBLoadPDB(bytes.length + 1, bytes));
    assertEquals(2, RokhHwCb.nativeCBLoadPDB(-1, bytes));
    assertEquals(2, RokhHwCb.nativeCBLoadPDB(4, null));
    assertEquals(2, RokhHwCb.nativeCBLoadPDB(20, bytes));
    assertEquals(p4, RokhHwCb.nativeCBGetStyleParam(18, 4));
    // A null manager, a folder without the asset: 2, the old database stays bound.
    assertEquals(2, RokhHwCb.nativeCBLoadPDBEx(null));
    assertEquals(2, RokhHwCb.nativeCBLoadPDBEx(new AssetFolder(ASSETS + "/missing")));
    assertEquals(2, RokhHwCb.nativeCBLoadPDBEx("not an asset manager"));
    assertEquals(p4, RokhHwCb.nativeCBGetStyleParam(18, 4));
    assertEquals(0, RokhHwCb.nativeCBLoadPDBEx(new AssetFolder(ASSETS)));
    assertEquals(p4, RokhHwCb.nativeCBGetStyleParam(18, 4));
  }

  /**
   * An asset folder whose database is no regular file: each load fails at once, as one whose database
   * is missing does, and the database bound before stays bound. A FIFO with no writer would hold the
   * calling thread in open() until some process writes to it, and a device would feed bytes that never
   * end.
   */
  @Test
  public void databaseThatIsNoRegularFileFailsAtOnceLikeAMissingOne() throws Exception {
    int p4 = RokhHwCb.nativeCBGetStyleParam(18, 4);
    Path folder = Files.createTempDirectory("inkcalli");
    Path database = folder.resolve("cbdb/DirOreze.pdb");
    Files.createDirectory(database.getParent());
    ExecutorService watchdog = Executors.newCachedThreadPool(r -> {
      Thread t = new Thread(r);
      t.setDaemon(true);  // a thread stuck in open() must not keep the VM alive
      return t;
    });
    try {
      for (String kind : new String[] {"missing file", "FIFO with no writer", "folder", "endless device"}) {
        if (kind.startsWith("FIFO")) {
          assertEquals(0, new ProcessBuilder("mkfifo", database.toString()).inheritIO().start().waitFor());
        } else if (kind.equals("folder")) {
          Files.createDirectory(database);
        } else if (kind.equals("endless device")) {
          Files.createSymbolicLink(database, Paths.get("/dev/zero"));
        }
        Future<Integer> load = watchdog.submit(() -> RokhHwCb.nativeCBLoadPDBEx(new AssetFolder(folder.toString())));
        try {
          assertEquals(kind, 2, (int) load.get(10, TimeUnit.SECONDS));
        } catch (TimeoutException e) {
          fail(kind + ": nativeCBLoadPDBEx did not return within 10 s");
        }
        assertEquals(kind + ": the database bound before", p4, RokhHwCb.nativeCBGetStyleParam(18, 4));
        Files.deleteIfExists(database);
      }
    } finally {
      watchdog.shutdownNow();
      Files.deleteIfExists(database);
      Files.delete(database.getParent());
      Files.delete(folder);
    }
  }

  @Test
  public void styleAndParameterNatives() {
    int[] params = new int[8];
    assertEquals(0, RokhHwCb.nativeCBGetStyleParams(25, params));
    assertEquals(RokhHwCb.nativeCBGetStyleParam(25, 4), params[4]);
    int[] seven = new int[7];
    Arrays.fill(seven, -7);
    assertEquals(2, RokhHwCb.nativeCBGetStyleParams(25, seven));
    for (int v : seven) assertEquals(-7, v);
    assertEquals(2, RokhHwCb.nativeCBGetStyleParams(25, null));
    assertEquals(0, RokhHwCb.nativeCBGetStyleParam(200, 4));  // beyond the database

    assertEquals(0, RokhHwCb.nativeCBSetStyle(25));
    assertEquals(0, RokhHwCb.nativeCBSetStyleParam(4, 65536 + 90));
    assertEquals(0, RokhHwCb.nativeCBSetSlantValue(1));
    assertEquals(1, RokhHwCb.nativeCBGetSlantDir());
    assertEquals(0, RokhHwCb.nativeCBSetLittleStorkeFlag(1));
    assertEquals(0, RokhHwCb.nativeCBSetCbRect(70000, 1000, 38));
    // The natives keep working after a second init, which keeps the bound database.
    assertEquals(0, RokhHwCb.nativeCBInitEngine());
    assertTrue(RokhHwCb.nativeCBGetStyleParam(25, 4) > 0);
  }

  @Test
  public void versionWithoutEngine() {
    RokhHwCb.nativeCBCloseEngine();
    assertEquals("2.0.4", TavoVersionInfo.nativeGetHwVersion());
    assertEquals(0, RokhHwCb.nativeCBInitEngine());
    assertEquals("2.0.4", TavoVersionInfo.nativeGetHwVersion());
  }
}
