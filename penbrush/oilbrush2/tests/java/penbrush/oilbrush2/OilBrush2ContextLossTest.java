package penbrush.oilbrush2;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import org.junit.Test;
import penengine.GLPenEngine;

/**
 * After the GL context is lost and a new one made, the engine rebuilds the brush's GL wrappers empty and
 * the brush uploads its textures again; without that upload its bristle and cap textures would be empty
 * and nothing would be drawn.
 */
public class OilBrush2ContextLossTest {
    @Test
    public void drawingWorksAgainAfterTheContextIsRestored() {
        try (GLPenEngine engine = new GLPenEngine()) {
            OilCanvas canvas = new OilCanvas(engine, 96, 64, 96, 64, 0xFF10A040, 8f);
            float[] xs = new float[14];
            float[] ys = new float[14];
            for (int i = 0; i < 14; i++) {
                xs[i] = 15 + 5 * i;
                ys[i] = 30;
            }
            canvas.stroke(xs, ys);
            int before = painted(canvas.tile(0));
            assertTrue("painted " + before, before > 200);
            engine.loseContext();
            assertEquals("the restored bitmap comes back empty", 0, painted(canvas.tile(0)));
            canvas.stroke(xs, ys);
            int after = painted(canvas.tile(0));
            assertTrue("painted after restore " + after, after > before / 2);
            canvas.close();
        }
    }

    private static int painted(int[] pixels) {
        int n = 0;
        for (int p : pixels) {
            if ((p & 0xFF) != 0) {
                n++;
            }
        }
        return n;
    }
}
