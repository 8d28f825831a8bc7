package bridgetest;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.HashMap;
import java.util.Map;

/**
 * Gives the calling thread a context class loader over a list of jars, so that one virtual
 * machine can show the game the desktop class, a recording stand-in, or no class at all.
 */
public final class Loaders {
    private static final Map<String, ClassLoader> loaders = new HashMap<>();

    private Loaders() {}

    /**
     * Makes the calling thread's context class loader the one over jars (separated by the
     * path separator; empty for none), created on the first request and kept afterwards so
     * that its classes keep their state.
     */
    public static synchronized void use(String jars) throws Exception {
        ClassLoader loader = loaders.get(jars);
        if (loader == null) {
            String[] names = jars.isEmpty() ? new String[0] : jars.split(File.pathSeparator);
            URL[] urls = new URL[names.length];
            for (int i = 0; i < names.length; ++i)
                urls[i] = new File(names[i]).toURI().toURL();
            loader = new URLClassLoader(urls, Loaders.class.getClassLoader());
            loaders.put(jars, loader);
        }
        Thread.currentThread().setContextClassLoader(loader);
    }
}
