package penbrush.crayon;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import android.graphics.Bitmap;
import android.graphics.RectF;
import android.view.MotionEvent;
import com.velmora.android.sdk.pen.pen.preload.Crayon;
import java.util.ArrayList;
import java.util.List;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import penbrush.testing.TileCanvas;
import penengine.GLPenEngine;

/**
 * The crayon through its natives on the engine's GL thread: settings, a tilted stroke that paints in the
 * pen colour only inside the reported rectangles across two tiles, a replay, the eraser mode, and
 * drawing after the GL context was lost and restored.
 */
public class CrayonTest {
    private static final int W = 200;
    private static final int H = 120;

    private GLPenEngine engine;
    private Bitmap bitmap;
    private int handle;
    private final List<RectF> rects = new ArrayList<>();

    @Before
    public void setUp() {
        engine = new GLPenEngine();
        bitmap = engine.createBitmap(W, H, W / 2, H);
        handle = Crayon.native_init();
        assertTrue(Crayon.native_construct(handle));
        assertTrue(engine.attach(handle));
        assertTrue(Crayon.native_setBitmap(handle, bitmap));
    }

    @After
    public void tearDown() {
        Crayon.native_finalize(handle);
        engine.waitIdle();
        engine.destroyBitmap(bitmap);
        engine.close();
    }

    private void event(int action, float x, float y, float tilt) {
        RectF rect = new RectF(-1, -1, -1, -1);
        Crayon.native_draw(handle, MotionEvent.obtain(action, x, y).with(0.9f, tilt, 0.4f, 0), rect, 0);
        rects.add(rect);
    }

    private void stroke(float tilt) {
        event(MotionEvent.ACTION_DOWN, 40, 50, tilt);
        for (float x = 52; x < 160; x += 12) {
            event(MotionEvent.ACTION_MOVE, x, 50 + (x - 40) * 0.2f, tilt);
        }
        event(MotionEvent.ACTION_UP, 160, 74, tilt);
    }

    private int[] canvas() {
        return TileCanvas.read(engine, bitmap, W / 2);
    }

    @Test
    public void settingsAndAttributes() {
        assertEquals(36f, Crayon.native_getSize(handle), 0f);
        assertEquals(0xFF03A9F4, Crayon.native_getColor(handle));
        assertEquals(2f, Crayon.native_getMinSettingValue(handle), 0f);
        assertEquals(15f, Crayon.native_getMaxSettingValue(handle), 0f);
        boolean[] expected = {true, false, true, true, false, false, true, false};
        for (int a = 0; a < expected.length; a++) {
            assertEquals("attribute " + a, expected[a], Crayon.native_getPenAttribute(handle, a));
        }
    }

    @Test
    public void aTiltedStrokePaintsInThePenColourInsideItsRectangles() {
        Crayon.native_setColor(handle, 0xFFC04010);
        Crayon.native_setSize(handle, 12f);
        stroke(1.0f);  // read as 0.79: the flat side of the crayon
        int[] pixels = canvas();
        int[] perTile = new int[2];
        for (int y = 0; y < H; y++) {
            for (int x = 0; x < W; x++) {
                int p = pixels[y * W + x];
                if ((p & 0xFF) == 0) {
                    continue;
                }
                perTile[x < W / 2 ? 0 : 1]++;
                assertTrue("paint at " + x + "," + y, TileCanvas.inAnyRect(rects, x, y));
                if ((p & 0xFF) > 150) {
                    assertEquals(0xC0, TileCanvas.unpremultiplied(p, 24), 6);
                    assertEquals(0x40, TileCanvas.unpremultiplied(p, 16), 6);
                    assertEquals(0x10, TileCanvas.unpremultiplied(p, 8), 6);
                }
            }
        }
        assertTrue("both tiles painted " + perTile[0] + " " + perTile[1], perTile[0] > 300 && perTile[1] > 300);
    }

    @Test
    public void aReplayDrawsTheStrokeWhereTheDeltaPutsIt() {
        Crayon.native_setSize(handle, 10f);
        MotionEvent replay = MotionEvent.obtain(MotionEvent.ACTION_UP, 90, 60).withHistory(20, 60, 40, 60, 60, 60, 80, 60);
        replay.pressure = 0.7f;
        replay.deltaX = 0;
        RectF rect = new RectF();
        assertTrue(Crayon.native_redraw(handle, replay, rect, 0));
        // The samples joined with the closing up event's rectangle (already grown by 2 * size + 4), then
        // all grown by 2 * size + 4 again.
        assertEquals(20 - 24, rect.left, 0f);
        assertEquals(90 + 24 + 24, rect.right, 0f);
        int painted = TileCanvas.painted(canvas());
        assertTrue("painted " + painted, painted > 500);
    }

    @Test
    public void theEraserModeAndAContextLoss() {
        engine.fill(bitmap, 0x204060FF);
        assertTrue(Crayon.native_setEraserEnabled(handle, true));
        Crayon.native_setSize(handle, 10f);
        stroke(0f);
        int erased = 0;
        for (int p : canvas()) {
            if (p != 0x204060FF) {
                erased++;
            }
        }
        assertTrue("erased " + erased, erased > 300);
        assertTrue(Crayon.native_setEraserEnabled(handle, false));
        engine.loseContext();
        assertEquals(0, TileCanvas.painted(canvas()));
        rects.clear();
        stroke(0f);
        assertTrue(TileCanvas.painted(canvas()) > 300);
    }
}
