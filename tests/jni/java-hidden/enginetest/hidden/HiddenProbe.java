package enginetest.hidden;

/** Lives in a jar outside the class path: only a remembered class loader finds it. */
public final class HiddenProbe {
    private HiddenProbe() {}

    public static int answer() { return 42; }
}
