package mathtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.Arrays;
import org.junit.Test;
import testsupport.HidingClassLoader;
import testsupport.LogCapture;

/**
 * JNI_OnLoad of libinkmath where its Java class cannot be found, or lacks the natives: the library is
 * loaded from a class loader of its own that hides the class or puts a bare stand-in in its place (a
 * JVM of its own: the library belongs to one loader, and a failed load leaves it to none).
 */
public class OnLoadFailuresTest {
    private static final String CLASS = "com.velmora.android.sdk.handwriting.math.impl.MathRecognizerLib";

    /** Runs inside the hiding loader: JNI_OnLoad looks the class up through this class's loader. */
    public static final class Loader {
        public static void load() {
            System.loadLibrary("inkmath");
        }
    }

    /** A class file of the recognizer's class with no members at all (Java 8 format). */
    private static byte[] bareClass() throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(bytes);
        out.writeInt(0xCAFEBABE);
        out.writeShort(0);
        out.writeShort(52);
        out.writeShort(5);  // constant pool: 4 entries
        out.writeByte(7);  // #1 Class #2
        out.writeShort(2);
        out.writeByte(1);  // #2 its name
        out.writeUTF(CLASS.replace('.', '/'));
        out.writeByte(7);  // #3 Class #4
        out.writeShort(4);
        out.writeByte(1);  // #4
        out.writeUTF("java/lang/Object");
        out.writeShort(0x0021);  // public super
        out.writeShort(1);
        out.writeShort(3);
        out.writeShort(0);  // interfaces, fields, methods, attributes
        out.writeShort(0);
        out.writeShort(0);
        out.writeShort(0);
        return bytes.toByteArray();
    }

    private static Throwable loadWith(byte[] standIn) throws Exception {
        // The probe links libinkmath: it stays mapped when the failed load unloads it.
        MathProbe.load();
        HidingClassLoader loader = new HidingClassLoader(OnLoadFailuresTest.class.getClassLoader(), CLASS, standIn,
                Loader.class.getName()::equals);
        return loader.callStatic(Loader.class.getName(), "load");
    }

    @Test
    public void loadFailsWithTheClassLine() throws Exception {
        LogCapture.clear();
        Throwable thrown = loadWith(null);
        assertNotNull("the load must fail", thrown);
        assertTrue(thrown.toString(), thrown instanceof UnsatisfiedLinkError);
        assertEquals(Arrays.asList("E/KWEQ_JNI_DEBUG: Fatal error: unable to get class"), LogCapture.lines());
    }

    @Test
    public void loadFailsWithTheRegistrationLine() throws Exception {
        LogCapture.clear();
        Throwable thrown = loadWith(bareClass());
        assertNotNull("the load must fail", thrown);
        assertTrue(thrown.toString(), thrown instanceof UnsatisfiedLinkError);
        assertEquals(Arrays.asList("E/KWEQ_JNI_DEBUG: Fatal error: unable to register native apis"),
                LogCapture.lines());
    }
}
