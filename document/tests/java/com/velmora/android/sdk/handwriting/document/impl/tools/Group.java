package com.velmora.android.sdk.handwriting.document.impl.tools;

/** Proxy of a group view owned by its classifier's result; never freed from Java. */
public class Group {
    private final long cPtr;

    Group(long cPtr) {
        this.cPtr = cPtr;
    }

    public long handle() {
        return cPtr;
    }

    public int getChildCount() {
        return DLAJNI.Group_getChildCount(cPtr, this);
    }

    public Group getChild(int i) {
        long p = DLAJNI.Group_getChild(cPtr, this, i);
        return p == 0 ? null : new Group(p);
    }

    public int getStrokeCount() {
        return DLAJNI.Group_getStrokeCount(cPtr, this);
    }

    public int getStroke(int i) {
        return DLAJNI.Group_getStroke(cPtr, this, i);
    }

    public int getLabel() {
        return DLAJNI.Group_getLabel(cPtr, this);
    }
}
