package smartcard;

import static com.cardovo.android.pcsclite.client.PcscLite.*;
import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.cardovo.android.pcsc.type.BYTE_ARRAY;
import com.cardovo.android.pcsc.type.LPDWORD;
import com.cardovo.android.pcsc.type.SCARD_IO_REQUEST;
import com.cardovo.android.pcsc.type.SCARD_READERSTATE;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;
import testsupport.LogCapture;

/**
 * The bridge against the fake PC/SC library, for what a real pcscd cannot be made to do: arbitrary
 * result codes, returned lengths beyond the buffer, handles beyond 32 bits, ATR lengths beyond the
 * field. The fake records what the bridge passed it.
 */
public class PcscFakeTest {
    /** pcsc-lite's SCARD_IO_REQUEST on an LP64 host: two unsigned longs. */
    private static final int PCI_HEADER = 16;
    /** pcsc-lite's MAX_ATR_SIZE, the size of SCARD_READERSTATE.rgbAtr. */
    private static final int MAX_ATR_SIZE = 33;

    interface Call {
        int run();
    }

    private static final class Row {
        final String function;
        final Call call;

        Row(String function, Call call) {
            this.function = function;
            this.call = call;
        }
    }

    @BeforeClass
    public static void load() {
        FakePcsc.load();
    }

    @Before
    public void resetFake() throws Exception {
        FakePcsc.reset();
        LogCapture.clear();
    }

    private static SCARD_READERSTATE[] oneReader(String name) {
        return new SCARD_READERSTATE[] {new SCARD_READERSTATE(name, 0)};
    }

    @Test
    public void everyNativeMakesOneCallAndReturnsItsResultUnchanged() {
        Row[] rows = {
            new Row("SCardEstablishContext", () -> SCardEstablishContext(2, new LPDWORD())),
            new Row("SCardReleaseContext", () -> SCardReleaseContext(1)),
            new Row("SCardIsValidContext", () -> SCardIsValidContext(1)),
            new Row("SCardConnect", () -> SCardConnect(1, "r", 2, 3, new LPDWORD(), new LPDWORD())),
            new Row("SCardReconnect", () -> SCardReconnect(1, 2, 3, 1, new LPDWORD())),
            new Row("SCardDisconnect", () -> SCardDisconnect(1, 0)),
            new Row("SCardBeginTransaction", () -> SCardBeginTransaction(1)),
            new Row("SCardEndTransaction", () -> SCardEndTransaction(1, 0)),
            new Row("SCardStatus", () -> SCardStatus(1, new BYTE_ARRAY(), new LPDWORD(), new LPDWORD(),
                    new LPDWORD(), new BYTE_ARRAY(), new LPDWORD())),
            new Row("SCardGetStatusChange", () -> SCardGetStatusChange(1, 0, oneReader("r"))),
            new Row("SCardControl", () -> SCardControl(1, 0x42000D48, new BYTE_ARRAY(new byte[1]),
                    new BYTE_ARRAY(new byte[8]))),
            new Row("SCardTransmit", () -> SCardTransmit(1, new byte[4], new BYTE_ARRAY(new byte[8]))),
            new Row("SCardTransmit", () -> SCardTransmitEx(1, new SCARD_IO_REQUEST(1, null), new byte[4],
                    new SCARD_IO_REQUEST(), new BYTE_ARRAY(new byte[8]))),
            new Row("SCardListReaderGroups", () -> SCardListReaderGroups(1, new BYTE_ARRAY(), new LPDWORD())),
            new Row("SCardListReaders", () -> SCardListReaders(1, new BYTE_ARRAY(), new LPDWORD())),
            new Row("SCardCancel", () -> SCardCancel(1)),
            new Row("SCardGetAttrib", () -> SCardGetAttrib(1, 0x0303, new BYTE_ARRAY())),
            new Row("SCardSetAttrib", () -> SCardSetAttrib(1, 0x0303, new byte[] {1})),
        };
        // Codes pcsc-lite never returns, so none can come from the bridge itself; the last is positive.
        int[] codes = {0x80100077, 0x7FFFFFF0, 0x00000001};
        for (int i = 0; i < rows.length; i++) {
            for (int code : codes) {
                String trace = rows[i].function + " #" + i + " " + Scard.hex(code);
                FakePcsc.reset();
                FakePcsc.setResult(rows[i].function, code);
                assertEquals(trace, code, rows[i].call.run());
                assertEquals(trace, 1, FakePcsc.calls(rows[i].function));
                assertEquals(trace, 1, FakePcsc.totalCalls());
            }
        }
    }

    @Test
    public void nullHoldersAreNeitherReadNorWritten() {
        FakePcsc.setAutoBytes(new byte[] {'x', 0, 0});
        assertEquals(Scard.S_SUCCESS, SCardEstablishContext(2, null));
        assertEquals(Scard.S_SUCCESS, SCardConnect(1, null, 2, 3, null, null));
        assertArrayEquals(new byte[][] {"<null>".getBytes(StandardCharsets.US_ASCII)}, FakePcsc.lastReaderNames());
        assertEquals(Scard.S_SUCCESS, SCardReconnect(1, 2, 3, 0, null));
        assertEquals(Scard.S_SUCCESS, SCardStatus(1, null, null, null, null, null, null));
        assertEquals(Scard.S_SUCCESS, SCardListReaders(1, null, null));
        assertEquals(Scard.S_SUCCESS, SCardListReaderGroups(1, null, null));
        assertEquals(Scard.S_SUCCESS, SCardGetAttrib(1, 0x0303, null));

        assertEquals(Scard.S_SUCCESS, SCardTransmit(1, null, null));
        assertNull(FakePcsc.lastSendBytes());
        assertEquals(-1, FakePcsc.lastCapacity());

        assertEquals(Scard.S_SUCCESS, SCardControl(1, 5, null, null));
        assertNull(FakePcsc.lastSendBytes());
        assertEquals(-1, FakePcsc.lastCapacity());

        assertEquals(Scard.S_SUCCESS, SCardSetAttrib(1, 7, null));
        assertNull(FakePcsc.lastSendBytes());
        assertArrayEquals(new long[] {7, 0}, FakePcsc.lastArgs());

        // A null array waits on no reader.
        assertEquals(Scard.S_SUCCESS, SCardGetStatusChange(1, 0, null));
        assertArrayEquals(new long[] {0, 0}, FakePcsc.lastArgs());

        // A holder whose buffer is null gives PC/SC no buffer; the holder then gets what came back.
        BYTE_ARRAY empty = new BYTE_ARRAY();
        assertEquals(Scard.S_SUCCESS, SCardTransmit(1, new byte[] {1}, empty));
        assertEquals(-1, FakePcsc.lastCapacity());
        assertArrayEquals(new byte[0], empty.bytes);
    }

    @Test
    public void listCallsReportTheLengthWithOrWithoutABuffer() {
        byte[] readers = Scard.multiString("R1", "R2");
        FakePcsc.setAutoBytes(readers);
        LPDWORD length = new LPDWORD(-5);
        assertEquals(Scard.S_SUCCESS, SCardListReaders(1, null, length));
        assertEquals(readers.length, length.dwValue);

        BYTE_ARRAY names = new BYTE_ARRAY();
        assertEquals(Scard.S_SUCCESS, SCardListReaders(1, names, length));
        assertArrayEquals(readers, names.bytes);
        assertEquals(readers.length, length.dwValue);
        assertArrayEquals("the groups argument is always null", new long[] {0}, FakePcsc.lastArgs());

        // A call that set nothing: the length reads -1 (SCARD_AUTOALLOCATE) and the names stay.
        FakePcsc.setWriteOutputs(false);
        FakePcsc.setResult("SCardListReaders", Scard.E_INVALID_HANDLE);
        FakePcsc.setResult("SCardListReaderGroups", Scard.E_INVALID_HANDLE);
        byte[] before = names.bytes;
        assertEquals(Scard.E_INVALID_HANDLE, SCardListReaders(1, names, length));
        assertEquals(-1, length.dwValue);
        assertSame(before, names.bytes);
        length.dwValue = 9;
        assertEquals(Scard.E_INVALID_HANDLE, SCardListReaderGroups(1, names, length));
        assertEquals(-1, length.dwValue);
    }

    @Test
    public void statusWritesLengthsOnlyWhenSetAndStateAlways() {
        FakePcsc.setAutoBytes(new byte[] {'r', 0, 0});
        FakePcsc.setState(0x34);
        FakePcsc.setActiveProtocol(Scard.PROTOCOL_T1);
        BYTE_ARRAY names = new BYTE_ARRAY();
        BYTE_ARRAY atr = new BYTE_ARRAY();
        LPDWORD namesLength = new LPDWORD(-5);
        LPDWORD state = new LPDWORD(-5);
        LPDWORD protocol = new LPDWORD(-5);
        LPDWORD atrLength = new LPDWORD(-5);
        assertEquals(Scard.S_SUCCESS, SCardStatus(1, names, namesLength, state, protocol, atr, atrLength));
        assertArrayEquals(new byte[] {'r', 0, 0}, names.bytes);
        assertArrayEquals(new byte[] {'r', 0, 0}, atr.bytes);
        assertEquals(3, namesLength.dwValue);
        assertEquals(3, atrLength.dwValue);
        assertEquals(0x34, state.dwValue);
        assertEquals(Scard.PROTOCOL_T1, protocol.dwValue);

        FakePcsc.setWriteOutputs(false);
        FakePcsc.setResult("SCardStatus", Scard.E_INVALID_HANDLE);
        namesLength.dwValue = -5;
        atrLength.dwValue = -5;
        assertEquals(Scard.E_INVALID_HANDLE, SCardStatus(1, names, namesLength, state, protocol, atr, atrLength));
        assertEquals(-5, namesLength.dwValue);
        assertEquals(-5, atrLength.dwValue);
        assertEquals("state starts at 0 and is written anyway", 0, state.dwValue);
        assertEquals(0, protocol.dwValue);
    }

    @Test
    public void transmitReceivesIntoACopyOfTheHoldersBuffer() throws Exception {
        byte[] original = new byte[258];
        BYTE_ARRAY response = new BYTE_ARRAY(original);
        FakePcsc.setReplyLength(2);
        assertEquals(Scard.S_SUCCESS, SCardTransmit(1, new byte[] {0, (byte) 0xA4, 4, 0}, response));
        assertEquals(258, FakePcsc.lastCapacity());
        assertArrayEquals(new byte[] {0, (byte) 0xA4, 4, 0}, FakePcsc.lastSendBytes());
        assertArrayEquals(new byte[] {0, 1}, response.bytes);
        assertNotSame(original, response.bytes);
        assertArrayEquals("the caller's old array is left alone", new byte[258], original);
    }

    @Test
    public void returnedLengthsBeyondTheBufferAreClamped() throws Exception {
        FakePcsc.setReplyLength(300);
        FakePcsc.setResult("SCardTransmit", Scard.E_INSUFFICIENT_BUFFER);
        BYTE_ARRAY response = new BYTE_ARRAY(new byte[258]);
        assertEquals(Scard.E_INSUFFICIENT_BUFFER, SCardTransmit(1, new byte[] {1, 2}, response));
        assertEquals(258, response.bytes.length);
        assertEquals((byte) 257, response.bytes[257]);
        assertTrue(LogCapture.contains("E/cardOvo: [native] SCardTransmit returned length (300) exceeds the buffer (258), clamped"));

        BYTE_ARRAY exResponse = new BYTE_ARRAY(new byte[4]);
        assertEquals(Scard.E_INSUFFICIENT_BUFFER, SCardTransmitEx(1, new SCARD_IO_REQUEST(Scard.PROTOCOL_T1, null),
                new byte[] {1}, new SCARD_IO_REQUEST(), exResponse));
        assertArrayEquals(new byte[] {0, 1, 2, 3}, exResponse.bytes);

        BYTE_ARRAY in = new BYTE_ARRAY(new byte[] {7, 8, 9});
        byte[] inBytes = in.bytes;
        BYTE_ARRAY out = new BYTE_ARRAY(new byte[3]);
        assertEquals(Scard.S_SUCCESS, SCardControl(1, 0x42000D48, in, out));
        assertArrayEquals(new long[] {0x42000D48, 3}, FakePcsc.lastArgs());
        assertArrayEquals(new byte[] {7, 8, 9}, FakePcsc.lastSendBytes());
        assertEquals(3, FakePcsc.lastCapacity());
        assertArrayEquals(new byte[] {0, 1, 2}, out.bytes);
        assertSame("the input holder is not rewritten", inBytes, in.bytes);
    }

    @Test
    public void transmitExBuildsTheSendBlockAndReturnsTheReceiveBlock() throws Exception {
        BYTE_ARRAY response = new BYTE_ARRAY(new byte[8]);
        assertEquals(Scard.E_INVALID_PARAMETER,
                SCardTransmitEx(1, new SCARD_IO_REQUEST(2, null), new byte[] {1}, null, response));
        assertEquals(Scard.E_INVALID_PARAMETER,
                SCardTransmitEx(1, null, new byte[] {1}, new SCARD_IO_REQUEST(), response));
        assertEquals(0, FakePcsc.totalCalls());

        // The receive block claims more protocol bytes than the header-only block it was given holds.
        FakePcsc.setReceivePci(7, 1000);
        SCARD_IO_REQUEST receive = new SCARD_IO_REQUEST(0, new byte[] {1});
        assertEquals(Scard.S_SUCCESS, SCardTransmitEx(1, new SCARD_IO_REQUEST(2, null), new byte[] {1}, receive, response));
        assertEquals("block:2:" + PCI_HEADER, FakePcsc.lastSendPci());
        assertEquals(7, receive.dwProtocol);
        assertArrayEquals(new byte[0], receive.pciData);
        assertTrue(LogCapture.lines().isEmpty());

        assertEquals(Scard.S_SUCCESS,
                SCardTransmitEx(1, new SCARD_IO_REQUEST(2, new byte[] {5, 6, 7}), new byte[] {1}, receive, response));
        assertEquals("block:2:" + (PCI_HEADER + 3), FakePcsc.lastSendPci());
        assertArrayEquals(new byte[] {5, 6, 7}, FakePcsc.lastPciBytes());
        String warning = "W/cardOvo: [SCARD_IO_REQEUST native] void CSCARD_IO_REQUEST::getIoRequest(SCARD_IO_REQUEST**)"
                + " caller provided extra protocol bytes (unusual)";
        assertTrue(LogCapture.contains(warning));

        // An empty array still counts as protocol bytes given: warned, and a bare header.
        LogCapture.clear();
        assertEquals(Scard.S_SUCCESS,
                SCardTransmitEx(1, new SCARD_IO_REQUEST(1, new byte[0]), new byte[] {1}, receive, response));
        assertEquals("block:1:" + PCI_HEADER, FakePcsc.lastSendPci());
        assertTrue(LogCapture.contains(warning));
    }

    @Test
    public void sendBlockFollowsTheLastConnectOnly() {
        LPDWORD active = new LPDWORD();
        FakePcsc.setActiveProtocol(Scard.PROTOCOL_T1);
        SCardConnect(1, "r", 2, 3, new LPDWORD(), active);
        SCardTransmit(1, new byte[] {1}, null);
        assertEquals("T1", FakePcsc.lastSendPci());

        FakePcsc.setActiveProtocol(Scard.PROTOCOL_T0);
        assertEquals(Scard.S_SUCCESS, SCardReconnect(1, 2, 1, 1, active));
        assertEquals(Scard.PROTOCOL_T0, active.dwValue);
        SCardTransmit(1, new byte[] {1}, null);
        assertEquals("a reconnect does not change it", "T1", FakePcsc.lastSendPci());

        SCardConnect(1, "r", 2, 3, new LPDWORD(), active);
        SCardTransmit(1, new byte[] {1}, null);
        assertEquals("T0", FakePcsc.lastSendPci());

        FakePcsc.setActiveProtocol(0x10000);  // SCARD_PROTOCOL_RAW
        SCardConnect(1, "r", 2, 3, new LPDWORD(), active);
        SCardTransmit(1, new byte[] {1}, null);
        assertEquals("RAW", FakePcsc.lastSendPci());

        // A failed connect still decides it, from whatever protocol it reported.
        FakePcsc.setResult("SCardConnect", Scard.E_PROTO_MISMATCH);
        FakePcsc.setActiveProtocol(Scard.PROTOCOL_T1);
        assertEquals(Scard.E_PROTO_MISMATCH, SCardConnect(1, "r", 2, 3, new LPDWORD(), active));
        SCardTransmit(1, new byte[] {1}, null);
        assertEquals("T1", FakePcsc.lastSendPci());
    }

    @Test
    public void handlesAndDwordsCrossAsUnsigned32BitValues() {
        FakePcsc.setHandle(0xF0000001L);
        LPDWORD context = new LPDWORD();
        assertEquals(Scard.S_SUCCESS, SCardEstablishContext(Scard.SCOPE_SYSTEM, context));
        assertArrayEquals(new long[] {Scard.SCOPE_SYSTEM}, FakePcsc.lastArgs());
        assertEquals(0xF0000001, context.dwValue);
        SCardIsValidContext(context.dwValue);
        assertEquals(0xF0000001L, FakePcsc.lastHandle());

        SCardGetStatusChange(context.dwValue, Scard.INFINITE, oneReader("r"));
        assertEquals(0xFFFFFFFFL, FakePcsc.lastArgs()[0]);
        SCardControl(1, 0x80000001, null, null);
        assertEquals(0x80000001L, FakePcsc.lastArgs()[0]);
    }

    @Test
    public void handlesJavaCannotHoldAreGivenBackAndReportedAsErrors() throws Exception {
        FakePcsc.setHandle(0x100000002L);
        LPDWORD context = new LPDWORD(-5);
        assertEquals(Scard.F_INTERNAL_ERROR, SCardEstablishContext(Scard.SCOPE_SYSTEM, context));
        assertEquals(1, FakePcsc.calls("SCardReleaseContext"));
        assertEquals(0x100000002L, FakePcsc.lastHandle());
        assertEquals(0, context.dwValue);

        LPDWORD card = new LPDWORD(-5);
        assertEquals(Scard.F_INTERNAL_ERROR, SCardConnect(1, "r", 2, 3, card, new LPDWORD()));
        assertEquals(1, FakePcsc.calls("SCardDisconnect"));
        assertEquals(0x100000002L, FakePcsc.lastHandle());
        assertEquals(0, card.dwValue);
        assertTrue(LogCapture.contains(
                "E/cardOvo: [native] SCardConnect card handle 0x100000002 does not fit in a Java int, disconnected"));
    }

    private static byte[] utf(String s) {
        return s.getBytes(StandardCharsets.UTF_8);
    }

    private static String repeat(String s, int n) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < n; i++) {
            b.append(s);
        }
        return b.toString();
    }

    @Test
    public void readerNamesReachPcscAsModifiedUtf8OfAtMost127Bytes() throws Exception {
        final class NameRow {
            final String why;
            final String name;
            final byte[] expected;  // null: refused before PC/SC is called

            NameRow(String why, String name, byte[] expected) {
                this.why = why;
                this.name = name;
                this.expected = expected;
            }
        }
        NameRow[] rows = {
            new NameRow("127 bytes fit with their terminating zero", repeat("a", 127), utf(repeat("a", 127))),
            new NameRow("U+0000 ends the C name", "abc\u0000def", utf("abc")),
            new NameRow("non-ASCII goes as UTF-8", "caf\u00e9", utf("caf\u00e9")),
            new NameRow("128 bytes are too long", repeat("a", 128), null),
            new NameRow("64 two-byte characters are 128 bytes", repeat("\u00e9", 64), null),
            new NameRow("PC/SC needs a name", null, null),
        };
        for (NameRow row : rows) {
            FakePcsc.reset();
            LogCapture.clear();
            SCARD_READERSTATE[] states = {new SCARD_READERSTATE("first", 0x10), new SCARD_READERSTATE(row.name, 0x22)};
            int rv = SCardGetStatusChange(1, 0, states);
            if (row.expected == null) {
                assertEquals(row.why, Scard.F_UNKNOWN_ERROR, rv);
                assertEquals(row.why, 0, FakePcsc.totalCalls());
                assertEquals(row.why, 0, states[0].dwEventState);
            } else {
                assertEquals(row.why, Scard.S_SUCCESS, rv);
                assertArrayEquals(row.why, new byte[][] {utf("first"), row.expected}, FakePcsc.lastReaderNames());
                assertArrayEquals(row.why, new long[] {0, 2, 0x10, 0x22}, FakePcsc.lastArgs());
            }
        }
        SCardGetStatusChange(1, 0, new SCARD_READERSTATE[] {new SCARD_READERSTATE(repeat("a", 128), 0)});
        assertTrue(LogCapture.contains("E/cardOvo: [SCARD_READERSTATES native] bool CSCARD_READERSTATES::getInputsFromJava"
                + "(SCARD_READERSTATE*, DWORD) szReader string is too long (128 chars) !!!"));

        FakePcsc.reset();
        assertEquals(Scard.F_UNKNOWN_ERROR, SCardGetStatusChange(1, 0, new SCARD_READERSTATE[] {null}));
        assertEquals(0, FakePcsc.totalCalls());
    }

    @Test
    public void statusChangeOutputsAreCheckedOnTheWayBack() throws Exception {
        SCARD_READERSTATE[] states = oneReader("r");
        FakePcsc.setStatusChange(0x12345, 40);  // an ATR length beyond the 33-byte field
        assertEquals(Scard.S_SUCCESS, SCardGetStatusChange(1, 0, states));
        assertEquals(0x12345, states[0].dwEventState);
        byte[] field = new byte[MAX_ATR_SIZE];
        for (int i = 0; i < field.length; i++) {
            field[i] = (byte) (0xA0 + i);
        }
        assertArrayEquals(field, states[0].rgbAtr);

        FakePcsc.setStatusChange(0x22, 3);
        assertEquals(Scard.S_SUCCESS, SCardGetStatusChange(1, 0, states));
        assertArrayEquals(Arrays.copyOf(field, 3), states[0].rgbAtr);

        // An event state wider than Java's int cannot be written back.
        FakePcsc.setStatusChange(0x100000022L, 3);
        assertEquals(Scard.F_UNKNOWN_ERROR, SCardGetStatusChange(1, 0, states));
        assertEquals(0x22, states[0].dwEventState);
    }

    @Test
    public void attributesCrossAsBytes() {
        assertEquals(Scard.S_SUCCESS, SCardSetAttrib(1, 0x7A007, new byte[] {9, 8, 7}));
        assertArrayEquals(new long[] {0x7A007, 3}, FakePcsc.lastArgs());
        assertArrayEquals(new byte[] {9, 8, 7}, FakePcsc.lastSendBytes());

        FakePcsc.setAutoBytes(new byte[] {4, 5});
        BYTE_ARRAY value = new BYTE_ARRAY(new byte[10]);
        assertEquals(Scard.S_SUCCESS, SCardGetAttrib(1, 0x0303, value));
        assertArrayEquals(new long[] {0x0303}, FakePcsc.lastArgs());
        assertArrayEquals(new byte[] {4, 5}, value.bytes);
    }
}
