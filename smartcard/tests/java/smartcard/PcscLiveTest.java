package smartcard;

import static com.cardovo.android.pcsclite.client.PcscLite.*;
import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertTrue;

import com.cardovo.android.pcsc.type.BYTE_ARRAY;
import com.cardovo.android.pcsc.type.LPDWORD;
import com.cardovo.android.pcsc.type.SCARD_IO_REQUEST;
import com.cardovo.android.pcsc.type.SCARD_READERSTATE;
import java.util.Arrays;
import org.junit.After;
import org.junit.AfterClass;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The bridge end to end against a real pcscd with the virtual reader and our virtual card (ATR
 * 3B 80 80 01 01 offering T=0 and T=1; SELECT answers 90 00, READ BINARY counts up, anything else
 * answers 6D 00). Expected result codes are pcsc-lite's documented answers for each situation.
 */
public class PcscLiveTest {
    private static final String READER = "Virtual PCD 00 00";
    private static final String SECOND_SLOT = "Virtual PCD 00 01";
    private static final byte[] ATR = {0x3B, (byte) 0x80, (byte) 0x80, 0x01, 0x01};
    private static final byte[] SELECT = {0x00, (byte) 0xA4, 0x04, 0x00, 0x00};
    private static final byte[] UNKNOWN_INSTRUCTION = {0x00, 0x12, 0x00, 0x00};
    private static final byte[] SW_OK = {(byte) 0x90, 0x00};
    private static final byte[] SW_INS_NOT_SUPPORTED = {0x6D, 0x00};
    // What the virtual reader answers for TAG_IFD_ATR: the card's ATR.
    private static final int ATTR_IFD_ATR = 0x0303;
    private static final int ATTR_VENDOR_NAME = 0x00010100;

    private static PcscdSandbox sandbox;
    private int context;

    @BeforeClass
    public static void startDaemon() throws Exception {
        System.loadLibrary("smartcardjni");
        sandbox = PcscdSandbox.start();
    }

    @AfterClass
    public static void stopDaemon() throws Exception {
        if (sandbox != null) {
            sandbox.close();
        }
    }

    @Before
    public void establish() {
        LPDWORD holder = new LPDWORD(0);
        assertEquals(Scard.S_SUCCESS, SCardEstablishContext(Scard.SCOPE_SYSTEM, holder));
        context = holder.dwValue;
        waitForCard();
    }

    @After
    public void release() {
        SCardReleaseContext(context);
    }

    /** Waits with SCardGetStatusChange until the virtual card is in the reader (about 0.4 s after start). */
    private void waitForCard() {
        SCARD_READERSTATE state = new SCARD_READERSTATE(READER, Scard.STATE_UNAWARE);
        SCARD_READERSTATE[] states = {state};
        for (int i = 0; i < 50; i++) {
            int rv = SCardGetStatusChange(context, 200, states);
            assertTrue(Scard.hex(rv), rv == Scard.S_SUCCESS || rv == Scard.E_TIMEOUT);
            if ((state.dwEventState & Scard.STATE_PRESENT) != 0) {
                assertArrayEquals(ATR, state.rgbAtr);
                return;
            }
            state.dwCurrentState = state.dwEventState;
        }
        throw new AssertionError("the virtual card never appeared");
    }

    private int connect(int protocols, LPDWORD active) {
        LPDWORD card = new LPDWORD(0);
        assertEquals(Scard.S_SUCCESS, SCardConnect(context, READER, Scard.SHARE_SHARED, protocols, card, active));
        return card.dwValue;
    }

    private static byte[] transmit(int card, byte[] command, int capacity) {
        BYTE_ARRAY response = new BYTE_ARRAY(new byte[capacity]);
        assertEquals(Scard.S_SUCCESS, SCardTransmit(card, command, response));
        return response.bytes;
    }

    @Test
    public void contextIsValidUntilReleased() {
        LPDWORD holder = new LPDWORD(0);
        assertEquals(Scard.S_SUCCESS, SCardEstablishContext(Scard.SCOPE_SYSTEM, holder));
        assertEquals(Scard.S_SUCCESS, SCardIsValidContext(holder.dwValue));
        assertEquals(Scard.S_SUCCESS, SCardCancel(holder.dwValue));
        assertEquals(Scard.S_SUCCESS, SCardReleaseContext(holder.dwValue));
        assertEquals(Scard.E_INVALID_HANDLE, SCardIsValidContext(holder.dwValue));
        assertEquals(Scard.E_INVALID_HANDLE, SCardReleaseContext(holder.dwValue));
    }

    @Test
    public void listsTheVirtualReadersAndTheDefaultGroup() {
        byte[] readers = Scard.multiString(READER, SECOND_SLOT);
        BYTE_ARRAY names = new BYTE_ARRAY();
        LPDWORD length = new LPDWORD(0);
        assertEquals(Scard.S_SUCCESS, SCardListReaders(context, names, length));
        assertArrayEquals(readers, names.bytes);
        assertEquals(readers.length, length.dwValue);

        // Without a buffer holder PC/SC reports the length only.
        LPDWORD lengthOnly = new LPDWORD(0);
        assertEquals(Scard.S_SUCCESS, SCardListReaders(context, null, lengthOnly));
        assertEquals(readers.length, lengthOnly.dwValue);

        byte[] groups = Scard.multiString("SCard$DefaultReaders");
        BYTE_ARRAY groupNames = new BYTE_ARRAY();
        LPDWORD groupsLength = new LPDWORD(0);
        assertEquals(Scard.S_SUCCESS, SCardListReaderGroups(context, groupNames, groupsLength));
        assertArrayEquals(groups, groupNames.bytes);
        assertEquals(groups.length, groupsLength.dwValue);
    }

    @Test
    public void statusChangeTimesOutWhenNothingChanges() {
        SCARD_READERSTATE state = new SCARD_READERSTATE(READER, Scard.STATE_UNAWARE);
        SCARD_READERSTATE[] states = {state};
        assertEquals(Scard.S_SUCCESS, SCardGetStatusChange(context, 0, states));
        state.dwCurrentState = state.dwEventState & ~Scard.STATE_CHANGED;
        assertEquals(Scard.E_TIMEOUT, SCardGetStatusChange(context, 50, states));
        assertTrue((state.dwEventState & Scard.STATE_PRESENT) != 0);
    }

    @Test
    public void t0CardAnswersApdusAndReportsStatus() {
        LPDWORD active = new LPDWORD(-1);
        int card = connect(Scard.PROTOCOL_T0, active);
        assertEquals(Scard.PROTOCOL_T0, active.dwValue);

        assertArrayEquals(SW_OK, transmit(card, SELECT, 258));
        assertArrayEquals(SW_INS_NOT_SUPPORTED, transmit(card, UNKNOWN_INSTRUCTION, 258));
        byte[] data = transmit(card, new byte[] {0x00, (byte) 0xB0, 0x00, 0x00, 0x10}, 258);
        assertEquals(18, data.length);
        assertEquals(15, data[15]);
        assertArrayEquals(SW_OK, Arrays.copyOfRange(data, 16, 18));

        BYTE_ARRAY names = new BYTE_ARRAY();
        BYTE_ARRAY atr = new BYTE_ARRAY();
        LPDWORD namesLength = new LPDWORD(-1);
        LPDWORD state = new LPDWORD(-1);
        LPDWORD protocol = new LPDWORD(-1);
        LPDWORD atrLength = new LPDWORD(-1);
        assertEquals(Scard.S_SUCCESS, SCardStatus(card, names, namesLength, state, protocol, atr, atrLength));
        byte[] readerName = Scard.multiString(READER);
        assertArrayEquals(Arrays.copyOf(readerName, readerName.length - 1), names.bytes);
        assertEquals(readerName.length - 1, namesLength.dwValue);
        assertEquals(Scard.PROTOCOL_T0, protocol.dwValue);
        assertTrue(Scard.hex(state.dwValue), (state.dwValue & Scard.STATE_PRESENT) != 0);
        assertArrayEquals(ATR, atr.bytes);
        assertEquals(ATR.length, atrLength.dwValue);

        assertEquals(Scard.S_SUCCESS, SCardBeginTransaction(card));
        assertArrayEquals(SW_OK, transmit(card, SELECT, 2));
        assertEquals(Scard.S_SUCCESS, SCardEndTransaction(card, Scard.LEAVE_CARD));
        assertEquals(Scard.S_SUCCESS, SCardDisconnect(card, Scard.RESET_CARD));
        assertEquals(Scard.E_INVALID_HANDLE, SCardDisconnect(card, Scard.LEAVE_CARD));
    }

    @Test
    public void shortResponseBufferGetsNoMoreThanItHolds() {
        int card = connect(Scard.PROTOCOL_T0, new LPDWORD());
        // pcsc-lite refuses the call and reports the 2 bytes it needed; the holder keeps only the one
        // byte its buffer had room for.
        BYTE_ARRAY response = new BYTE_ARRAY(new byte[] {0x55});
        assertEquals(Scard.E_INSUFFICIENT_BUFFER, SCardTransmit(card, SELECT, response));
        assertArrayEquals(new byte[] {0x55}, response.bytes);
        SCardDisconnect(card, Scard.RESET_CARD);
    }

    @Test
    public void t1CardAnswersThroughBothTransmitForms() {
        LPDWORD active = new LPDWORD(-1);
        int card = connect(Scard.PROTOCOL_T1, active);
        assertEquals(Scard.PROTOCOL_T1, active.dwValue);
        assertArrayEquals(SW_OK, transmit(card, SELECT, 258));

        SCARD_IO_REQUEST send = new SCARD_IO_REQUEST(Scard.PROTOCOL_T1, null);
        SCARD_IO_REQUEST receive = new SCARD_IO_REQUEST(0x55, null);
        BYTE_ARRAY response = new BYTE_ARRAY(new byte[258]);
        assertEquals(Scard.S_SUCCESS, SCardTransmitEx(card, send, UNKNOWN_INSTRUCTION, receive, response));
        assertArrayEquals(SW_INS_NOT_SUPPORTED, response.bytes);
        // The receive block came back as PC/SC filled it: a bare header, no protocol bytes.
        assertNotEquals(0x55, receive.dwProtocol);
        assertArrayEquals(new byte[0], receive.pciData);

        // A send block for the wrong protocol is refused by pcscd.
        SCARD_IO_REQUEST wrong = new SCARD_IO_REQUEST(Scard.PROTOCOL_T0, null);
        assertEquals(Scard.E_PROTO_MISMATCH,
                SCardTransmitEx(card, wrong, SELECT, new SCARD_IO_REQUEST(), new BYTE_ARRAY(new byte[2])));
        SCardDisconnect(card, Scard.RESET_CARD);
    }

    @Test
    public void reconnectChangesProtocolButNotTheSendBlock() {
        LPDWORD active = new LPDWORD(-1);
        int card = connect(Scard.PROTOCOL_T0, active);
        assertEquals(Scard.S_SUCCESS,
                SCardReconnect(card, Scard.SHARE_SHARED, Scard.PROTOCOL_T1, Scard.RESET_CARD, active));
        assertEquals(Scard.PROTOCOL_T1, active.dwValue);
        // SCardTransmit still sends with the T=0 block of the last connect, which the card, now in
        // T=1, no longer speaks.
        assertEquals(Scard.E_PROTO_MISMATCH, SCardTransmit(card, SELECT, new BYTE_ARRAY(new byte[2])));
        SCardDisconnect(card, Scard.RESET_CARD);
    }

    @Test
    public void attributesTheReaderSupports() {
        int card = connect(Scard.PROTOCOL_T0 | Scard.PROTOCOL_T1, new LPDWORD());
        BYTE_ARRAY value = new BYTE_ARRAY();
        assertEquals(Scard.S_SUCCESS, SCardGetAttrib(card, ATTR_IFD_ATR, value));
        assertArrayEquals(ATR, value.bytes);
        // The virtual reader takes no settings; pcscd reports that as "not transacted".
        assertEquals(Scard.E_NOT_TRANSACTED, SCardSetAttrib(card, ATTR_VENDOR_NAME, new byte[] {1}));
        SCardDisconnect(card, Scard.RESET_CARD);
    }
}
