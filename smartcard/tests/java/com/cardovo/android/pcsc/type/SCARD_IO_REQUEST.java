package com.cardovo.android.pcsc.type;

/** A protocol control block: the protocol and any protocol bytes behind the header. */
public class SCARD_IO_REQUEST {
    public int dwProtocol;
    public byte[] pciData;

    public SCARD_IO_REQUEST() {}

    public SCARD_IO_REQUEST(int protocol, byte[] data) {
        dwProtocol = protocol;
        pciData = data;
    }
}
