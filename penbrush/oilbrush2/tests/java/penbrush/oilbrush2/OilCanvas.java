package penbrush.oilbrush2;

import static org.junit.Assert.assertTrue;

import android.graphics.Bitmap;
import android.graphics.RectF;
import android.view.MotionEvent;
import com.velmora.android.sdk.pen.pen.preload.OilBrush2;
import java.util.ArrayList;
import java.util.List;
import penengine.GLPenEngine;

/** An oil brush attached to a GL thread and drawing into a tiled GL bitmap, for the tests. */
final class OilCanvas implements AutoCloseable {
    final GLPenEngine engine;
    final Bitmap bitmap;
    final int handle;
    final int tileWidth;
    final int tileHeight;
    /** Every rectangle the natives reported, in order. */
    final List<RectF> rects = new ArrayList<>();

    OilCanvas(GLPenEngine engine, int width, int height, int tileWidth, int tileHeight, int color, float size) {
        this.engine = engine;
        this.tileWidth = tileWidth;
        this.tileHeight = tileHeight;
        bitmap = engine.createBitmap(width, height, tileWidth, tileHeight);
        handle = OilBrush2.native_init();
        assertTrue(OilBrush2.native_construct(handle));
        assertTrue(engine.attach(handle));
        assertTrue(OilBrush2.native_setBitmap(handle, bitmap));
        assertTrue(OilBrush2.native_setColor(handle, color));
        assertTrue(OilBrush2.native_setSize(handle, size));
    }

    RectF event(int action, float x, float y) {
        RectF rect = new RectF(-1, -1, -1, -1);
        OilBrush2.native_draw(handle, MotionEvent.obtain(action, x, y), rect, 0);
        rects.add(rect);
        return rect;
    }

    /** Down at the first point, a move to each further point, up at the last. */
    void stroke(float[] xs, float[] ys) {
        event(MotionEvent.ACTION_DOWN, xs[0], ys[0]);
        for (int i = 1; i < xs.length - 1; i++) {
            event(MotionEvent.ACTION_MOVE, xs[i], ys[i]);
        }
        event(MotionEvent.ACTION_UP, xs[xs.length - 1], ys[ys.length - 1]);
    }

    int[] tile(int index) {
        return engine.readTile(bitmap, index);
    }

    static int alpha(int rgba) {
        return rgba & 0xFF;
    }

    @Override
    public void close() {
        OilBrush2.native_finalize(handle);
        engine.waitIdle();
        engine.destroyBitmap(bitmap);
    }
}
