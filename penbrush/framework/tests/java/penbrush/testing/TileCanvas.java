package penbrush.testing;

import android.graphics.Bitmap;
import android.graphics.RectF;
import java.util.List;
import penengine.GLPenEngine;

/** Reading a GL bitmap of tiles side by side as one canvas, and what the brushes' tests ask of it. */
public final class TileCanvas {
    private TileCanvas() {}

    /** Pixels 0xRRGGBBAA of a bitmap made of equal tiles in one row, row by row. */
    public static int[] read(GLPenEngine engine, Bitmap bitmap, int tileWidth) {
        int w = bitmap.getWidth();
        int h = bitmap.getHeight();
        int[] all = new int[w * h];
        for (int tile = 0; tile * tileWidth < w; tile++) {
            int[] pixels = engine.readTile(bitmap, tile);
            int tw = Math.min(tileWidth, w - tile * tileWidth);
            for (int y = 0; y < h; y++) {
                System.arraycopy(pixels, y * tw, all, y * w + tile * tileWidth, tw);
            }
        }
        return all;
    }

    /** Whether the pixel's centre lies in one of the rectangles. */
    public static boolean inAnyRect(List<RectF> rects, int x, int y) {
        for (RectF r : rects) {
            if (x + 0.5f >= r.left && x + 0.5f <= r.right && y + 0.5f >= r.top && y + 0.5f <= r.bottom) {
                return true;
            }
        }
        return false;
    }

    public static int painted(int[] pixels) {
        int n = 0;
        for (int p : pixels) {
            if ((p & 0xFF) != 0) {
                n++;
            }
        }
        return n;
    }

    /** The colour channel (shift 24, 16 or 8) divided by the alpha: the colour before blending. */
    public static int unpremultiplied(int rgba, int shift) {
        return ((rgba >>> shift) & 0xFF) * 255 / (rgba & 0xFF);
    }
}
