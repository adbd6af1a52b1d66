package symboltest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import org.junit.Test;
import testsupport.HidingClassLoader;
import testsupport.LogCapture;

/**
 * JNI_OnLoad of libinksymbol where its Java class cannot be found: the library is loaded from a class
 * loader of its own that hides the class (a JVM of its own: the library belongs to one loader).
 */
public class OnLoadWithoutClassTest {
    /** Runs inside the hiding loader: JNI_OnLoad looks the class up through this class's loader. */
    public static final class Loader {
        public static void load() {
            System.loadLibrary("inksymbol");
        }
    }

    @Test
    public void loadFailsWithTheClassLine() throws Exception {
        LogCapture.clear();
        // The probe links libinksymbol: it stays mapped when the failed load unloads it.
        SymbolProbe.load();
        HidingClassLoader loader = new HidingClassLoader(OnLoadWithoutClassTest.class.getClassLoader(),
                "com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal", null,
                Loader.class.getName()::equals);
        Throwable thrown = loader.callStatic(Loader.class.getName(), "load");
        assertNotNull("the load must fail", thrown);
        assertTrue(thrown.toString(), thrown instanceof UnsatisfiedLinkError);
        assertEquals(Arrays.asList("E/KWSF_JNI_DEBUG: Fatal error: unable to get class"), LogCapture.lines());
    }
}
