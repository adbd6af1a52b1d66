package penbrush.framework;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import android.graphics.Bitmap;
import android.graphics.RectF;
import android.view.MotionEvent;
import com.velmora.android.sdk.pen.pen.preload.TestBrush;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import penengine.GLPenEngine;

/**
 * The test brush drawing through the framework on the engine's GL thread: messages reach the right
 * tiles at the right place, a refusing queue draws nothing, and the selector goes away cleanly.
 */
public class TestBrushDrawTest {
    private static final int RED = 0xFFFF0000;
    private static final int RED_RGBA = 0xFF0000FF;

    private GLPenEngine engine;
    private Bitmap bitmap;
    private int handle;

    @Before
    public void setUp() {
        engine = new GLPenEngine();
        // 64 x 64 in four tiles: 0 (0, 0), 1 (32, 0), 2 (0, 32), 3 (32, 32).
        bitmap = engine.createBitmap(64, 64, 32, 32);
        handle = TestBrush.native_init();
        assertTrue(TestBrush.native_construct(handle));
        assertTrue(engine.attach(handle));
        assertTrue(TestBrush.native_setBitmap(handle, bitmap));
        TestBrush.native_setColor(handle, RED);
        TestBrush.native_setSize(handle, 8f);
    }

    @After
    public void tearDown() {
        TestBrush.native_finalize(handle);
        engine.waitIdle();
        engine.destroyBitmap(bitmap);
        engine.close();
    }

    /** Checks a tile pixel by pixel: `inside` (tile coordinates, right and bottom exclusive) is red. */
    private void assertTile(int tile, int left, int top, int right, int bottom) {
        int[] pixels = engine.readTile(bitmap, tile);
        assertEquals(32 * 32, pixels.length);
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 32; x++) {
                boolean inside = x >= left && x < right && y >= top && y < bottom;
                int expected = inside ? RED_RGBA : 0;
                if (pixels[y * 32 + x] != expected) {
                    throw new AssertionError(String.format("tile %d pixel (%d, %d) is 0x%08X, expected 0x%08X", tile,
                            x, y, pixels[y * 32 + x], expected));
                }
            }
        }
    }

    @Test
    public void dirtyRectangleInOneTileDrawsOnlyThere() {
        RectF rect = new RectF();
        assertTrue(TestBrush.native_draw(handle, MotionEvent.obtain(MotionEvent.ACTION_DOWN, 44, 50), rect, 0));
        assertArrayEquals(new float[] {40, 46, 48, 54}, new float[] {rect.left, rect.top, rect.right, rect.bottom}, 0f);
        assertTile(0, 0, 0, 0, 0);
        assertTile(1, 0, 0, 0, 0);
        assertTile(2, 0, 0, 0, 0);
        assertTile(3, 8, 14, 16, 22);
    }

    @Test
    public void dirtyRectangleAcrossTilesDrawsEachPartInItsTile() {
        RectF rect = new RectF();
        assertTrue(TestBrush.native_draw(handle, MotionEvent.obtain(MotionEvent.ACTION_DOWN, 30, 10), rect, 0));
        assertTile(0, 26, 6, 32, 14);
        assertTile(1, 0, 6, 2, 14);
        assertTile(2, 0, 0, 0, 0);
        assertTile(3, 0, 0, 0, 0);
    }

    @Test
    public void refusingQueueDrawsNothingButThePenCarriesOn() {
        engine.setRefuseAll(true);
        RectF rect = new RectF();
        assertTrue(TestBrush.native_draw(handle, MotionEvent.obtain(MotionEvent.ACTION_DOWN, 10, 10), rect, 0));
        assertEquals(6f, rect.left, 0f);
        engine.setRefuseAll(false);
        for (int tile = 0; tile < 4; tile++) {
            assertTile(tile, 0, 0, 0, 0);
        }
        // Once the queue accepts again, drawing works.
        assertTrue(TestBrush.native_draw(handle, MotionEvent.obtain(MotionEvent.ACTION_DOWN, 10, 10), rect, 0));
        assertTile(0, 6, 6, 14, 14);
    }

    @Test
    public void nonGLBitmapIsRefused() {
        assertFalse(TestBrush.native_setBitmap(handle, new Bitmap(64, 64, 0)));
        RectF rect = new RectF(1, 1, 1, 1);
        assertFalse(TestBrush.native_draw(handle, MotionEvent.obtain(MotionEvent.ACTION_DOWN, 10, 10), rect, 0));
        assertArrayEquals(new float[] {0, 0, 0, 0}, new float[] {rect.left, rect.top, rect.right, rect.bottom}, 0f);
    }

    @Test
    public void attachWithUnknownHandleIsRefused() {
        assertFalse(engine.attach(0));
        assertFalse(engine.attach(987654321));
    }
}
