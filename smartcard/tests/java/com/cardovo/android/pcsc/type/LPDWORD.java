package com.cardovo.android.pcsc.type;

/** Holder of one DWORD out-parameter. */
public class LPDWORD {
    public int dwValue;

    public LPDWORD() {}

    public LPDWORD(int value) {
        dwValue = value;
    }
}
