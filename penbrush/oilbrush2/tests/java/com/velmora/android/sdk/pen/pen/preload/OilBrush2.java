package com.velmora.android.sdk.pen.pen.preload;

import android.graphics.Bitmap;
import android.graphics.PointF;
import android.graphics.RectF;
import android.os.Bundle;
import android.view.MotionEvent;
import java.util.ArrayList;

/** The Java class of the oil brush; its natives are registered by JNI_OnLoad. */
public final class OilBrush2 {
    static {
        System.loadLibrary("QuillOilBrush2");
    }

    private OilBrush2() {}

    public static native int native_init();

    public static native void native_finalize(int handle);

    public static native boolean native_construct(int handle);

    public static native void native_onLoad(int handle);

    public static native void native_onUnload(int handle);

    public static native boolean native_setProperty(int handle, Bundle bundle);

    public static native boolean native_getProperty(int handle, Bundle bundle);

    public static native boolean native_draw(int handle, MotionEvent event, RectF rect, int replayOffset);

    public static native boolean native_redraw(int handle, MotionEvent event, RectF rect, int replayOffset);

    public static native boolean native_setBitmap(int handle, Bitmap bitmap);

    public static native boolean native_setReferenceBitmap(int handle, Bitmap bitmap);

    public static native boolean native_setSize(int handle, float size);

    public static native float native_getSize(int handle);

    public static native float native_getMinSettingValue(int handle);

    public static native float native_getMaxSettingValue(int handle);

    public static native boolean native_setColor(int handle, int color);

    public static native int native_getColor(int handle);

    public static native boolean native_setCurveEnabled(int handle, boolean enabled);

    public static native boolean native_isCurveEnabled(int handle);

    public static native boolean native_setEraserEnabled(int handle, boolean enabled);

    public static native boolean native_isEraserEnabled(int handle);

    public static native boolean native_setScreenResolution(int handle, int width, int height);

    public static native RectF native_getStrokeRect(
            int handle, PointF[] points, float[] pressures, int[] times, float size, boolean flag, String advanced);

    public static native boolean native_setAdvancedSetting(int handle, String setting);

    public static native String native_getAdvancedSetting(int handle);

    public static native boolean native_getPenAttribute(int handle, int attribute);

    public static native ArrayList<Object> native_command(int handle, int command, ArrayList<Object> arguments);
}
