package com.cardovo.android.pcsc.type;

/** One reader watched by SCardGetStatusChange. */
public class SCARD_READERSTATE {
    public String szReader;
    public int dwCurrentState;
    public int dwEventState;
    public byte[] rgbAtr;

    public SCARD_READERSTATE() {}

    public SCARD_READERSTATE(String reader, int currentState) {
        szReader = reader;
        dwCurrentState = currentState;
    }
}
