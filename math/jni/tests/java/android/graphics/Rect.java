package android.graphics;

/** Test stand-in for the platform's Rect: its four fields and the constructor libinkmath calls. */
public class Rect {
    public int left;
    public int top;
    public int right;
    public int bottom;

    public Rect(int left, int top, int right, int bottom) {
        this.left = left;
        this.top = top;
        this.right = right;
        this.bottom = bottom;
    }
}
