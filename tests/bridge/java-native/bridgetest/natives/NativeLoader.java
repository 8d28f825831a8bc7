package bridgetest.natives;

/**
 * Loads the game library for the class loader that defines this class, as the desktop launcher
 * does for its own; native methods of classes from the same loader then bind to the library.
 */
public final class NativeLoader {
    private NativeLoader() {}

    public static void load(String path) {
        System.load(path);
    }
}
