package smartcard;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.cardovo.android.pcsc.type.BYTE_ARRAY;
import com.cardovo.android.pcsc.type.LPDWORD;
import com.cardovo.android.pcsc.type.SCARD_IO_REQUEST;
import com.cardovo.android.pcsc.type.SCARD_READERSTATE;
import java.util.Arrays;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;
import testsupport.LogCapture;

/** The holder wrappers exported by libsmartcardjni, called directly through the wrapper probe. */
public class WrapperTest {
    /** pcsc-lite's SCARD_IO_REQUEST on an LP64 host: two unsigned longs. */
    private static final int PCI_HEADER = 16;
    private static final int MAX_ATR_SIZE = 33;

    @BeforeClass
    public static void load() {
        WrapperProbe.load();
    }

    @Before
    public void clearLog() throws Exception {
        LogCapture.clear();
    }

    @Test
    public void getBytesCopiesOnlyAWholeArray() throws Exception {
        BYTE_ARRAY holder = new BYTE_ARRAY(new byte[] {1, 2, 3, 4, 5});
        byte[] out = new byte[4];
        assertEquals(0, WrapperProbe.getBytes(holder, 4, out));
        assertArrayEquals("nothing copied", new byte[] {(byte) 0xEE, (byte) 0xEE, (byte) 0xEE, (byte) 0xEE}, out);
        assertTrue(LogCapture.contains(
                "E/cardOvo: [CBYTE_ARRAY native] DWORD CBYTE_ARRAY::getBytes(BYTE*, DWORD) caller's buffer is too small (4) for (5)"));

        out = new byte[5];
        assertEquals(5, WrapperProbe.getBytes(holder, 5, out));
        assertArrayEquals(holder.bytes, out);

        assertEquals(0, WrapperProbe.getBytes(new BYTE_ARRAY(), 5, out));
        assertTrue(LogCapture.contains(
                "E/cardOvo: [CBYTE_ARRAY native] DWORD CBYTE_ARRAY::getBytes(BYTE*, DWORD) GetObjectField(bytes) returned NULL !!!"));
    }

    @Test
    public void newHoldersCarryTheirValues() {
        BYTE_ARRAY bytes = (BYTE_ARRAY) WrapperProbe.newByteArray(new byte[] {9, 8});
        assertArrayEquals(new byte[] {9, 8}, bytes.bytes);
        assertEquals(1, bytes.autoAllocatedMem);

        LPDWORD dword = (LPDWORD) WrapperProbe.newDword(0xFFFFFFFFL);
        assertEquals(-1, dword.dwValue);
        assertEquals("read back unsigned", 0xFFFFFFFFL, WrapperProbe.dwordValue(dword));
    }

    @Test
    public void dwordUpdateRefusesWhatJavaCannotHold() throws Exception {
        LPDWORD dword = new LPDWORD(7);
        assertTrue(WrapperProbe.updateDword(dword, 0x80000000L));
        assertEquals(0x80000000, dword.dwValue);
        assertFalse(WrapperProbe.updateDword(dword, 0x100000000L));
        assertEquals(0x80000000, dword.dwValue);
        assertTrue(LogCapture.contains(
                "E/cardOvo: [CLPDWORD native] void CLPDWORD::update(DWORD) value 0x100000000 does not fit in a Java int !!!"));
    }

    @Test
    public void ioRequestBlocksHoldTheHeaderAndTheProtocolBytes() throws Exception {
        final String warning = "W/cardOvo: [SCARD_IO_REQEUST native] void CSCARD_IO_REQUEST::getIoRequest(SCARD_IO_REQUEST**)"
                + " caller provided extra protocol bytes (unusual)";
        assertArrayEquals(new long[] {2, PCI_HEADER}, WrapperProbe.getIoRequest(new SCARD_IO_REQUEST(2, null)));
        assertFalse(LogCapture.contains(warning));

        assertArrayEquals(new long[] {1, PCI_HEADER}, WrapperProbe.getIoRequest(new SCARD_IO_REQUEST(1, new byte[0])));
        assertTrue(LogCapture.contains(warning));

        assertArrayEquals(new long[] {0xFFFFFFFFL, PCI_HEADER + 3, 1, 2, 0xFF},
                WrapperProbe.getIoRequest(new SCARD_IO_REQUEST(-1, new byte[] {1, 2, (byte) 0xFF})));
    }

    @Test
    public void ioRequestHoldersGetNoMoreProtocolBytesThanTheBlockHas() {
        final class Row {
            final String why;
            final long cbPciLength;
            final byte[] block;
            final byte[] expected;

            Row(String why, long cbPciLength, byte[] block, byte[] expected) {
                this.why = why;
                this.cbPciLength = cbPciLength;
                this.block = block;
                this.expected = expected;
            }
        }
        Row[] rows = {
            new Row("as claimed", PCI_HEADER + 2, new byte[] {1, 2, 3, 4}, new byte[] {1, 2}),
            new Row("a length below the header means none", 8, new byte[] {1, 2}, new byte[0]),
            new Row("a length beyond the block is cut to it", 1000, new byte[] {1, 2, 3}, new byte[] {1, 2, 3}),
        };
        for (Row row : rows) {
            SCARD_IO_REQUEST holder = new SCARD_IO_REQUEST();
            WrapperProbe.updateIoRequest(holder, 2, row.cbPciLength, row.block);
            assertEquals(row.why, 2, holder.dwProtocol);
            assertArrayEquals(row.why, row.expected, holder.pciData);

            SCARD_IO_REQUEST made = (SCARD_IO_REQUEST) WrapperProbe.newIoRequest(2, row.cbPciLength, row.block);
            assertEquals(row.why, 2, made.dwProtocol);
            // A block without protocol bytes makes a holder without an array.
            assertArrayEquals(row.why, row.expected.length == 0 ? null : row.expected, made.pciData);
        }
    }

    private static SCARD_READERSTATE[] twoReaders() {
        return new SCARD_READERSTATE[] {new SCARD_READERSTATE("a", 1), new SCARD_READERSTATE("b", 2)};
    }

    @Test
    public void readerStateOutputsNeedTheWholeArray() throws Exception {
        SCARD_READERSTATE[] states = twoReaders();
        assertFalse(WrapperProbe.setOutputs(states, 1, 0x22, new byte[] {1}));
        assertTrue(LogCapture.contains("E/cardOvo: [SCARD_READERSTATES native] bool CSCARD_READERSTATES::setOutputsToJava"
                + "(SCARD_READERSTATE*, DWORD) request update count (1) does not match stored count(2)"));
        for (SCARD_READERSTATE state : states) {
            assertEquals(0, state.dwEventState);
            assertNull(state.rgbAtr);
        }

        byte[] longAtr = new byte[40];
        for (int i = 0; i < longAtr.length; i++) {
            longAtr[i] = (byte) i;
        }
        assertTrue(WrapperProbe.setOutputs(states, 2, 0x22, longAtr));
        for (SCARD_READERSTATE state : states) {
            assertEquals(0x22, state.dwEventState);
            assertArrayEquals("cut to the ATR field", Arrays.copyOf(longAtr, MAX_ATR_SIZE), state.rgbAtr);
            assertEquals("names and current states are not written back", 1, states[0].dwCurrentState);
        }
    }

    @Test
    public void readerStateOutputsReadBackFromJava() throws Exception {
        SCARD_READERSTATE[] states = twoReaders();
        states[0].dwEventState = 0x10;
        states[0].rgbAtr = new byte[] {3, 4};
        states[1].dwEventState = 0x20;
        states[1].rgbAtr = new byte[40];
        long[] values = WrapperProbe.getOutputs(states, 2);
        long[] expected = new long[2 + 2 + 2 + MAX_ATR_SIZE];
        expected[0] = 0x10;
        expected[1] = 2;
        expected[2] = 3;
        expected[3] = 4;
        expected[4] = 0x20;
        expected[5] = MAX_ATR_SIZE;  // a longer Java ATR is cut to the field
        assertArrayEquals(expected, values);

        assertNull(WrapperProbe.getOutputs(states, 3));
        assertTrue(LogCapture.contains("E/cardOvo: [SCARD_READERSTATES native] bool CSCARD_READERSTATES::getOutputsFromJava"
                + "(SCARD_READERSTATE*, DWORD) requesting 3 elements but only 2 exist"));
        states[1].rgbAtr = null;
        assertNull(WrapperProbe.getOutputs(states, 2));
        assertTrue(LogCapture.contains("E/cardOvo: [SCARD_READERSTATES native] bool CSCARD_READERSTATES::getOutputsFromJava"
                + "(SCARD_READERSTATE*, DWORD) GetObjectField('rgbAtr') returned NULL !!!"));
    }

    @Test
    public void readerStatesAreMadeFromEntries() {
        Object[] made = WrapperProbe.newReaderStates(new String[] {"Reader A", "Reader B"}, new int[] {0x10, -1});
        assertEquals(2, made.length);
        SCARD_READERSTATE first = (SCARD_READERSTATE) made[0];
        SCARD_READERSTATE second = (SCARD_READERSTATE) made[1];
        assertEquals("Reader A", first.szReader);
        assertEquals(0x10, first.dwCurrentState);
        assertEquals("Reader B", second.szReader);
        assertEquals(-1, second.dwCurrentState);
    }

    @Test
    public void byteDumpsEndWithAnEllipsisWhenTheyOutgrowTheirBuffer() throws Exception {
        WrapperProbe.logBytes(new byte[] {1, (byte) 0xAB, (byte) 0xFF});
        assertTrue(LogCapture.contains("I/cardOvo: 3 bytes: [01][ab][ff]"));

        // "200 bytes: " takes 11 characters and each byte 4; the marker must start by position 596,
        // so (596 - 11) / 4 = 146 bytes are shown, then "...".
        byte[] many = new byte[200];
        StringBuilder expected = new StringBuilder("I/cardOvo: 200 bytes: ");
        for (int i = 0; i < 146; i++) {
            expected.append(String.format("[%02x]", i));
        }
        expected.append("...");
        for (int i = 0; i < many.length; i++) {
            many[i] = (byte) i;
        }
        LogCapture.clear();
        WrapperProbe.logBytes(many);
        assertEquals(Arrays.asList(expected.toString()), LogCapture.lines());
    }
}
