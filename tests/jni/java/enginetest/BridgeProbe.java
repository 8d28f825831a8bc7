package enginetest;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

/** Static methods the native bridge tests call; each records what it was given. */
public final class BridgeProbe {
    private static volatile String lastText = "";
    private static volatile boolean lastFlag;
    private static volatile int calls;
    private static volatile Thread lastThread;

    private BridgeProbe() {}

    public static void record(String text, boolean flag) {
        lastText = text;
        lastFlag = flag;
        lastThread = Thread.currentThread();
        calls++;
    }

    public static boolean both(boolean first, boolean second) {
        calls++;
        return first && second;
    }

    public static String lastText() { return lastText; }

    public static boolean lastFlag() { return lastFlag; }

    public static int calls() { return calls; }

    public static boolean lastThreadAlive() { return lastThread != null && lastThread.isAlive(); }

    public static int length(String text) { return text.length(); }

    public static String echo(String text) { return text; }

    public static void fail() { throw new IllegalStateException("thrown on purpose"); }

    /** Loads a native library the way the app's Java side does, which runs its JNI_OnLoad. */
    public static void loadNative(String path) { System.load(path); }

    /** Makes the calling thread's context class loader one that also sees the given jar. */
    public static void useContextLoader(String jar) throws Exception {
        URL[] urls = { new File(jar).toURI().toURL() };
        Thread.currentThread().setContextClassLoader(new URLClassLoader(urls, BridgeProbe.class.getClassLoader()));
    }
}
