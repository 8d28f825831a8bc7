package quillmere;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import tools.LocalInfo;

/**
 * The desktop launcher, the desktop's counterpart of the phone's activity: reads the command
 * line, loads the game library and runs the game in a window until the player closes it.
 *
 * <pre>
 * quillmere [--landscape] [--size WIDTHxHEIGHT] [--data DIRECTORY] [--resources DIRECTORY]
 * </pre>
 *
 * <p>The window is portrait by default and takes 85 % of the screen height; --landscape turns
 * it on its side and --size gives it an exact size. Saved games go to --data (default
 * $XDG_DATA_HOME/quillmere, else ~/.local/share/quillmere); the game's resources are read from
 * --resources (default: the system property {@value #RESOURCES_PROPERTY}, which the start script
 * sets). The library is found on java.library.path.
 */
public final class Launcher {
    /** The system property naming the resource directory when --resources is not given. */
    public static final String RESOURCES_PROPERTY = "quillmere.resources";

    /** Exit status of a command line that cannot be understood. */
    static final int USAGE_STATUS = 2;

    /** Exit status when the game cannot start (no library, no writable directory). */
    static final int FAILURE_STATUS = 1;

    /**
     * Exit status when no window can be opened (the display cannot be reached); the play
     * command then runs the headless autoplay instead.
     */
    static final int NO_WINDOW_STATUS = 3;

    /**
     * The smallest window --size accepts: below it the score bar's and the menu's texts are no
     * longer readable. The game's window keeps to the same minimum when resized (DesktopEntry).
     */
    static final int MIN_WIDTH = 320;
    static final int MIN_HEIGHT = 560;

    /** Largest window side accepted by --size. */
    static final int MAX_SIDE = 16384;

    /** How long a termination signal waits for the game to save and close its window. */
    static final long STOP_WAIT_SECONDS = 5;

    /** Counted down once the game's loop has returned. */
    private static final CountDownLatch finished = new CountDownLatch(1);

    /** Whether the game's loop has been entered: only then has a termination signal a game to end. */
    private static volatile boolean running;

    private static final String USAGE =
        "usage: quillmere [--landscape] [--size WIDTHxHEIGHT] [--data DIRECTORY] [--resources DIRECTORY]";

    private Launcher() {}

    /**
     * Runs the game's engine loop in a window until it closes; returns the exit status (0 after
     * a normal close, and at once when a game already runs with this data directory, which it
     * says in one line; 1 when the game could not start, {@value #NO_WINDOW_STATUS} when no window
     * could be opened). Implemented in libquillmere.so.
     *
     * @param writableDirectory where the game keeps its saved files
     * @param resourceDirectory where the game's pictures, layouts, sounds and texts are
     * @param width the window width in pixels, or 0 for 85 % of the screen height in the game's shape
     * @param height the window height in pixels, or 0 likewise
     * @param landscape whether the window is wider than high
     */
    static native int run(String writableDirectory, String resourceDirectory, int width, int height,
                          boolean landscape);

    /**
     * Asks the game's loop to end after its current frame, as closing the window does (the game
     * saves on the way out). Safe from any thread. Implemented in libquillmere.so.
     */
    static native void stop();

    public static void main(String[] args) {
        Options options = Options.parse(args);
        if (options.error != null) {
            System.err.println("quillmere: " + options.error);
            System.err.println(USAGE);
            System.exit(USAGE_STATUS);
        }
        if (options.help) {
            System.out.println(USAGE);
            return;
        }
        System.exit(start(options));
    }

    private static int start(Options options) {
        Path data = options.data != null ? options.data : defaultDataDirectory();
        Path resources = options.resources != null ? options.resources : defaultResourceDirectory();
        if (data == null || resources == null) {
            System.err.println("quillmere: no data or resource directory; give --data and --resources");
            return FAILURE_STATUS;
        }
        if (!Files.isDirectory(resources)) {
            System.err.println("quillmere: no resources in " + resources);
            return FAILURE_STATUS;
        }
        try {
            Files.createDirectories(data);
        } catch (IOException | RuntimeException e) {
            System.err.println("quillmere: cannot create the data directory " + data);
            return FAILURE_STATUS;
        }
        LocalInfo.setWritableDirectory(data.toString());
        // A termination signal (logging out, Ctrl+C in a terminal) ends the game as closing its
        // window does, so the game saves first; the virtual machine waits for that. The hook is
        // set before the library loads, so that its classes are among those the class archive
        // records (the recording stops at the library); it does nothing until the game runs.
        // (A named class, not a method reference: that would start the method-handle machinery,
        // dozens of classes loaded for nothing at every start.)
        Runtime.getRuntime().addShutdownHook(new Thread(new Runnable() {
            @Override
            public void run() {
                if (running)
                    stopAndWait();
            }
        }, "quillmere-stop"));
        try {
            System.loadLibrary("quillmere");
        } catch (UnsatisfiedLinkError e) {
            System.err.println("quillmere: cannot load the game library: " + e.getMessage());
            return FAILURE_STATUS;
        }
        running = true;
        try {
            return run(data.toAbsolutePath().toString(), resources.toAbsolutePath().toString(),
                       options.width, options.height, options.landscape);
        } finally {
            // A file dialog still open goes with the window.
            LocalInfo.closePicker();
            finished.countDown();
        }
    }

    private static void stopAndWait() {
        stop();
        try {
            finished.await(STOP_WAIT_SECONDS, TimeUnit.SECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private static Path defaultDataDirectory() {
        try {
            String xdg = System.getenv("XDG_DATA_HOME");
            if (xdg != null && !xdg.isEmpty() && Paths.get(xdg).isAbsolute())
                return Paths.get(xdg, "quillmere");
            String home = System.getProperty("user.home");
            return home == null || home.isEmpty() ? null : Paths.get(home, ".local", "share", "quillmere");
        } catch (InvalidPathException e) {
            return null;
        }
    }

    private static Path defaultResourceDirectory() {
        String named = System.getProperty(RESOURCES_PROPERTY);
        return named == null || named.isEmpty() ? null : pathOf(named);
    }

    private static Path pathOf(String name) {
        try {
            return Paths.get(name);
        } catch (InvalidPathException e) {
            return null;
        }
    }

    /** The command line, read into its parts, or the reason it cannot be read. */
    static final class Options {
        boolean landscape;
        boolean help;
        int width;
        int height;
        Path data;
        Path resources;
        String error;

        static Options parse(String[] args) {
            Options o = new Options();
            for (int i = 0; i < args.length && o.error == null; ++i) {
                String arg = args[i];
                switch (arg) {
                case "--landscape":
                    o.landscape = true;
                    break;
                case "--portrait":
                    o.landscape = false;
                    break;
                case "--help":
                case "-h":
                    o.help = true;
                    break;
                case "--size":
                case "--data":
                case "--resources":
                    if (i + 1 >= args.length) {
                        o.error = arg + " needs a value";
                        break;
                    }
                    o.take(arg, args[++i]);
                    break;
                default:
                    o.error = "unknown option " + arg;
                }
            }
            return o;
        }

        private void take(String option, String value) {
            if (option.equals("--size")) {
                takeSize(value);
                return;
            }
            Path path = value.isEmpty() ? null : pathOf(value);
            if (path == null)
                error = option + " needs a directory";
            else if (option.equals("--data"))
                data = path;
            else
                resources = path;
        }

        private void takeSize(String value) {
            String[] sides = value.split("[xX]", -1);
            try {
                if (sides.length == 2) {
                    width = Integer.parseInt(sides[0]);
                    height = Integer.parseInt(sides[1]);
                    if (width > 0 && height > 0 && (width < MIN_WIDTH || height < MIN_HEIGHT)) {
                        width = height = 0;
                        error = "--size " + value + " is too small for the game's texts to be readable: the smallest "
                            + "window is " + MIN_WIDTH + "x" + MIN_HEIGHT;
                        return;
                    }
                    if (width >= MIN_WIDTH && height >= MIN_HEIGHT && width <= MAX_SIDE && height <= MAX_SIDE)
                        return;
                }
            } catch (NumberFormatException e) {
                // Reported below.
            }
            width = height = 0;
            error = "--size takes WIDTHxHEIGHT, at least " + MIN_WIDTH + "x" + MIN_HEIGHT + " and each side at most "
                + MAX_SIDE + " pixels";
        }
    }
}
