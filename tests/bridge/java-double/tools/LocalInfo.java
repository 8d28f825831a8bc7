package tools;

/** A stand-in for the Java side of the bridge that records every call it receives. */
public final class LocalInfo {
    private static final StringBuilder journal = new StringBuilder();
    private static volatile boolean showAdsAnswer;

    private LocalInfo() {}

    /** The calls received since the last take, one line each, and forgets them. */
    public static synchronized String takeJournal() {
        String calls = journal.toString();
        journal.setLength(0);
        return calls;
    }

    /** What showAds returns from now on. */
    public static void answerShowAds(boolean answer) {
        showAdsAnswer = answer;
    }

    private static synchronized void record(String call) {
        journal.append(call).append('\n');
    }

    public static void openUrlInBrowser(String url) {
        record("openUrlInBrowser(" + url + ")");
        if ("throw".equals(url))
            throw new IllegalStateException("thrown on purpose");
    }

    public static void getLocalPic(int request) {
        record("getLocalPic(" + request + ")");
    }

    public static void vibrate() {
        record("vibrate()");
    }

    public static void setBannerAdsVisible(boolean visible) {
        record("setBannerAdsVisible(" + visible + ")");
    }

    public static boolean showAds(boolean withCallback, boolean newGame) {
        record("showAds(" + withCallback + "," + newGame + ")");
        if (withCallback && !newGame && showAdsAnswer)
            throw new IllegalStateException("thrown on purpose");
        return showAdsAnswer;
    }

    public static void logEvent(String name) {
        record("logEvent(" + name + ") on " + Thread.currentThread().getName());
    }
}
