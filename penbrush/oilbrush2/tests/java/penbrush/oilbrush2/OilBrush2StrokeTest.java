package penbrush.oilbrush2;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import android.graphics.RectF;
import android.view.MotionEvent;
import java.util.ArrayList;
import java.util.List;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import penengine.GLPenEngine;
import testsupport.LogCapture;

/** A whole stroke through the plug-in's natives on a 160 x 120 bitmap of one tile. */
public class OilBrush2StrokeTest {
    private static final int W = 160;
    private static final int H = 120;
    private static final int COLOR = 0xFF2060C0;  // 0xAARRGGBB
    private static final float SIZE = 10f;

    private GLPenEngine engine;
    private OilCanvas canvas;

    @Before
    public void setUp() {
        engine = new GLPenEngine();
        canvas = new OilCanvas(engine, W, H, W, H, COLOR, SIZE);
    }

    @After
    public void tearDown() {
        canvas.close();
        engine.close();
    }

    /** The points of the stroke under test: down at (20, 60), 20 moves of 5 px, up. */
    private static float[][] stroke() {
        float[] xs = new float[22];
        float[] ys = new float[22];
        for (int i = 0; i < 22; i++) {
            xs[i] = 20 + 5 * i;
            ys[i] = 60 + 2 * i;
        }
        return new float[][] {xs, ys};
    }

    /**
     * The dirty rectangles by the pen's rules, computed here from the points the pen accepts: the first
     * move densifies at steps of size * 0.07 while the stroke has at most 9 points, then adds the move's
     * own point; later moves (5 px apart, more than a step) are taken as they are.
     */
    private static List<float[]> expectedRects(float[] xs, float[] ys) {
        List<float[]> expected = new ArrayList<>();
        float step = SIZE * 0.07f;
        float[][] ring = new float[8][];
        int index = 0;
        int count = 1;
        ring[0] = new float[] {xs[0], ys[0]};
        expected.add(new float[] {xs[0], ys[0], xs[0], ys[0]});
        for (int e = 1; e < xs.length - 1; e++) {
            List<float[]> added = new ArrayList<>();
            float[] last = ring[index];
            float dx = xs[e] - last[0];
            float dy = ys[e] - last[1];
            float d = (float) Math.hypot(dx, dy);
            if (count <= 9) {
                int n = (int) (d / step);
                float ux = dx / d;
                float uy = dy / d;
                for (int k = 1; k <= n; k++) {
                    if (count + added.size() > 9) {
                        added.add(new float[] {xs[e], ys[e]});
                        break;
                    }
                    added.add(new float[] {last[0] + ux * step * k, last[1] + uy * step * k});
                }
            } else {
                added.add(new float[] {xs[e], ys[e]});
            }
            float[] rect = null;
            for (float[] p : added) {
                count++;
                index = (index + 1) % 8;
                ring[index] = p;
                if (count > 7) {
                    float[] oldest = ring[(index + 1) % 8];
                    if (rect == null) {
                        rect = new float[] {oldest[0], oldest[1], oldest[0], oldest[1]};
                    }
                    join(rect, ring[(index + 3) % 8]);
                }
            }
            expected.add(rect == null ? new float[] {0, 0, 0, 0} : growAndClamp(rect));
        }
        int last = xs.length - 1;
        index = (index + 1) % 8;
        ring[index] = new float[] {xs[last], ys[last]};
        float[] rect = {ring[0][0], ring[0][1], ring[0][0], ring[0][1]};
        for (float[] p : ring) {
            join(rect, p);
        }
        expected.add(growAndClamp(rect));
        return expected;
    }

    private static void join(float[] r, float[] p) {
        r[0] = Math.min(r[0], p[0]);
        r[1] = Math.min(r[1], p[1]);
        r[2] = Math.max(r[2], p[0]);
        r[3] = Math.max(r[3], p[1]);
    }

    private static float[] growAndClamp(float[] r) {
        float g = SIZE + 4;
        return new float[] {Math.max(0, r[0] - g), Math.max(0, r[1] - g), Math.min(W, r[2] + g), Math.min(H, r[3] + g)};
    }

    private static float[] coords(RectF r) {
        return new float[] {r.left, r.top, r.right, r.bottom};
    }

    private boolean insideAny(int x, int y) {
        for (RectF r : canvas.rects) {
            if (x >= Math.floor(r.left) && x < Math.ceil(r.right) && y >= Math.floor(r.top) && y < Math.ceil(r.bottom)) {
                return true;
            }
        }
        return false;
    }

    /** Painted pixels carry the pen colour (premultiplied, so compared after dividing by alpha). */
    private int checkPaint(int[] pixels) {
        int painted = 0;
        int r = (COLOR >> 16) & 0xFF;
        int g = (COLOR >> 8) & 0xFF;
        int b = COLOR & 0xFF;
        for (int y = 0; y < H; y++) {
            for (int x = 0; x < W; x++) {
                int p = pixels[y * W + x];
                int a = OilCanvas.alpha(p);
                if (a == 0) {
                    continue;
                }
                painted++;
                if (!insideAny(x, y)) {
                    throw new AssertionError(String.format("pixel (%d, %d) = 0x%08X outside every reported rectangle", x, y, p));
                }
                if (a < 96) {
                    continue;  // too faint for an 8-bit colour check
                }
                int pr = ((p >>> 24) & 0xFF) * 255 / a;
                int pg = ((p >>> 16) & 0xFF) * 255 / a;
                int pb = ((p >>> 8) & 0xFF) * 255 / a;
                if (Math.abs(pr - r) > 6 || Math.abs(pg - g) > 6 || Math.abs(pb - b) > 6) {
                    throw new AssertionError(String.format("pixel (%d, %d) = 0x%08X is not the pen colour", x, y, p));
                }
            }
        }
        return painted;
    }

    @Test
    public void strokeReportsTheRulesRectanglesAndPaintsOnlyInsideThemInThePenColour() throws Exception {
        float[][] s = stroke();
        canvas.stroke(s[0], s[1]);
        List<float[]> expected = expectedRects(s[0], s[1]);
        assertEquals(expected.size(), canvas.rects.size());
        for (int i = 0; i < expected.size(); i++) {
            assertArrayEquals("event " + i, expected.get(i), coords(canvas.rects.get(i)), 1e-4f);
        }
        int painted = checkPaint(canvas.tile(0));
        assertTrue("painted " + painted, painted > 800);
        assertTrue(LogCapture.contains("D/qen_log: init"));
    }

    @Test
    public void shortStrokeDrawsOneDabAroundItsEndPoint() {
        canvas.stroke(new float[] {50, 52, 54, 56}, new float[] {50, 50, 51, 52});
        int[] pixels = canvas.tile(0);
        int painted = checkPaint(pixels);
        assertTrue("painted " + painted, painted > 40);
        // The dab is a square of side `size` around the end point (56, 52), rotated by the orientation 0.
        for (int y = 0; y < H; y++) {
            for (int x = 0; x < W; x++) {
                if (OilCanvas.alpha(pixels[y * W + x]) != 0) {
                    assertTrue(x + "," + y, Math.abs(x + 0.5f - 56) <= 5 && Math.abs(y + 0.5f - 52) <= 5);
                }
            }
        }
    }

    @Test
    public void eraserModeRemovesPaint() {
        float[][] s = stroke();
        canvas.stroke(s[0], s[1]);
        int before = totalAlpha(canvas.tile(0));
        assertTrue(com.velmora.android.sdk.pen.pen.preload.OilBrush2.native_setEraserEnabled(canvas.handle, true));
        com.velmora.android.sdk.pen.pen.preload.OilBrush2.native_setSize(canvas.handle, 20f);
        canvas.stroke(s[0], s[1]);
        int after = totalAlpha(canvas.tile(0));
        assertTrue("alpha " + before + " -> " + after, after < before / 3);
        // Paint returns once the eraser is off.
        com.velmora.android.sdk.pen.pen.preload.OilBrush2.native_setEraserEnabled(canvas.handle, false);
        canvas.stroke(s[0], s[1]);
        assertTrue(totalAlpha(canvas.tile(0)) > after);
    }

    private static int totalAlpha(int[] pixels) {
        int sum = 0;
        for (int p : pixels) {
            sum += OilCanvas.alpha(p);
        }
        return sum;
    }

    @Test
    public void redrawReplaysAWholeStrokeFromOneEvent() {
        float[] history = new float[24];
        for (int i = 0; i < 12; i++) {
            history[2 * i] = 30 + 6 * i;
            history[2 * i + 1] = 40;
        }
        MotionEvent event = MotionEvent.obtain(MotionEvent.ACTION_MOVE, 104, 40).withHistory(history);
        RectF rect = new RectF();
        assertTrue(com.velmora.android.sdk.pen.pen.preload.OilBrush2.native_redraw(canvas.handle, event, rect, 0));
        canvas.rects.add(rect);
        // Points 30, 36, ..., 96 and the end 104: the rectangle begins at the oldest ring point when the
        // stroke first holds 8 points (the start, x 30) and takes in the last eight points up to the end
        // (x 104; the rule of the point five before the end alone, x 72, would miss the stroke's drawn end),
        // then grows by size + 4 = 14 on every side.
        assertArrayEquals(new float[] {30 - 14, 40 - 14, 104 + 14, 40 + 14}, coords(rect), 0f);
        assertTrue(checkPaint(canvas.tile(0)) > 300);
        // Without history there is nothing to replay.
        RectF empty = new RectF(1, 1, 1, 1);
        assertEquals(false, com.velmora.android.sdk.pen.pen.preload.OilBrush2.native_redraw(
                canvas.handle, MotionEvent.obtain(MotionEvent.ACTION_MOVE, 5, 5), empty, 0));
        assertArrayEquals(new float[] {0, 0, 0, 0}, coords(empty), 0f);
    }

    @Test
    public void ignoredEventsStillWriteAnEmptyRectangle() {
        RectF rect = canvas.event(MotionEvent.ACTION_MOVE, 30, 30);
        assertArrayEquals(new float[] {0, 0, 0, 0}, coords(rect), 0f);
    }
}
