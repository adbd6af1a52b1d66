package android.graphics;

/** Host stand-in: a point with float coordinates. */
public class PointF {
    public float x;
    public float y;

    public PointF() {}

    public PointF(float x, float y) {
        this.x = x;
        this.y = y;
    }
}
