package smartcard;

import java.nio.charset.StandardCharsets;

/** PC/SC constants the tests use, with the values pcsc-lite's headers give them. */
final class Scard {
    private Scard() {}

    static final int S_SUCCESS = 0;
    static final int F_INTERNAL_ERROR = 0x80100001;
    static final int E_INVALID_HANDLE = 0x80100003;
    static final int E_INVALID_PARAMETER = 0x80100004;
    static final int E_INSUFFICIENT_BUFFER = 0x80100008;
    static final int E_TIMEOUT = 0x8010000A;
    static final int E_PROTO_MISMATCH = 0x8010000F;
    static final int F_UNKNOWN_ERROR = 0x80100014;
    static final int E_NOT_TRANSACTED = 0x80100016;

    static final int SCOPE_SYSTEM = 2;
    static final int SHARE_SHARED = 2;
    static final int PROTOCOL_T0 = 1;
    static final int PROTOCOL_T1 = 2;
    static final int LEAVE_CARD = 0;
    static final int RESET_CARD = 1;
    static final int STATE_UNAWARE = 0;
    static final int STATE_CHANGED = 0x2;
    static final int STATE_PRESENT = 0x20;
    static final int INFINITE = 0xFFFFFFFF;

    /** A PC/SC multi-string: each name followed by a zero, and one more zero at the end. */
    static byte[] multiString(String... names) {
        StringBuilder b = new StringBuilder();
        for (String name : names) {
            b.append(name).append('\0');
        }
        b.append('\0');
        return b.toString().getBytes(StandardCharsets.US_ASCII);
    }

    static String hex(int value) {
        return String.format("0x%08X", value);
    }
}
