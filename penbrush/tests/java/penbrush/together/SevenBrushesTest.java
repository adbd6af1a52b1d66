package penbrush.together;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertTrue;

import android.graphics.Bitmap;
import android.graphics.RectF;
import android.view.MotionEvent;
import java.lang.reflect.Method;
import java.util.HashSet;
import java.util.Set;
import org.junit.Test;
import penengine.GLPenEngine;

/**
 * The seven brush plug-ins loaded into one JVM, each registering its natives on its own class, each
 * drawing into its own bitmap on one GL thread; the same strokes again after the GL context was lost
 * and restored; and the shader cache empty once every GL object was released.
 */
public class SevenBrushesTest {
    private static final String[] BRUSHES = {
        "OilBrush2", "BrushPen", "Crayon", "Eraser", "WaterColorBrush", "Marker2", "AirBrushPen"
    };
    private static final int W = 64;
    private static final int PAINT = 0x30609090;

    /** One plug-in driven through its class's natives. */
    private static final class Brush {
        final String name;
        final Class<?> cls;
        int handle;
        Bitmap bitmap;

        Brush(String name) throws Exception {
            this.name = name;
            cls = Class.forName("com.velmora.android.sdk.pen.pen.preload." + name);
        }

        Object call(String method, Object... args) throws Exception {
            for (Method m : cls.getMethods()) {
                if (m.getName().equals(method) && m.getParameterCount() == args.length) {
                    return m.invoke(null, args);
                }
            }
            throw new NoSuchMethodException(name + "." + method);
        }

        boolean erases() {
            return name.equals("Eraser");
        }
    }

    private static void stroke(Brush b) throws Exception {
        long t = 0;
        b.call("native_draw", b.handle, MotionEvent.obtain(MotionEvent.ACTION_DOWN, 12, 20).with(0.8f, 0.3f, 0.2f, t), new RectF(), 0);
        for (int i = 1; i <= 10; i++) {
            MotionEvent move = MotionEvent.obtain(MotionEvent.ACTION_MOVE, 12 + 4 * i, 20 + 2 * i).with(0.8f, 0.3f, 0.2f, t += 16000);
            b.call("native_draw", b.handle, move, new RectF(), 0);
        }
        b.call("native_draw", b.handle, MotionEvent.obtain(MotionEvent.ACTION_UP, 56, 42).with(0.8f, 0.3f, 0.2f, t + 16000), new RectF(), 0);
    }

    /** Draws the stroke on a fresh bitmap (the eraser's filled with paint first) and returns its pixels. */
    private static int[] draw(GLPenEngine engine, Brush b) throws Exception {
        engine.fill(b.bitmap, b.erases() ? PAINT : 0);
        stroke(b);
        int[] pixels = engine.readTile(b.bitmap, 0);
        int changed = 0;
        for (int p : pixels) {
            if (p != (b.erases() ? PAINT : 0)) {
                changed++;
            }
        }
        assertTrue(b.name + " changed " + changed + " pixels", changed > 100);
        return pixels;
    }

    @Test
    public void sevenPlugInsShareOneProcessAndOneGLThread() throws Exception {
        Brush[] brushes = new Brush[BRUSHES.length];
        Set<Integer> handles = new HashSet<>();
        try (GLPenEngine engine = new GLPenEngine()) {
            for (int i = 0; i < BRUSHES.length; i++) {
                Brush b = brushes[i] = new Brush(BRUSHES[i]);
                b.handle = (Integer) b.call("native_init");
                assertNotEquals(b.name, 0, b.handle);
                handles.add(b.handle);
                assertTrue(b.name, (Boolean) b.call("native_construct", b.handle));
                assertTrue(b.name, engine.attach(b.handle));
                b.bitmap = engine.createBitmap(W, W, W, W);
                assertTrue(b.name, (Boolean) b.call("native_setBitmap", b.handle, b.bitmap));
                b.call("native_setSize", b.handle, b.erases() ? 12f : 10f);
                b.call("native_setColor", b.handle, b.erases() ? 0xFF000000 : 0xFF2060A0);
            }
            assertEquals("one selector each", BRUSHES.length, handles.size());
            int[][] before = new int[BRUSHES.length][];
            for (int i = 0; i < BRUSHES.length; i++) {
                before[i] = draw(engine, brushes[i]);
            }
            assertTrue(GLPenEngine.shaderCount() > 0);
            engine.loseContext();
            for (int i = 0; i < BRUSHES.length; i++) {
                Brush b = brushes[i];
                assertArrayEquals(b.name + " after the context loss", before[i], draw(engine, b));
            }
            for (Brush b : brushes) {
                b.call("native_finalize", b.handle);
            }
            engine.waitIdle();
            assertEquals("every GL object gave its shaders back", 0, GLPenEngine.shaderCount());
            for (Brush b : brushes) {
                engine.destroyBitmap(b.bitmap);
            }
        }
    }
}
