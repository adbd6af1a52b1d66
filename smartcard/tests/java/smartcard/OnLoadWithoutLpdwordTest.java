package smartcard;

import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import org.junit.Test;
import testsupport.LogCapture;

/** JNI_OnLoad in a process whose class path lacks LPDWORD. */
public class OnLoadWithoutLpdwordTest {
    @Test
    public void loadFailsAtTheFirstHolderClassAfterRegisteringTheNatives() throws Exception {
        LogCapture.clear();
        Throwable thrown = IsolatedLoad.loadHiding("com.cardovo.android.pcsc.type.LPDWORD");
        assertNotNull("the load must fail", thrown);
        assertTrue(thrown.toString(), thrown instanceof LinkageError);
        // The natives were registered (no registration failure), then the first holder lookup failed
        // and the later ones were not tried.
        assertFalse(LogCapture.lines().toString(), LogCapture.lines().stream().anyMatch(l -> l.contains("RegisterNatives")));
        assertTrue(LogCapture.lines().toString(), LogCapture.contains("E/cardOvo: [CLPDWORD native] static bool "
                + "CLPDWORD::initialize(void*) FindClass(com/cardovo/android/pcsc/type/LPDWORD) returned NULL !!!"));
        assertFalse(LogCapture.lines().stream().anyMatch(l -> l.contains("CBYTE_ARRAY")));
    }
}
