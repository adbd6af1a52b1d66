package penbrush.watercolorbrush;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import android.graphics.Bitmap;
import android.graphics.RectF;
import android.view.MotionEvent;
import com.velmora.android.sdk.pen.pen.preload.WaterColorBrush;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import penengine.GLPenEngine;

/**
 * The watercolour brush through its natives on the engine's GL thread, on a one-tile bitmap: taps at one
 * point adding their pigment up to the opacity limit, several strokes replayed in one pass through the
 * engine's list replay, the eraser mode, and the pattern back after the GL context was lost.
 */
public class WaterColorBrushTest {
    private static final int W = 96;
    private static final int H = 64;
    private static final int PAINT = 0x30609090;

    private GLPenEngine engine;
    private Bitmap bitmap;
    private int handle;

    @Before
    public void setUp() {
        engine = new GLPenEngine();
        bitmap = engine.createBitmap(W, H, W, H);
        handle = WaterColorBrush.native_init();
        assertTrue(WaterColorBrush.native_construct(handle));
        assertTrue(engine.attach(handle));
        assertTrue(WaterColorBrush.native_setBitmap(handle, bitmap));
        WaterColorBrush.native_setSize(handle, 10f);
        WaterColorBrush.native_setColor(handle, 0xFF204080);
    }

    @After
    public void tearDown() {
        WaterColorBrush.native_finalize(handle);
        engine.waitIdle();
        engine.destroyBitmap(bitmap);
        engine.close();
    }

    private boolean event(int action, float x, float y, long time) {
        RectF rect = new RectF();
        return WaterColorBrush.native_draw(handle, MotionEvent.obtain(action, x, y).with(1f, 0, 0, time), rect, 0);
    }

    private void tap(float x, float y) {
        event(MotionEvent.ACTION_DOWN, x, y, 0);
        event(MotionEvent.ACTION_UP, x, y, 0);
    }

    private int pixel(int x, int y) {
        return engine.readTile(bitmap, 0)[y * W + x];
    }

    @Test
    public void tapsAddTheirPigmentUpToTheOpacityLimit() {
        assertEquals(7f, WaterColorBrush.native_getMinSettingValue(handle), 0f);
        assertEquals(30f, WaterColorBrush.native_getMaxSettingValue(handle), 0f);
        for (int n = 1; n <= 18; n++) {
            tap(48, 32);
            int alpha = pixel(48, 32) & 0xFF;
            assertEquals("taps " + n, Math.min(10 * n, 153), alpha, 1);
        }
        assertEquals("nothing beyond the stamp", 0, pixel(48 + 17, 32));
        assertFalse("a move after the up is ignored", event(MotionEvent.ACTION_MOVE, 50, 32, 0));
    }

    @Test
    public void severalStrokesReplayedInOnePassOverTheLayer() {
        engine.fill(bitmap, PAINT);
        MotionEvent first = MotionEvent.obtain(MotionEvent.ACTION_UP, 40, 20).withHistory(10, 20, 15, 20, 20, 20, 25, 20);
        MotionEvent second = MotionEvent.obtain(MotionEvent.ACTION_UP, 70, 50).withHistory(60, 30, 60, 35, 60, 40, 60, 45);
        RectF rect = new RectF();
        assertTrue(engine.redrawList(handle, new MotionEvent[] {first, second}, rect));
        assertEquals(20 - 15, rect.top, 0f);  // grown by (1 + 2) * 10 / 2
        assertEquals(70 + 15, rect.right, 0f);
        assertEquals("kept inside the bitmap", 0f, rect.left, 0f);
        int[] pixels = engine.readTile(bitmap, 0);
        assertTrue("first stroke", (pixels[20 * W + 20] & 0xFF) > 0x90);
        assertTrue("second stroke", (pixels[40 * W + 60] & 0xFF) > 0x90);
        assertEquals("outside the rectangle the layer stays", PAINT, pixels[5 * W + 90]);
        assertFalse("an empty list", engine.redrawList(handle, new MotionEvent[0], rect));
    }

    @Test
    public void eraserModeAndAContextLoss() {
        engine.fill(bitmap, PAINT);
        assertTrue(WaterColorBrush.native_setEraserEnabled(handle, true));
        assertTrue(WaterColorBrush.native_isEraserEnabled(handle));
        event(MotionEvent.ACTION_DOWN, 20, 32, 0);
        for (int i = 1; i <= 15; i++) {
            event(MotionEvent.ACTION_MOVE, 20 + 3 * i, 32, 100000L * i);
        }
        event(MotionEvent.ACTION_UP, 70, 32, 1700000);
        int[] pixels = engine.readTile(bitmap, 0);
        assertTrue("faded on the stroke", (pixels[32 * W + 45] & 0xFF) < 0x90);
        assertEquals("restored off it", PAINT, pixels[5 * W + 45]);
        assertEquals(PAINT, pixels[60 * W + 90]);
        assertTrue(WaterColorBrush.native_setEraserEnabled(handle, false));
        engine.loseContext();
        assertTrue(WaterColorBrush.native_setBitmap(handle, bitmap));
        tap(48, 32);
        assertEquals("the pattern was uploaded again", 10, pixel(48, 32) & 0xFF);
    }
}
