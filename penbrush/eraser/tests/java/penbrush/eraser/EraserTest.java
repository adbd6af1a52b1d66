package penbrush.eraser;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import android.graphics.Bitmap;
import android.graphics.PointF;
import android.graphics.RectF;
import android.view.MotionEvent;
import com.velmora.android.sdk.pen.pen.preload.Eraser;
import java.util.ArrayList;
import java.util.List;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import penbrush.testing.TileCanvas;
import penengine.GLPenEngine;

/**
 * The eraser through its natives: the CPU eraser in a CPU bitmap's pixels (soft discs to transparent
 * black, an opaque colour painted instead, size 0, the stroke rectangle, ignored ups, a replay), and the
 * selector handing a GL bitmap to the GL eraser and a CPU bitmap back to the CPU eraser.
 */
public class EraserTest {
    private static final int W = 64;
    private static final int PAINT = 0x3070B0FF;

    private Bitmap bitmap;
    private int handle;
    private final List<RectF> rects = new ArrayList<>();

    @Before
    public void setUp() {
        bitmap = Bitmap.createBitmap(W, W);
        bitmap.fillRGBA(PAINT);
        handle = Eraser.native_init();
        assertTrue(Eraser.native_construct(handle));
        assertTrue(Eraser.native_setBitmap(handle, bitmap));
    }

    @After
    public void tearDown() {
        Eraser.native_finalize(handle);
    }

    private boolean event(int action, float x, float y) {
        RectF rect = new RectF();
        boolean result = Eraser.native_draw(handle, MotionEvent.obtain(action, x, y), rect, 0);
        rects.add(rect);
        return result;
    }

    private void stroke(float x0, float x1, float y) {
        event(MotionEvent.ACTION_DOWN, x0, y);
        for (float x = x0 + 4; x < x1; x += 4) {
            event(MotionEvent.ACTION_MOVE, x, y);
        }
        event(MotionEvent.ACTION_UP, x1, y);
    }

    private int changed() {
        int n = 0;
        for (int y = 0; y < W; y++) {
            for (int x = 0; x < W; x++) {
                if (bitmap.getPixelRGBA(x, y) != PAINT) {
                    n++;
                }
            }
        }
        return n;
    }

    @Test
    public void discsEraseToTransparentBlackWithASoftRim() {
        assertEquals(40f, Eraser.native_getSize(handle), 0f);
        assertTrue(Eraser.native_setSize(handle, 10f));
        stroke(10, 54, 32);
        int rim = 0;
        for (int y = 0; y < W; y++) {
            for (int x = 0; x < W; x++) {
                int p = bitmap.getPixelRGBA(x, y);
                if (p == PAINT) {
                    continue;
                }
                assertTrue("erased at " + x + "," + y + " outside the rectangles", TileCanvas.inAnyRect(rects, x, y));
                int a = p & 0xFF;
                if (a != 0) {
                    rim++;
                    assertTrue("a rim pixel keeps part of the paint: " + Integer.toHexString(p), a < 0xFF);
                }
            }
        }
        assertEquals(0, bitmap.getPixelRGBA(30, 32));
        assertEquals(0, bitmap.getPixelRGBA(30, 29));
        assertEquals(PAINT, bitmap.getPixelRGBA(30, 20));
        assertTrue("rim " + rim, rim > 20);
        assertTrue("changed " + changed(), changed() > 300);
    }

    @Test
    public void anOpaqueColourIsPaintedInstead() {
        assertTrue(Eraser.native_setColor(handle, 0xFF00FF00));
        assertEquals(0xFF00FF00, Eraser.native_getColor(handle));
        Eraser.native_setSize(handle, 10f);
        stroke(10, 54, 32);
        assertEquals(0x00FF00FF, bitmap.getPixelRGBA(30, 32));
    }

    @Test
    public void sizeZeroStillErasesDiscsOfRadiusOne() {
        assertTrue(Eraser.native_setSize(handle, -2f));
        assertEquals(0f, Eraser.native_getSize(handle), 0f);
        assertTrue(event(MotionEvent.ACTION_DOWN, 20, 20));
        assertTrue(event(MotionEvent.ACTION_UP, 20, 20));
        int n = changed();
        assertTrue("a disc of radius 1 with its blur: " + n, n >= 4 && n <= 16);
        assertTrue("an up after an up is ignored and true", event(MotionEvent.ACTION_UP, 20, 20));
        assertEquals(n, changed());
    }

    @Test
    public void strokeRectangleAndAReplayWithTheTransparentColour() {
        RectF r = Eraser.native_getStrokeRect(handle, new PointF[] {new PointF(10, 10), new PointF(30, 20)}, null, null,
                5f, false, null);
        assertEquals(5f, r.left, 0f);
        assertEquals(5f, r.top, 0f);
        assertEquals(35f, r.right, 0f);
        assertEquals(25f, r.bottom, 0f);
        // A replay draws its discs once with src-over: the default transparent colour changes nothing.
        MotionEvent replay = MotionEvent.obtain(MotionEvent.ACTION_UP, 50, 30).withHistory(10, 30, 20, 30, 30, 30, 40, 30);
        RectF rect = new RectF();
        assertTrue(Eraser.native_redraw(handle, replay, rect, 0));
        assertEquals(0, changed());
        assertTrue("the replay's area is reported", rect.left <= 10 && rect.right >= 50);
    }

    @Test
    public void aGLBitmapGoesToTheGLEraserAndACPUBitmapBack() {
        try (GLPenEngine engine = new GLPenEngine()) {
            Bitmap gl = engine.createBitmap(W, W, W, W);
            try {
                Eraser.native_setSize(handle, 12f);
                Eraser.native_setColor(handle, 0xFF000000);
                assertTrue(engine.attach(handle));
                assertTrue("the CPU eraser stays active", !Eraser.native_getPenAttribute(handle, 2));
                engine.fill(gl, PAINT);
                assertTrue(Eraser.native_setBitmap(handle, gl));
                assertTrue("the GL eraser draws into GL bitmaps", Eraser.native_getPenAttribute(handle, 2));
                assertEquals("size carried over", 12f, Eraser.native_getSize(handle), 0f);
                assertEquals(0xFF000000, Eraser.native_getColor(handle));
                stroke(10, 54, 32);
                int[] tile = engine.readTile(gl, 0);
                assertEquals(0, tile[32 * W + 30]);
                assertEquals(PAINT, tile[10 * W + 30]);
                assertEquals("the CPU bitmap is left alone", 0, changed());
                assertTrue(Eraser.native_setBitmap(handle, bitmap));
                assertTrue("the CPU eraser again", !Eraser.native_getPenAttribute(handle, 2));
                // The colour came back with it: for the CPU eraser an opaque black is paint.
                stroke(10, 54, 32);
                assertEquals(0x000000FF, bitmap.getPixelRGBA(30, 32));
                Eraser.native_setColor(handle, 0);
                stroke(10, 54, 32);
                assertEquals(0, bitmap.getPixelRGBA(30, 32));
            } finally {
                // The selector's GL pen posts its GL object's disposal to the engine: before it closes.
                Eraser.native_finalize(handle);
                handle = 0;
                engine.waitIdle();
                engine.destroyBitmap(gl);
            }
        }
    }
}
