package android.view;

/**
 * Host stand-in for a pen event: current point, older samples of the same event, and pen state. Times are
 * in microseconds; deltaX and deltaY place a replayed stroke relative to where it was recorded.
 */
public final class MotionEvent {
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;

    public int action;
    public float x;
    public float y;
    public float pressure = 1f;
    public float tilt;
    public float orientation;
    public int toolType = 2;
    public int source;
    public long eventTime;
    public long downTime;
    public float deltaX;
    public float deltaY;
    public float[] historyX = new float[0];
    public float[] historyY = new float[0];
    public float[] historyPressure = new float[0];
    public float[] historyTilt = new float[0];
    public float[] historyOrientation = new float[0];
    public long[] historyTime = new long[0];

    public static MotionEvent obtain(int action, float x, float y) {
        MotionEvent event = new MotionEvent();
        event.action = action;
        event.x = x;
        event.y = y;
        return event;
    }

    /** An event whose older samples are the given points (x0, y0, x1, y1, ...), at pressure 1. */
    public MotionEvent withHistory(float... points) {
        int n = points.length / 2;
        historyX = new float[n];
        historyY = new float[n];
        historyPressure = new float[n];
        historyTilt = new float[n];
        historyOrientation = new float[n];
        historyTime = new long[n];
        for (int i = 0; i < n; i++) {
            historyX[i] = points[2 * i];
            historyY[i] = points[2 * i + 1];
            historyPressure[i] = 1f;
            historyTime[i] = eventTime;
        }
        return this;
    }

    /** Sets the pressure, tilt, orientation and time of the current sample; returns this event. */
    public MotionEvent with(float pressure, float tilt, float orientation, long eventTime) {
        this.pressure = pressure;
        this.tilt = tilt;
        this.orientation = orientation;
        this.eventTime = eventTime;
        return this;
    }
}
