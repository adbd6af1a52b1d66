package com.cardovo.android.pcsclite.client;

import android.content.Context;
import com.cardovo.android.pcsc.type.BYTE_ARRAY;
import com.cardovo.android.pcsc.type.LPDWORD;
import com.cardovo.android.pcsc.type.SCARD_IO_REQUEST;
import com.cardovo.android.pcsc.type.SCARD_READERSTATE;

/** The Java face of libsmartcardjni: one native per PC/SC call, results are PC/SC result codes. */
public class PcscLite {
    public static native int SCardEstablishContext(int dwScope, LPDWORD phContext);
    public static native int SCardReleaseContext(int hContext);
    public static native int SCardIsValidContext(int hContext);
    public static native int SCardConnect(int hContext, String szReader, int dwShareMode,
            int dwPreferredProtocols, LPDWORD phCard, LPDWORD pdwActiveProtocol);
    public static native int SCardReconnect(int hCard, int dwShareMode, int dwPreferredProtocols,
            int dwInitialization, LPDWORD pdwActiveProtocol);
    public static native int SCardDisconnect(int hCard, int dwDisposition);
    public static native int SCardBeginTransaction(int hCard);
    public static native int SCardEndTransaction(int hCard, int dwDisposition);
    public static native int SCardStatus(int hCard, BYTE_ARRAY mszReaderNames, LPDWORD pcchReaderLen,
            LPDWORD pdwState, LPDWORD pdwProtocol, BYTE_ARRAY pbAtr, LPDWORD pcbAtrLen);
    public static native int SCardGetStatusChange(int hContext, int dwTimeout,
            SCARD_READERSTATE[] rgReaderStates);
    public static native int SCardControl(int hCard, int dwControlCode, BYTE_ARRAY pbSendBuffer,
            BYTE_ARRAY pbRecvBuffer);
    public static native int SCardTransmit(int hCard, byte[] pbSendBuffer, BYTE_ARRAY pbRecvBuffer);
    public static native int SCardTransmitEx(int hCard, SCARD_IO_REQUEST pioSendPci, byte[] pbSendBuffer,
            SCARD_IO_REQUEST pioRecvPci, BYTE_ARRAY pbRecvBuffer);
    public static native int SCardListReaderGroups(int hContext, BYTE_ARRAY mszGroups, LPDWORD pcchGroups);
    public static native int SCardListReaders(int hContext, BYTE_ARRAY mszReaders, LPDWORD pcchReaders);
    public static native int SCardCancel(int hContext);
    public static native int SCardGetAttrib(int hCard, int dwAttrId, BYTE_ARRAY pbAttr);
    public static native int SCardSetAttrib(int hCard, int dwAttrId, byte[] pbAttr);
    public native void initialize(Context context);
    public static native void test();
}
