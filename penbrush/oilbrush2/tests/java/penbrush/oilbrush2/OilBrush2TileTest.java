package penbrush.oilbrush2;

import static org.junit.Assert.assertTrue;

import com.velmora.android.sdk.pen.pen.preload.OilBrush2;
import org.junit.Test;
import penengine.GLPenEngine;

/**
 * Strokes that stay inside one tile paint the same pixels whether that tile is at the bitmap's origin or
 * not: the geometry, and the canvas look-up through which the second stroke picks up the first one's
 * paint, must both allow for the tile's offset. Coordinates moved by a tile's offset round differently in
 * the last bit, so channels may differ by a few steps; an offset error moves or loses whole strokes.
 */
public class OilBrush2TileTest {
    private static int[] paint(int width, int tiles, float offsetX, int tile) {
        try (GLPenEngine engine = new GLPenEngine()) {
            OilCanvas canvas = new OilCanvas(engine, width, 64, 64, 64, 0xFFC03010, 6f);
            float[] xs = new float[16];
            float[] ys = new float[16];
            for (int i = 0; i < 16; i++) {
                xs[i] = offsetX + 18 + 2 * i;
                ys[i] = 20 + (float) (8 * Math.sin(i * 0.4));
            }
            canvas.stroke(xs, ys);
            // A second colour across the first stroke.
            OilBrush2.native_setColor(canvas.handle, 0xFF1040E0);
            for (int i = 0; i < 16; i++) {
                xs[i] = offsetX + 30 + (float) (3 * Math.cos(i * 0.5));
                ys[i] = 12 + 2.2f * i;
            }
            canvas.stroke(xs, ys);
            int[] pixels = canvas.tile(tile);
            for (int other = 0; other < tiles; other++) {
                if (other != tile) {
                    for (int p : canvas.tile(other)) {
                        assertTrue("tile " + other + " untouched", p == 0);
                    }
                }
            }
            canvas.close();
            return pixels;
        }
    }

    @Test
    public void strokesInsideOneTileAreTheSameAtAnyTileOffset() {
        int[] atOrigin = paint(64, 1, 0, 0);
        int[] shifted = paint(192, 3, 64, 1);
        int painted = 0;
        for (int i = 0; i < atOrigin.length; i++) {
            for (int shift = 0; shift < 32; shift += 8) {
                int a = (atOrigin[i] >>> shift) & 0xFF;
                int b = (shifted[i] >>> shift) & 0xFF;
                if (Math.abs(a - b) > 3) {
                    throw new AssertionError(String.format("pixel (%d, %d): 0x%08X at the origin, 0x%08X in tile 1",
                            i % 64, i / 64, atOrigin[i], shifted[i]));
                }
            }
            if (atOrigin[i] != 0) {
                painted++;
            }
        }
        assertTrue("painted " + painted, painted > 300);
    }
}
