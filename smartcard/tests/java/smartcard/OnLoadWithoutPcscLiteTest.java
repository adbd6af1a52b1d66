package smartcard;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import org.junit.Test;
import testsupport.LogCapture;

/** JNI_OnLoad in a process without the PcscLite class. */
public class OnLoadWithoutPcscLiteTest {
    @Test
    public void loadFailsWithAWarning() throws Exception {
        LogCapture.clear();
        Throwable thrown = IsolatedLoad.loadHiding("com.cardovo.android.pcsclite.client.PcscLite");
        assertNotNull("the load must fail", thrown);
        assertTrue(thrown.toString(), thrown instanceof LinkageError);
        assertEquals(Arrays.asList("W/cardOvo: jint JNI_OnLoad(JavaVM*, void*) [native] "
                + "FindClass(com/cardovo/android/pcsclite/client/PcscLite) returned NULL !!!"), LogCapture.lines());
    }
}
