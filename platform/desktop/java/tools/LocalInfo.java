package tools;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.URI;
import java.net.URISyntaxException;
import java.nio.ByteBuffer;
import java.nio.channels.SeekableByteChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.OpenOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.Arrays;
import java.util.HashSet;
import java.util.Locale;
import java.util.Properties;
import java.util.Set;

/**
 * The desktop's Java side of the game's native bridge: opens addresses with xdg-open, lets the
 * player pick a background picture with the desktop's file dialog (zenity), shows no
 * advertisements (the new-game and replay call-backs come back at once) and keeps analytics in a
 * small local log.
 *
 * <p>System properties it reads:
 * <ul>
 * <li>{@value #DATA_DIR_PROPERTY}: the game's writable directory, where the analytics log goes
 *     (also settable with {@link #setWritableDirectory}); without it nothing is logged.</li>
 * <li>{@value #HOME_PROPERTY}: the installation directory, against which relative link
 *     addresses are resolved (default: the working directory).</li>
 * <li>{@value #LINKS_PROPERTY}: a properties file whose entries replace the built-in links of
 *     the keywords "rateapp" and "moregame" (both default to the README of the installation).</li>
 * <li>{@value #BROWSER_PROPERTY}: the program that opens addresses (default "xdg-open").</li>
 * <li>{@value #PICTURE_PROPERTY}: a picture file that getLocalPic hands over instead of asking
 *     the player.</li>
 * <li>{@value #PICKER_PROPERTY}: the file dialog program (default "zenity"); it is started with
 *     zenity's arguments and prints the chosen file on its output.</li>
 * </ul>
 */
public final class LocalInfo {
    public static final String DATA_DIR_PROPERTY = "quillmere.data.dir";
    public static final String HOME_PROPERTY = "quillmere.home";
    public static final String LINKS_PROPERTY = "quillmere.links";
    public static final String BROWSER_PROPERTY = "quillmere.browser";
    public static final String PICTURE_PROPERTY = "quillmere.picture";
    public static final String PICKER_PROPERTY = "quillmere.picker";

    /** The analytics log in the writable directory, and the older half it is rolled into. */
    public static final String ANALYTICS_LOG = "analytics.log";
    public static final String ANALYTICS_LOG_OLD = "analytics.log.1";

    /** Size at which the analytics log is rolled over, so it stays small. */
    static final long ANALYTICS_LOG_LIMIT = 256 * 1024;

    private static final long MILLIS_PER_DAY = 86400000L;

    /** Longest event name written; analytics names are short words. */
    static final int EVENT_NAME_LIMIT = 200;

    /** Largest picture file handed over; a gallery photo is a few megabytes. */
    static final long PICTURE_SIZE_LIMIT = 64L * 1024 * 1024;

    /** How long the closing game waits for a picture being handed over. */
    static final long PICKER_CLOSE_WAIT_MS = 2000;

    /** Longest answer read from the file dialog: one path. */
    static final int PICKER_ANSWER_LIMIT = 64 * 1024;

    private static final String DEFAULT_BROWSER = "xdg-open";
    private static final String DEFAULT_PICKER = "zenity";
    private static final String PICTURE_FILTER = "PNG, JPEG, WebP, GIF, BMP | "
        + "*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.webp *.WEBP *.gif *.GIF *.bmp *.BMP";
    private static volatile String writableDirectory;

    /**
     * The open file dialog and its thread, and how often the game has closed the picker: a
     * dialog opened before the last close hands nothing over.
     */
    private static final Object pickerLock = new Object();
    private static Thread pickerThread;
    private static Process pickerDialog;
    private static int pickerCloses;

    private LocalInfo() {}

    // ----- implemented in libquillmere.so -----

    /** Hands the encoded bytes of a picked picture to the game, which saves and announces it. */
    public static native void transferPic(byte[] data);

    /**
     * Hands a picked picture file to the game, which reads it (up to {@link #PICTURE_SIZE_LIMIT}
     * bytes, outside the small Java heap), saves and announces it: at once when fromDialog is
     * false (the game's own thread), at the game's next frame when true (the dialog's thread).
     */
    public static native void transferPicFile(String path, boolean fromDialog);

    /** Tells the game to start a new game (after an advertisement has closed). */
    public static native void newGame();

    /** Tells the game to replay the deal (after an advertisement has closed). */
    public static native void replay();

    // ----- called by the game -----

    /** Sets the directory for the analytics log; overrides {@value #DATA_DIR_PROPERTY}. */
    public static void setWritableDirectory(String directory) {
        writableDirectory = directory;
    }

    /**
     * Opens an http, https or file address, or the address of a keyword, with the browser
     * program; the program gets the address as its one argument. Anything else is ignored.
     */
    public static void openUrlInBrowser(String url) {
        String address = resolveAddress(url);
        if (address == null)
            return;
        try {
            new ProcessBuilder(browserCommand(), address)
                .redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null")))
                .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                .redirectError(ProcessBuilder.Redirect.DISCARD)
                .start();
        } catch (IOException | RuntimeException e) {
            // No browser program: nothing opens, as on a phone without a browser.
        }
    }

    /**
     * The address openUrlInBrowser would open for text when no browser program exists to open
     * it (the program is neither an executable file nor found on the PATH): the game then shows
     * the address for the player to copy. Null when the program exists or text names no address.
     */
    public static String addressWithoutOpener(String text) {
        String address = resolveAddress(text);
        return address == null || commandExists(browserCommand()) ? null : address;
    }

    /** Whether command names an executable file, itself or in one of the PATH's folders. */
    static boolean commandExists(String command) {
        try {
            if (command.contains("/"))
                return Files.isExecutable(Paths.get(command));
            String path = System.getenv("PATH");
            if (path == null)
                return false;
            for (String folder : path.split(":", -1))
                if (!folder.isEmpty() && Files.isExecutable(Paths.get(folder, command)))
                    return true;
        } catch (RuntimeException e) {
            // A path that cannot be read names no program.
        }
        return false;
    }

    /**
     * The address openUrlInBrowser would open for text: a keyword's link (relative links are
     * taken from the installation directory) or text itself; null unless it is an http or https
     * address with a host or a file address.
     */
    public static String resolveAddress(String text) {
        if (text == null)
            return null;
        String address = text.trim();
        String link = links().getProperty(address);
        if (link != null)
            address = absoluteLink(link.trim());
        if (address == null || address.isEmpty())
            return null;
        try {
            URI uri = new URI(address);
            String scheme = uri.getScheme() == null ? "" : uri.getScheme().toLowerCase(Locale.ROOT);
            switch (scheme) {
            case "http":
            case "https":
                return uri.getHost() != null ? uri.toASCIIString() : null;
            case "file":
                return uri.getPath() != null && !uri.getPath().isEmpty() ? uri.toASCIIString() : null;
            default:
                return null;
            }
        } catch (URISyntaxException e) {
            return null;
        }
    }

    /**
     * Lets the player pick a picture. The file named by {@value #PICTURE_PROPERTY} is taken at
     * once, without asking. Otherwise, when there is a display, the file dialog opens beside the
     * game (one at a time): the game goes on running while it is open, and a chosen picture
     * reaches it at its next frame. Cancelling, no display or dialog program, or a file that
     * cannot be read hands nothing over.
     */
    public static void getLocalPic(int request) {
        String named = System.getProperty(PICTURE_PROPERTY);
        if (named != null && !named.isEmpty()) {
            handOver(pathOf(named), -1);
            return;
        }
        if (!hasDisplay())
            return;
        synchronized (pickerLock) {
            if (pickerThread != null)
                return;
            final int closes = pickerCloses;
            // A named class rather than a lambda: a lambda's first use starts the method-handle
            // machinery, dozens of classes that the game would otherwise never load.
            Thread thread = new Thread(new Runnable() {
                @Override
                public void run() {
                    runPicker(closes);
                }
            }, "quillmere-picker");
            // An open dialog never keeps the game's process alive.
            thread.setDaemon(true);
            pickerThread = thread;
            thread.start();
        }
    }

    /**
     * Ends the file dialog if one is open, and takes no picture from it afterwards: the game is
     * closing. Returns once no picture is being handed over.
     */
    public static void closePicker() {
        Thread thread;
        synchronized (pickerLock) {
            ++pickerCloses;
            if (pickerDialog != null)
                pickerDialog.destroy();
            thread = pickerThread;
        }
        if (thread != null) {
            try {
                thread.join(PICKER_CLOSE_WAIT_MS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
    }

    /** Waits up to timeoutMs for an open file dialog to end; true when none is open. */
    public static boolean awaitPicker(long timeoutMs) {
        long end = System.currentTimeMillis() + timeoutMs;
        synchronized (pickerLock) {
            while (pickerThread != null) {
                long left = end - System.currentTimeMillis();
                if (left <= 0)
                    return false;
                try {
                    pickerLock.wait(left);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return false;
                }
            }
            return true;
        }
    }

    /**
     * The dialog's thread, opened when the picker had been closed `closes` times: asks, hands
     * the chosen file over, and lets the next dialog open.
     */
    private static void runPicker(int closes) {
        try {
            Path chosen = askForPicture(closes);
            if (chosen != null)
                handOver(chosen, closes);
        } finally {
            synchronized (pickerLock) {
                pickerThread = null;
                pickerDialog = null;
                pickerLock.notifyAll();
            }
        }
    }

    /**
     * Hands a chosen file to the game: from the dialog opened after `closes` closes of the
     * picker, unless it has been closed since; from the game's own thread when closes is -1.
     */
    private static void handOver(Path file, int closes) {
        if (file == null || !isPictureSized(file))
            return;
        boolean fromDialog = closes >= 0;
        synchronized (pickerLock) {
            if (fromDialog && closes != pickerCloses)
                return;
            try {
                transferPicFile(file.toString(), fromDialog);
            } catch (UnsatisfiedLinkError e) {
                // The game library is not loaded: nobody to hand the picture to.
            }
        }
    }

    /** The desktop has no vibration motor: nothing happens. */
    public static void vibrate() {}

    /** The desktop shows no banner advertisement: nothing happens. */
    public static void setBannerAdsVisible(boolean visible) {}

    /**
     * Shows no advertisement. When a call-back is wanted, calls newGame() (newGame true) or
     * replay() at once and returns true; otherwise returns false.
     */
    public static boolean showAds(boolean withCallback, boolean newGame) {
        if (!withCallback)
            return false;
        try {
            if (newGame)
                newGame();
            else
                replay();
            return true;
        } catch (UnsatisfiedLinkError e) {
            return false;
        }
    }

    /**
     * Appends the event with the time to the analytics log, one line per event. Characters that
     * could break the line (controls and the Unicode line and paragraph separators) become '_'.
     * The log is never opened through a symbolic link: a link in its place, wherever it points,
     * loses the event instead of writing there.
     */
    public static synchronized void logEvent(String name) {
        Path directory = dataDirectory();
        if (directory == null || name == null)
            return;
        StringBuilder line = new StringBuilder(utcTime(System.currentTimeMillis())).append('\t');
        for (int i = 0; i < name.length() && i < EVENT_NAME_LIMIT; ++i) {
            char c = name.charAt(i);
            line.append(breaksLine(c) ? '_' : c);
        }
        line.append('\n');
        Path log = directory.resolve(ANALYTICS_LOG);
        try {
            BasicFileAttributes attributes = existingAttributes(log);
            if (attributes != null && !attributes.isRegularFile())
                return;
            if (attributes != null && attributes.size() >= ANALYTICS_LOG_LIMIT)
                Files.move(log, directory.resolve(ANALYTICS_LOG_OLD), StandardCopyOption.REPLACE_EXISTING);
            Set<OpenOption> options = new HashSet<>(Arrays.asList(StandardOpenOption.CREATE,
                    StandardOpenOption.APPEND, StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS));
            try (SeekableByteChannel out = Files.newByteChannel(log, options)) {
                out.write(ByteBuffer.wrap(line.toString().getBytes(StandardCharsets.UTF_8)));
            }
        } catch (IOException | RuntimeException e) {
            // Analytics are best effort: an unwritable directory, or a link in the log's place,
            // loses the event.
        }
    }

    /**
     * The moment in UTC as "2026-12-25T21:40:12.345Z", the form the log's readers expect.
     * Counted out by hand: the time formatter of the class library loads some hundred classes
     * (its lambdas with them) for the one line an event writes.
     */
    static String utcTime(long epochMillis) {
        long days = Math.floorDiv(epochMillis, MILLIS_PER_DAY);
        long ofDay = Math.floorMod(epochMillis, MILLIS_PER_DAY);
        // The civil date of a day count since 1970-01-01, in eras of 400 years that begin
        // on the 1st of March (so that a leap day ends its year).
        long shifted = days + 719468;
        long era = Math.floorDiv(shifted, 146097);
        long dayOfEra = shifted - era * 146097;
        long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        long monthFromMarch = (5 * dayOfYear + 2) / 153;
        long day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
        long month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
        long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
        StringBuilder out = new StringBuilder(24);
        digits(out, year, 4).append('-');
        digits(out, month, 2).append('-');
        digits(out, day, 2).append('T');
        digits(out, ofDay / 3600000, 2).append(':');
        digits(out, ofDay / 60000 % 60, 2).append(':');
        digits(out, ofDay / 1000 % 60, 2).append('.');
        return digits(out, ofDay % 1000, 3).append('Z').toString();
    }

    /** Appends value with at least width digits, leading zeros filling up. */
    private static StringBuilder digits(StringBuilder out, long value, int width) {
        String text = Long.toString(value);
        for (int i = text.length(); i < width; ++i)
            out.append('0');
        return out.append(text);
    }

    /** Whether a character ends a line for some reader of the log. */
    static boolean breaksLine(char c) {
        int type = Character.getType(c);
        return Character.isISOControl(c) || type == Character.LINE_SEPARATOR || type == Character.PARAGRAPH_SEPARATOR;
    }

    /** The attributes of the file at path itself (a link is not followed), or null when there is none. */
    private static BasicFileAttributes existingAttributes(Path path) throws IOException {
        try {
            return Files.readAttributes(path, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
        } catch (NoSuchFileException e) {
            return null;
        }
    }

    // ----- helpers -----

    private static String browserCommand() {
        String command = System.getProperty(BROWSER_PROPERTY);
        return command == null || command.isEmpty() ? DEFAULT_BROWSER : command;
    }

    /** The built-in links, with the entries of the links file over them. */
    private static Properties links() {
        Properties links = new Properties();
        try (InputStream in = LocalInfo.class.getResourceAsStream("links.properties")) {
            if (in != null)
                links.load(in);
        } catch (IOException | IllegalArgumentException e) {
            // A damaged built-in file leaves the keywords without links.
        }
        String overrides = System.getProperty(LINKS_PROPERTY);
        if (overrides != null && !overrides.isEmpty()) {
            try (InputStream in = Files.newInputStream(Paths.get(overrides))) {
                links.load(in);
            } catch (IOException | RuntimeException e) {
                // An unreadable links file keeps the built-in links.
            }
        }
        return links;
    }

    /** A link as an address: one with a scheme as it is, anything else as a file of the installation. */
    private static String absoluteLink(String link) {
        if (link.isEmpty())
            return null;
        if (link.matches("^[A-Za-z][A-Za-z0-9+.-]*:.*"))
            return link;
        try {
            String home = System.getProperty(HOME_PROPERTY);
            Path base = Paths.get(home == null || home.isEmpty() ? System.getProperty("user.dir") : home);
            return base.resolve(link).toAbsolutePath().normalize().toUri().toASCIIString();
        } catch (InvalidPathException e) {
            return null;
        }
    }

    private static Path dataDirectory() {
        String directory = writableDirectory;
        if (directory == null || directory.isEmpty())
            directory = System.getProperty(DATA_DIR_PROPERTY);
        if (directory == null || directory.isEmpty())
            return null;
        return pathOf(directory);
    }

    /** Whether the game runs in a desktop session, where a dialog can be shown. */
    private static boolean hasDisplay() {
        String x11 = System.getenv("DISPLAY");
        String wayland = System.getenv("WAYLAND_DISPLAY");
        return (x11 != null && !x11.isEmpty()) || (wayland != null && !wayland.isEmpty());
    }

    /**
     * Runs the file dialog program and waits for the player: its output is the chosen file and a
     * line feed, its exit status 0 when one was chosen. The arguments are a list: no shell sees
     * the names. Only the line feed is taken off: blanks belong to the name.
     */
    private static Path askForPicture(int closes) {
        String program = System.getProperty(PICKER_PROPERTY);
        if (program == null || program.isEmpty())
            program = DEFAULT_PICKER;
        try {
            Process dialog;
            synchronized (pickerLock) {
                if (closes != pickerCloses)
                    return null;
                dialog = new ProcessBuilder(program, "--file-selection", "--file-filter=" + PICTURE_FILTER)
                    .redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null")))
                    .redirectError(ProcessBuilder.Redirect.DISCARD)
                    .start();
                pickerDialog = dialog;
            }
            byte[] answer = readAtMost(dialog.getInputStream(), PICKER_ANSWER_LIMIT);
            if (dialog.waitFor() != 0 || answer == null)
                return null;
            String chosen = withoutLineFeed(new String(answer, StandardCharsets.UTF_8));
            return chosen.isEmpty() ? null : pathOf(chosen);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return null;
        } catch (IOException | RuntimeException e) {
            // No dialog program: nothing is asked, as when the player cancels.
            return null;
        }
    }

    /** The dialog's answer without the one line feed (and carriage return) that ends it. */
    static String withoutLineFeed(String answer) {
        String line = answer.endsWith("\n") ? answer.substring(0, answer.length() - 1) : answer;
        return line.endsWith("\r") ? line.substring(0, line.length() - 1) : line;
    }

    /** The whole stream when it holds at most limit bytes, else null (the rest is drained). */
    private static byte[] readAtMost(InputStream in, int limit) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[4096];
        boolean tooLong = false;
        for (int n; (n = in.read(buffer)) >= 0;) {
            if (out.size() + n > limit)
                tooLong = true;
            else
                out.write(buffer, 0, n);
        }
        return tooLong ? null : out.toByteArray();
    }

    private static Path pathOf(String name) {
        try {
            return Paths.get(name);
        } catch (InvalidPathException e) {
            return null;
        }
    }

    /** Whether file is a regular file of at most {@link #PICTURE_SIZE_LIMIT} bytes. */
    private static boolean isPictureSized(Path file) {
        try {
            return Files.isRegularFile(file) && Files.size(file) <= PICTURE_SIZE_LIMIT;
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }
}
