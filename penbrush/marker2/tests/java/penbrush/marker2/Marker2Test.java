package penbrush.marker2;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import android.graphics.Bitmap;
import android.graphics.RectF;
import android.view.MotionEvent;
import com.velmora.android.sdk.pen.pen.preload.Marker2;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import penengine.GLPenEngine;

/**
 * The highlighter through its natives on the engine's GL thread, on a one-tile bitmap: settings, a
 * stroke in the colour's own alpha that never darkens where it overlaps itself, the whole stroke's
 * rectangle from every event, and drawing after the GL context was lost.
 */
public class Marker2Test {
    private static final int W = 96;
    private static final int H = 64;

    private GLPenEngine engine;
    private Bitmap bitmap;
    private int handle;

    @Before
    public void setUp() {
        engine = new GLPenEngine();
        bitmap = engine.createBitmap(W, H, W, H);
        handle = Marker2.native_init();
        assertTrue(Marker2.native_construct(handle));
        assertTrue(engine.attach(handle));
        assertTrue(Marker2.native_setBitmap(handle, bitmap));
    }

    @After
    public void tearDown() {
        Marker2.native_finalize(handle);
        engine.waitIdle();
        engine.destroyBitmap(bitmap);
        engine.close();
    }

    private RectF event(int action, float x, float y) {
        RectF rect = new RectF();
        Marker2.native_draw(handle, MotionEvent.obtain(action, x, y), rect, 0);
        return rect;
    }

    @Test
    public void settingsAndAStrokeThatNeverDarkensWhereItOverlaps() {
        assertEquals(40f, Marker2.native_getSize(handle), 0f);
        assertEquals(1f, Marker2.native_getMinSettingValue(handle), 0f);
        assertEquals(30f, Marker2.native_getMaxSettingValue(handle), 0f);
        Marker2.native_setColor(handle, 0x00102030);
        assertEquals(0x01102030, Marker2.native_getColor(handle));
        Marker2.native_setColor(handle, 0x80FF0000);
        Marker2.native_setSize(handle, 12f);
        event(MotionEvent.ACTION_DOWN, 20, 30);
        for (float x = 24; x <= 70; x += 4) {
            event(MotionEvent.ACTION_MOVE, x, 30);
        }
        for (float x = 66; x >= 30; x -= 4) {
            event(MotionEvent.ACTION_MOVE, x, 31);
        }
        RectF last = event(MotionEvent.ACTION_UP, 28, 30);
        assertEquals("the whole stroke", 20 - 10, last.left, 0f);
        // Points closer than 5 are taken every second time: the farthest one taken is 66.
        assertEquals(66 + 10, last.right, 0f);
        int[] pixels = engine.readTile(bitmap, 0);
        for (int x = 24; x <= 66; x += 6) {
            assertEquals("there and back at " + x, 128, pixels[30 * W + x] & 0xFF, 1);
        }
        assertEquals(0, pixels[5 * W + 45]);
    }

    @Test
    public void drawsAfterAContextLoss() {
        Marker2.native_setColor(handle, 0xFF0000FF);
        engine.loseContext();
        event(MotionEvent.ACTION_DOWN, 20, 30);
        event(MotionEvent.ACTION_MOVE, 40, 30);
        event(MotionEvent.ACTION_MOVE, 60, 30);
        event(MotionEvent.ACTION_UP, 70, 30);
        assertEquals(255, engine.readTile(bitmap, 0)[30 * W + 40] & 0xFF);
    }
}
