package penbrush.framework;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import android.graphics.Bitmap;
import android.graphics.PointF;
import android.graphics.RectF;
import android.os.Bundle;
import com.velmora.android.sdk.pen.pen.preload.TestBrush;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import org.junit.Test;
import testsupport.LogCapture;

/** The JNI glue of the framework through the test brush's natives, without GL. */
public class PenGlueTest {
    private static float[] coords(RectF r) {
        return new float[] {r.left, r.top, r.right, r.bottom};
    }

    @Test
    public void onLoadRegistersAllNativesOnTheDeclaredClass() throws Exception {
        int natives = 0;
        for (Method m : TestBrush.class.getDeclaredMethods()) {
            if (Modifier.isNative(m.getModifiers())) {
                natives++;
            }
        }
        assertEquals(27, natives);
        // Every native is bound: an unregistered one would throw UnsatisfiedLinkError here.
        int h = TestBrush.native_init();
        assertTrue(TestBrush.native_construct(h));
        TestBrush.native_onLoad(h);
        TestBrush.native_onUnload(h);
        assertTrue(TestBrush.native_setProperty(h, new Bundle()));
        assertTrue(TestBrush.native_getProperty(h, null));
        assertFalse(TestBrush.native_draw(h, null, new RectF(), 0));
        assertFalse(TestBrush.native_redraw(h, null, new RectF(), 0));
        assertFalse(TestBrush.native_setBitmap(h, null));
        assertFalse(TestBrush.native_setReferenceBitmap(h, new Bitmap(4, 4, 0)));
        assertTrue(TestBrush.native_setSize(h, 12f));
        assertEquals(12f, TestBrush.native_getSize(h), 0f);
        assertEquals(1f, TestBrush.native_getMinSettingValue(h), 0f);
        assertEquals(64f, TestBrush.native_getMaxSettingValue(h), 0f);
        assertTrue(TestBrush.native_setColor(h, 0x80123456));
        assertEquals(0x80123456, TestBrush.native_getColor(h));
        assertFalse(TestBrush.native_setCurveEnabled(h, true));
        assertFalse(TestBrush.native_isCurveEnabled(h));
        assertTrue(TestBrush.native_setEraserEnabled(h, true));
        assertFalse(TestBrush.native_isEraserEnabled(h));
        assertTrue(TestBrush.native_setScreenResolution(h, 1080, 1920));
        assertNotNull(TestBrush.native_getStrokeRect(h, null, null, null, 1f, false, null));
        assertTrue(TestBrush.native_setAdvancedSetting(h, "x"));
        assertEquals("x", TestBrush.native_getAdvancedSetting(h));
        assertTrue(TestBrush.native_getPenAttribute(h, 2));
        assertNull(TestBrush.native_command(h, 1, null));
        TestBrush.native_finalize(h);
        assertTrue(LogCapture.contains("D/Quill_Library: TestBrush JNI_OnLoad enter!!"));
        assertTrue(LogCapture.contains("D/Quill_Library: TestBrush JNI_OnLoad Success"));
        assertTrue(LogCapture.contains(
                "D/Quill_Library: TestBrush static jboolean Quill::TestBrushGlue::setColor(JNIEnv*, jclass, Quill::TestBrush*, jint)"));
    }

    @Test
    public void initGivesDistinctHandlesAndFinalizeDeletesTheSelector() {
        int a = TestBrush.native_init();
        int b = TestBrush.native_init();
        assertNotEquals(0, a);
        assertNotEquals(a, b);
        assertTrue(TestBrush.native_construct(a));
        assertTrue(TestBrush.native_setSize(a, 20f));
        TestBrush.native_finalize(a);
        // A stale handle reaches no selector: every native answers its neutral value.
        assertFalse(TestBrush.native_setSize(a, 5f));
        assertEquals(0f, TestBrush.native_getSize(a), 0f);
        assertNull(TestBrush.native_getAdvancedSetting(a));
        RectF rect = new RectF(1, 2, 3, 4);
        assertFalse(TestBrush.native_draw(a, android.view.MotionEvent.obtain(0, 5, 5), rect, 0));
        assertArrayEquals(new float[] {0, 0, 0, 0}, coords(rect), 0f);
        assertArrayEquals(new float[] {0, 0, 0, 0},
                coords(TestBrush.native_getStrokeRect(a, new PointF[] {new PointF(1, 1)}, null, null, 2f, false, null)),
                0f);
        TestBrush.native_finalize(a);  // twice: ignored
        TestBrush.native_finalize(0);
        TestBrush.native_finalize(12345678);  // never issued
        assertEquals(0f, TestBrush.native_getSize(12345678), 0f);
        TestBrush.native_finalize(b);
    }

    @Test
    public void propertiesAndCommandNeedNoSelector() {
        assertTrue(TestBrush.native_setProperty(0, null));
        assertTrue(TestBrush.native_getProperty(-7, new Bundle()));
        assertNull(TestBrush.native_command(0, 3, new java.util.ArrayList<Object>()));
    }

    @Test
    public void advancedSettingStringsCrossBothWays() {
        int h = TestBrush.native_init();
        TestBrush.native_construct(h);
        String[] cases = {"", "size=3;mode=oil", "\u00e9\u4e2d\ud83d\ude00"};
        for (String s : cases) {
            assertTrue(s, TestBrush.native_setAdvancedSetting(h, s));
            assertEquals(s, TestBrush.native_getAdvancedSetting(h));
        }
        // A null string reaches the pen as null; the pen then has no setting to return.
        assertTrue(TestBrush.native_setAdvancedSetting(h, null));
        assertNull(TestBrush.native_getAdvancedSetting(h));
        TestBrush.native_finalize(h);
    }

    @Test
    public void strokeRectFromPointsWithMissingOrShortArrays() throws Exception {
        int h = TestBrush.native_init();
        TestBrush.native_construct(h);
        PointF[] points = {new PointF(10, 20), new PointF(30, 5), new PointF(15, 40)};
        // The bounding box (10, 5, 30, 40) grown by half the size 4 on every side.
        float[] expected = {8, 3, 32, 42};
        assertArrayEquals(expected, coords(TestBrush.native_getStrokeRect(h, points, null, null, 4f, true, null)), 0f);
        // Arrays shorter than the points are not handed over: the pen would read past their end.
        assertArrayEquals(expected, coords(TestBrush.native_getStrokeRect(
                h, points, new float[] {1f}, new int[] {1, 2}, 4f, false, "adv")), 0f);
        // Full arrays reach the pen (the test pen adds pressures to the right and times to the bottom).
        assertArrayEquals(new float[] {8, 3, 32 + 1.5f, 42 + 6}, coords(TestBrush.native_getStrokeRect(
                h, points, new float[] {0.5f, 0.5f, 0.5f}, new int[] {1, 2, 3}, 4f, false, "")), 0f);
        assertArrayEquals(new float[] {0, 0, 0, 0},
                coords(TestBrush.native_getStrokeRect(h, null, null, null, 4f, false, null)), 0f);
        // A null element reads as the point (0, 0) instead of failing in the VM.
        assertArrayEquals(new float[] {-2, -2, 12, 22}, coords(TestBrush.native_getStrokeRect(
                h, new PointF[] {new PointF(10, 20), null}, null, null, 4f, false, null)), 0f);
        assertTrue(LogCapture.contains("D/Quill_Library: AirTestBrush Test 01"));
        TestBrush.native_finalize(h);
    }
}
