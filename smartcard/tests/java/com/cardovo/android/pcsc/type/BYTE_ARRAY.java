package com.cardovo.android.pcsc.type;

/** Holder of a byte buffer: input bytes, or an output buffer whose length is its capacity. */
public class BYTE_ARRAY {
    public byte[] bytes;
    public int autoAllocatedMem;

    public BYTE_ARRAY() {}

    public BYTE_ARRAY(byte[] bytes) {
        this.bytes = bytes;
    }
}
