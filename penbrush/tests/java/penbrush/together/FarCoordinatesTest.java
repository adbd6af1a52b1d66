package penbrush.together;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import android.graphics.Bitmap;
import android.graphics.RectF;
import android.view.MotionEvent;
import java.io.IOException;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.zip.CRC32;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameters;
import penbrush.testing.TileCanvas;
import penengine.GLPenEngine;

/**
 * Each brush plug-in with pen coordinates, sizes and times far outside what a screen gives: every event
 * returns at once and costs no memory, and the pixels of ordinary strokes (inside the bitmap, across its
 * edges, with far excursions that come back, replayed) are exactly those these brushes always painted.
 * A point whose coordinates are not finite numbers is dropped and the rest of its stroke drawn.
 */
@RunWith(Parameterized.class)
public class FarCoordinatesTest {
    private static final int W = 96;
    private static final int H = 64;
    private static final int PAINT = 0x30609090;
    /** A hang is a failure: an event that has not returned by then stops the whole test program. */
    private static final long HANG_LIMIT_MS = 10_000;
    private static final long MEMORY_LIMIT_KB = 100 * 1024;

    @Parameters(name = "{0}")
    public static List<Object[]> brushes() {
        List<Object[]> list = new ArrayList<>();
        for (String name : RECORDED.keySet()) {
            list.add(new Object[] {name});
        }
        return list;
    }

    private final String name;
    private final Class<?> cls;
    private final boolean cpu;  // the eraser's CPU pen, on a CPU bitmap
    private GLPenEngine engine;
    private Bitmap bitmap;
    private int handle;
    private long time;

    public FarCoordinatesTest(String name) throws Exception {
        this.name = name;
        cpu = name.endsWith(" on a CPU bitmap");
        cls = Class.forName("com.velmora.android.sdk.pen.pen.preload." + name.split(" ")[0]);
    }

    private Object call(String method, Object... args) throws Exception {
        for (Method m : cls.getMethods()) {
            if (m.getName().equals(method) && m.getParameterCount() == args.length) {
                return m.invoke(null, args);
            }
        }
        throw new NoSuchMethodException(name + "." + method);
    }

    private boolean erases() {
        return name.startsWith("Eraser");
    }

    @Before
    public void setUp() throws Exception {
        engine = new GLPenEngine();
        bitmap = cpu ? Bitmap.createBitmap(W, H) : engine.createBitmap(W, H, W / 2, H);  // GL: two tiles side by side
        handle = (Integer) call("native_init");
        assertTrue((Boolean) call("native_construct", handle));
        assertTrue(engine.attach(handle));
        assertTrue((Boolean) call("native_setBitmap", handle, bitmap));
        call("native_setSize", handle, erases() ? 12f : 10f);
        call("native_setColor", handle, erases() ? 0xFF000000 : 0xFF2060A0);
    }

    @After
    public void tearDown() throws Exception {
        call("native_finalize", handle);
        engine.waitIdle();
        if (!cpu) {
            engine.destroyBitmap(bitmap);
        }
        engine.close();
    }

    // ---- Events

    private static MotionEvent event(int action, float x, float y, long time) {
        return MotionEvent.obtain(action, x, y).with(0.8f, 0.3f, 0.2f, time);
    }

    /** One native_draw under the hang watchdog. */
    private void draw(MotionEvent e) throws Exception {
        Watchdog.start(name + " event " + e.action + " at (" + e.x + ", " + e.y + ")");
        call("native_draw", handle, e, new RectF(), 0);
        Watchdog.stop();
    }

    private void redraw(MotionEvent e) throws Exception {
        Watchdog.start(name + " replay ending at (" + e.x + ", " + e.y + ")");
        call("native_redraw", handle, e, new RectF(), 0);
        Watchdog.stop();
    }

    /** A stroke through the points (x0, y0, x1, y1, ...): down at the first, up at the last, 16 ms apart. */
    private void stroke(int toolType, float... points) throws Exception {
        int n = points.length / 2;
        for (int i = 0; i < n; i++) {
            int action = i == 0 ? MotionEvent.ACTION_DOWN : i == n - 1 ? MotionEvent.ACTION_UP : MotionEvent.ACTION_MOVE;
            MotionEvent e = event(action, points[2 * i], points[2 * i + 1], time += 16000);
            e.toolType = toolType;
            draw(e);
        }
    }

    /** The same points replayed as one recorded stroke. */
    private void replay(float... points) throws Exception {
        int n = points.length / 2;
        MotionEvent e = event(MotionEvent.ACTION_UP, points[2 * n - 2], points[2 * n - 1], time += 16000);
        e.withHistory(Arrays.copyOf(points, 2 * n - 2));
        redraw(e);
    }

    /** CRC-32 of the bitmap after the strokes, drawn from a fresh start: a cleared bitmap, given again. */
    private long paintedCrc(Runnable strokes) throws Exception {
        if (cpu) {
            bitmap.fillRGBA(PAINT);
        } else {
            engine.fill(bitmap, erases() ? PAINT : 0);
        }
        call("native_setBitmap", handle, bitmap);  // the watercolour brush's wet layer starts empty again
        strokes.run();
        int[] pixels = new int[W * H];
        for (int i = 0; i < pixels.length; i++) {
            pixels[i] = cpu ? bitmap.getPixelRGBA(i % W, i / W) : 0;
        }
        if (!cpu) {
            pixels = TileCanvas.read(engine, bitmap, W / 2);
        }
        CRC32 crc = new CRC32();
        for (int p : pixels) {
            crc.update(new byte[] {(byte) (p >>> 24), (byte) (p >>> 16), (byte) (p >>> 8), (byte) p});
        }
        return crc.getValue();
    }

    private interface Strokes {
        void run(FarCoordinatesTest t) throws Exception;
    }

    private static final float[] INSIDE = {12, 20, 16, 22, 20, 24, 24, 26, 28, 28, 32, 30, 36, 32, 40, 34, 44, 36, 48, 38,
                                           52, 40, 56, 42};
    /** Out through the left and top edges, back in, and out through the right and bottom. */
    private static final float[] ACROSS_EDGES = {30, 30, 20, 24, 8, 16, -10, 6, -30, -8, -20, -24, 0, -10, 24, 8, 50, 26,
                                                 80, 44, 110, 70, 120, 80};
    private static final float[] FAR_UP_AND_BACK = {12, 20, 16, 22, 20, -1e4f, 40, 30, 60, 34, 70, 40};
    private static final float[] FAR_RIGHT_AND_BACK = {30, 30, 34, 32, 1e5f, 30, 40, 40, 50, 44};

    /** The ordinary strokes whose pixels are recorded, in the order of RECORDED's values. */
    private static final Strokes[] ORDINARY = {
        t -> t.stroke(2, INSIDE),
        t -> t.stroke(2, ACROSS_EDGES),
        t -> t.stroke(1, ACROSS_EDGES),  // a finger
        t -> t.stroke(2, FAR_UP_AND_BACK),
        t -> t.stroke(2, FAR_RIGHT_AND_BACK),
        t -> t.replay(ACROSS_EDGES),
    };

    /** CRC-32 of the bitmap's pixels after each ordinary stroke, as these brushes painted them. */
    private static final java.util.Map<String, long[]> RECORDED = new java.util.LinkedHashMap<>();

    static {
        RECORDED.put("OilBrush2", new long[] {42291443L, 435054871L, 808866399L, 830660119L, 3960655278L, 435054871L});
        RECORDED.put("BrushPen", new long[] {903527596L, 3791607903L, 622687726L, 3173309344L, 3443686066L, 4073842700L});
        RECORDED.put("Crayon", new long[] {3417880479L, 1590843060L, 4228639159L, 1808814503L, 1358323385L, 3313708939L});
        RECORDED.put("Eraser", new long[] {2385274283L, 2964840952L, 2105058195L, 1370885929L, 296582031L, 3510284928L});
        RECORDED.put("WaterColorBrush", new long[] {69711217L, 1660226782L, 4034395676L, 4021167764L, 1240362191L, 3933123255L});
        RECORDED.put("Marker2", new long[] {1039316384L, 1023327607L, 1477639075L, 128543371L, 726458666L, 4005063546L});
        RECORDED.put("Eraser on a CPU bitmap", new long[] {374061676L, 939876784L, 2466020656L, 3762245261L, 116879035L, 129659918L});
        RECORDED.put("AirBrushPen", new long[] {2733310029L, 4029511464L, 203143260L, 1066147566L, 1070657315L, 4029511464L});
    }

    private long painted(Strokes s) throws Exception {
        return paintedCrc(() -> {
            try {
                s.run(this);
            } catch (Exception e) {
                throw new RuntimeException(e);
            }
        });
    }

    private long[] ordinaryCrcs() throws Exception {
        long[] crcs = new long[ORDINARY.length];
        for (int i = 0; i < ORDINARY.length; i++) {
            crcs[i] = painted(ORDINARY[i]);
        }
        return crcs;
    }

    private void assertOrdinaryStrokesAsRecorded(String when) throws Exception {
        long[] crcs = ordinaryCrcs();
        StringBuilder text = new StringBuilder();
        for (long c : crcs) {
            text.append(text.length() == 0 ? "" : ", ").append(c).append('L');
        }
        assertArrayEquals(name + " " + when + ": painted {" + text + "}", RECORDED.get(name), crcs);
    }

    @Test
    public void ordinaryStrokesPaintAsRecorded() throws Exception {
        assertOrdinaryStrokesAsRecorded("on a fresh pen");
    }

    // ---- Far coordinates

    private static long residentKb() throws IOException {
        for (String line : Files.readAllLines(Paths.get("/proc/self/status"), StandardCharsets.UTF_8)) {
            if (line.startsWith("VmRSS:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        throw new IOException("no VmRSS");
    }

    @Test
    public void farCoordinatesReturnAtOnceAndTakeNoMemory() throws Exception {
        paintedCrc(() -> {});  // the GL objects and the first buffers exist before memory is measured
        long start = residentKb();
        float[] far = {-1e8f, -3e38f, Float.POSITIVE_INFINITY, Float.NaN, 1e8f, Float.NEGATIVE_INFINITY};
        for (float v : far) {
            stroke(2, 12, 20, 16, 22, 20, v, 56, 42);  // far in y
            stroke(2, 12, 20, 16, 22, v, 22, 56, 42);  // far in x
            stroke(2, 12, 20, v, v, 16, 22, 56, 42);   // far in both, then back
            stroke(1, 12, 20, 16, 22, 20, v, 40, 30, 56, 42);  // a finger, back again
            replay(12, 20, 16, 22, 20, v, 40, 30, 56, 42);
        }
        long grown = residentKb() - start;
        assertTrue(name + ": the process grew by " + grown + " KB", grown < MEMORY_LIMIT_KB);
        // The pen comes out of it as it was (after one stroke at the recorded pressure: the crayon starts
        // a stroke at the opacity of the last one).
        stroke(2, INSIDE);
        assertOrdinaryStrokesAsRecorded("after far coordinates");
    }

    @Test
    public void sizesAndTimesOutOfRangeAreHandled() throws Exception {
        // (The CPU eraser's discs of an enormous size each cover the whole bitmap, and the engine's Skia
        // subset fills every such polygon over all of it: the hundreds of them within reach of a far
        // segment take seconds under the sanitizers, so that pen gets the size that is not a number only.)
        float[] sizes = cpu ? new float[] {Float.NaN} : new float[] {Float.NaN, Float.POSITIVE_INFINITY, 3e38f};
        for (float size : sizes) {
            call("native_setSize", handle, size);
            stroke(2, INSIDE);
            stroke(2, 12, 20, 16, 22, 20, -1e8f, 56, 42);
            replay(ACROSS_EDGES);
        }
        call("native_setSize", handle, erases() ? 12f : 10f);
        // Event times that run past the end of their type and wrap round.
        long[] times = {Long.MAX_VALUE - 1, Long.MAX_VALUE, Long.MIN_VALUE, 0, Long.MIN_VALUE, Long.MAX_VALUE};
        for (int i = 0; i < times.length; i++) {
            int action = i == 0 ? MotionEvent.ACTION_DOWN : i == times.length - 1 ? MotionEvent.ACTION_UP : MotionEvent.ACTION_MOVE;
            draw(event(action, 12 + 8 * i, 20 + 4 * i, times[i]));
        }
        assertOrdinaryStrokesAsRecorded("after out-of-range sizes and times");
    }

    // ---- Points whose coordinates are not finite numbers

    private static final float NAN = Float.NaN;
    private static final float INF = Float.POSITIVE_INFINITY;
    private static final int DOWN = MotionEvent.ACTION_DOWN;
    private static final int MOVE = MotionEvent.ACTION_MOVE;
    private static final int UP = MotionEvent.ACTION_UP;

    /**
     * An event through the samples (x, y, tick), oldest first: the last is the event's own point, the
     * others its history. A tick is 16 ms; every sample has the pressure, tilt and orientation of event().
     */
    private static MotionEvent ev(int action, float... samples) {
        int n = samples.length / 3;
        MotionEvent e = event(action, samples[3 * n - 3], samples[3 * n - 2], (long) samples[3 * n - 1] * 16000);
        e.historyX = new float[n - 1];
        e.historyY = new float[n - 1];
        e.historyPressure = new float[n - 1];
        e.historyTilt = new float[n - 1];
        e.historyOrientation = new float[n - 1];
        e.historyTime = new long[n - 1];
        for (int i = 0; i < n - 1; i++) {
            e.historyX[i] = samples[3 * i];
            e.historyY[i] = samples[3 * i + 1];
            e.historyPressure[i] = e.pressure;
            e.historyTilt[i] = e.tilt;
            e.historyOrientation[i] = e.orientation;
            e.historyTime[i] = (long) samples[3 * i + 2] * 16000;
        }
        return e;
    }

    private void drawAll(MotionEvent... events) throws Exception {
        for (MotionEvent e : events) {
            draw(e);
        }
    }

    /** A stroke holding points that are not finite numbers, and the stroke that should be drawn for it. */
    private static final class NonFinite {
        final String what;
        final Strokes with;
        final Strokes without;

        NonFinite(String what, Strokes with, Strokes without) {
            this.what = what;
            this.with = with;
            this.without = without;
        }
    }

    private static final NonFinite[] NON_FINITE = {
        new NonFinite("a NaN and an infinite move in the middle",
            t -> t.drawAll(ev(DOWN, 12, 20, 1), ev(MOVE, 16, 22, 2), ev(MOVE, 20, 24, 3), ev(MOVE, NAN, 25, 4),
                           ev(MOVE, 24, 26, 5), ev(MOVE, 28, 28, 6), ev(MOVE, 32, INF, 7), ev(MOVE, 36, 32, 8),
                           ev(MOVE, 40, 34, 9), ev(MOVE, 44, 36, 10), ev(UP, 48, 38, 11)),
            t -> t.drawAll(ev(DOWN, 12, 20, 1), ev(MOVE, 16, 22, 2), ev(MOVE, 20, 24, 3), ev(MOVE, 24, 26, 5),
                           ev(MOVE, 28, 28, 6), ev(MOVE, 36, 32, 8), ev(MOVE, 40, 34, 9), ev(MOVE, 44, 36, 10),
                           ev(UP, 48, 38, 11))),
        new NonFinite("moves with neither coordinate finite",
            t -> t.drawAll(ev(DOWN, 12, 20, 1), ev(MOVE, 20, 24, 2), ev(MOVE, -INF, NAN, 3), ev(MOVE, 28, 28, 4),
                           ev(MOVE, NAN, -INF, 5), ev(MOVE, 36, 32, 6), ev(UP, 48, 38, 7)),
            t -> t.drawAll(ev(DOWN, 12, 20, 1), ev(MOVE, 20, 24, 2), ev(MOVE, 28, 28, 4), ev(MOVE, 36, 32, 6),
                           ev(UP, 48, 38, 7))),
        new NonFinite("NaN and infinite samples in the moves' history and a move's own point",
            t -> t.drawAll(ev(DOWN, 12, 20, 1), ev(MOVE, 16, 22, 2, NAN, 23, 3, 20, 24, 4),
                           ev(MOVE, 24, 26, 5, 28, INF, 6, 32, 30, 7), ev(MOVE, 36, 32, 8, 40, 34, 9, NAN, -INF, 10),
                           ev(MOVE, 44, 36, 11), ev(UP, 48, 38, 12)),
            t -> t.drawAll(ev(DOWN, 12, 20, 1), ev(MOVE, 16, 22, 2, 20, 24, 4), ev(MOVE, 24, 26, 5, 32, 30, 7),
                           ev(MOVE, 36, 32, 8, 40, 34, 9), ev(MOVE, 44, 36, 11), ev(UP, 48, 38, 12))),
        new NonFinite("a down that is not finite: the stroke starts at its next point",
            t -> t.drawAll(ev(DOWN, NAN, 20, 1), ev(MOVE, 16, 22, 2, 20, 24, 3), ev(MOVE, 24, 26, 4),
                           ev(MOVE, 32, 30, 5), ev(MOVE, 40, 34, 6), ev(UP, 48, 38, 7)),
            t -> t.drawAll(ev(DOWN, 16, 22, 2), ev(MOVE, 20, 24, 3), ev(MOVE, 24, 26, 4), ev(MOVE, 32, 30, 5),
                           ev(MOVE, 40, 34, 6), ev(UP, 48, 38, 7))),
        new NonFinite("an up that is not finite: the stroke ends at its last point",
            t -> t.drawAll(ev(DOWN, 12, 20, 1), ev(MOVE, 16, 22, 2), ev(MOVE, 24, 26, 3), ev(MOVE, 32, 30, 4),
                           ev(MOVE, 40, 34, 5), ev(UP, INF, NAN, 6)),
            t -> t.drawAll(ev(DOWN, 12, 20, 1), ev(MOVE, 16, 22, 2), ev(MOVE, 24, 26, 3), ev(MOVE, 32, 30, 4),
                           ev(MOVE, 40, 34, 5), ev(UP, 40, 34, 6))),
        new NonFinite("a replay with a NaN and an infinite sample and an end that is not finite",
            t -> t.redraw(ev(UP, 30, 30, 1, 20, 24, 1, NAN, 20, 1, 8, 16, 1, -10, 6, 1, -30, INF, 1, -30, -8, 1,
                             -20, -24, 1, 0, -10, 1, 24, 8, 1, 50, 26, 1, 80, 44, 1, NAN, NAN, 1)),
            t -> t.redraw(ev(UP, 30, 30, 1, 20, 24, 1, 8, 16, 1, -10, 6, 1, -30, -8, 1, -20, -24, 1, 0, -10, 1,
                             24, 8, 1, 50, 26, 1, 80, 44, 1))),
    };

    @Test
    public void pointsThatAreNotFiniteAreDroppedAndTheRestDrawn() throws Exception {
        long blank = paintedCrc(() -> {});
        for (NonFinite c : NON_FINITE) {
            painted(c.without);  // a pen that carries something from one stroke to the next starts alike for both
            long without = painted(c.without);
            assertTrue(name + ", " + c.what + ": the stroke without those points draws", without != blank);
            assertEquals(name + ", " + c.what, without, painted(c.with));
        }
    }

    /** Stops the test program when a guarded call has not returned within HANG_LIMIT_MS. */
    private static final class Watchdog {
        private static volatile String what;
        private static volatile long deadline;

        static {
            Thread t = new Thread(() -> {
                while (true) {
                    try {
                        Thread.sleep(100);
                    } catch (InterruptedException e) {
                        return;
                    }
                    String w = what;
                    if (w != null && System.nanoTime() > deadline) {
                        System.err.println("watchdog: " + w + " did not return within " + HANG_LIMIT_MS + " ms");
                        System.err.flush();
                        Runtime.getRuntime().halt(3);
                    }
                }
            });
            t.setDaemon(true);
            t.start();
        }

        static void start(String call) {
            deadline = System.nanoTime() + HANG_LIMIT_MS * 1_000_000L;
            what = call;
        }

        static void stop() {
            what = null;
        }
    }
}
