/*
 * Runs JavaBridge against a real Java virtual machine inside the test process. A global test
 * environment creates the machine and hands it to the bridge; the tests then look up static
 * methods of a Java probe class, call them and read back what the probe recorded. The bridge's
 * machine pointer and its remembered class loader are shared by all tests, so a test that changes
 * either one puts it back before it ends. Local references are released by hand, since this code
 * is not called from Java and no return to Java would free them.
 */
#include "engine/jni/JavaBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

// The virtual machine handles its own SIGSEGV (null checks, stack banging) and keeps memory
// for the life of the process; tell AddressSanitizer, when it is built in, to let it.
extern "C" const char* __asan_default_options() {
    // AddressSanitizer calls this function by its exact name at start-up, so neither the name nor
    // the C linkage may change. Leak checking goes off for the whole program, not just for the
    // virtual machine.
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace {

using engine::JavaBridge;

// JNI class lookup takes slashes between the package parts, not dots.
const char* const kProbe = "enginetest/BridgeProbe";

// Starts one Java virtual machine for the whole program (a process can hold only one),
// with the probe classes on the class path.
class JavaMachine : public ::testing::Environment {
public:
    void SetUp() override {
        // The options hold bare pointers into this string, so it has to live until
        // JNI_CreateJavaVM has returned.
        std::string classPath = std::string("-Djava.class.path=") + QM_JNI_PROBE_JAR;
        JavaVMOption options[2];
        options[0].optionString = const_cast<char*>(classPath.c_str());
        // Makes the virtual machine check JNI calls for misuse, such as bad references or calls
        // made while an exception is pending.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the machine does not know makes its creation fail instead of being dropped
        // silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        // Creating the machine also attaches the calling thread, which is the one that later runs
        // the tests. On failure the ASSERT returns before the bridge is given a pointer.
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        JavaBridge::setJavaVM(vm);
    }

    // Kept apart from the bridge's own pointer, so that tests which clear that one can restore it.
    // Null until SetUp() has run.
    static JavaVM* vm;
};
JavaVM* JavaMachine::vm = nullptr;

// Registration happens during static initialisation, before the tests run. GoogleTest takes
// ownership of the object, so it must not be deleted here.
const auto* const kMachine = ::testing::AddGlobalTestEnvironment(new JavaMachine);

// Calls a static probe method and returns its string result as UTF-8.
std::string callStringMethod(const char* name, const char* signature, const std::string& argument) {
    JavaBridge::StaticMethod m;
    // The marker differs from the texts the tests expect, so a failed lookup shows up as a failed
    // comparison.
    if (!JavaBridge::findStaticMethod(m, kProbe, name, signature))
        return "<missing>";
    jstring arg = JavaBridge::newString(m.env, argument);
    auto result = static_cast<jstring>(m.env->CallStaticObjectMethod(m.classRef, m.method, arg));
    // The text is copied out before the Java string's reference is released.
    std::string text = JavaBridge::toUtf8(m.env, result);
    JavaBridge::deleteLocalRef(m.env, result);
    JavaBridge::deleteLocalRef(m.env, arg);
    JavaBridge::deleteLocalRef(m.env, m.classRef);
    return text;
}

std::string probeLastText() {
    JavaBridge::StaticMethod m;
    if (!JavaBridge::findStaticMethod(m, kProbe, "lastText", "()Ljava/lang/String;"))
        return "<missing>";
    auto result = static_cast<jstring>(m.env->CallStaticObjectMethod(m.classRef, m.method));
    std::string text = JavaBridge::toUtf8(m.env, result);
    JavaBridge::deleteLocalRef(m.env, result);
    JavaBridge::deleteLocalRef(m.env, m.classRef);
    return text;
}

bool probeBool(const char* name) {
    JavaBridge::StaticMethod m;
    // A failed lookup also gives false, so only a true result proves that the probe's method was
    // found and called.
    if (!JavaBridge::findStaticMethod(m, kProbe, name, "()Z"))
        return false;
    const bool value = m.env->CallStaticBooleanMethod(m.classRef, m.method) == JNI_TRUE;
    JavaBridge::deleteLocalRef(m.env, m.classRef);
    return value;
}

TEST(JavaBridge, CallsStaticMethodWithStringAndBoolean) {
    JavaBridge::StaticMethod m;
    ASSERT_TRUE(JavaBridge::findStaticMethod(m, kProbe, "record", "(Ljava/lang/String;Z)V"));
    ASSERT_NE(m.env, nullptr);
    ASSERT_NE(m.classRef, nullptr);
    ASSERT_NE(m.method, nullptr);
    jstring text = JavaBridge::newString(m.env, "https://example.org/rate?x=1");
    m.env->CallStaticVoidMethod(m.classRef, m.method, text, JNI_TRUE);
    // clearException() returns whether an exception was pending, so false means that the call
    // threw nothing.
    EXPECT_FALSE(JavaBridge::clearException(m.env));
    JavaBridge::deleteLocalRef(m.env, text);
    JavaBridge::deleteLocalRef(m.env, m.classRef);

    EXPECT_EQ(probeLastText(), "https://example.org/rate?x=1");
    EXPECT_TRUE(probeBool("lastFlag"));
}

TEST(JavaBridge, PassesBooleanPairsAndReturnsTheResult) {
    struct Case { bool first, second, expected; };
    // The result is the logical AND of the pair. The two mixed pairs show that both arguments
    // arrive: if one were lost, one of these results would change.
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                         Case{true, true, true}}) {
        JavaBridge::StaticMethod m;
        ASSERT_TRUE(JavaBridge::findStaticMethod(m, kProbe, "both", "(ZZ)Z"));
        const jboolean r = m.env->CallStaticBooleanMethod(m.classRef, m.method, jboolean(c.first), jboolean(c.second));
        EXPECT_EQ(r == JNI_TRUE, c.expected) << c.first << " " << c.second;
        JavaBridge::deleteLocalRef(m.env, m.classRef);
    }
}

TEST(JavaBridge, MissingClassOrMethodIsAQuietFailure) {
    struct Case { const char* cls; const char* method; const char* signature; };
    const Case cases[] = {
        {"tools/NoSuchClass", "record", "(Ljava/lang/String;Z)V"},
        {kProbe, "noSuchMethod", "()V"},
        {kProbe, "record", "(Ljava/lang/String;)V"},    // present name, other signature
        {kProbe, "lastText", "()Ljava/lang/String;X"},  // malformed signature
        {"", "record", "()V"},
        {"enginetest/hidden/HiddenProbe", "answer", "()I"},  // not on the class path
    };
    JNIEnv* env = JavaBridge::getEnv();
    ASSERT_NE(env, nullptr);
    for (const Case& c : cases) {
        JavaBridge::StaticMethod m;
        m.env = env;  // must be reset on failure
        EXPECT_FALSE(JavaBridge::findStaticMethod(m, c.cls, c.method, c.signature)) << c.cls << "." << c.method;
        EXPECT_EQ(m.env, nullptr);
        EXPECT_EQ(m.classRef, nullptr);
        EXPECT_EQ(m.method, nullptr);
        // A failed JNI lookup of a class or method leaves a Java exception pending. The bridge has
        // to clear it, or the next JNI call would run with that exception still set.
        EXPECT_FALSE(env->ExceptionCheck()) << c.cls << "." << c.method;
    }
    JavaBridge::StaticMethod m;
    EXPECT_FALSE(JavaBridge::findStaticMethod(m, nullptr, "record", "()V"));
}

TEST(JavaBridge, WithoutVirtualMachineEverythingIsANoOp) {
    // The checks up to the restoring call are all EXPECTs: a failing ASSERT would return early and
    // leave later tests without a machine.
    JavaBridge::setJavaVM(nullptr);
    JavaBridge::StaticMethod m;
    EXPECT_EQ(JavaBridge::getEnv(), nullptr);
    EXPECT_FALSE(JavaBridge::findStaticMethod(m, kProbe, "record", "(Ljava/lang/String;Z)V"));
    EXPECT_EQ(JavaBridge::newString(nullptr, "x"), nullptr);
    EXPECT_EQ(JavaBridge::toUtf8(nullptr, nullptr), "");
    JavaBridge::deleteLocalRef(nullptr, nullptr);
    EXPECT_FALSE(JavaBridge::clearException(nullptr));
    JavaBridge::setJavaVM(JavaMachine::vm);
    EXPECT_EQ(JavaBridge::getJavaVM(), JavaMachine::vm);
}

TEST(JavaBridge, StringsRoundTripAsUtf8) {
    // javaLength counts UTF-16 units, as Java's String.length() does. back differs from utf8 only
    // where the input is malformed.
    struct Case { std::string utf8; int javaLength; std::string back; };
    // Malformed bytes come back as U+FFFD, written ef bf bd. The cut sequence e2 99 gives one
    // replacement, so "cut " has 4 + 1 = 5 units; ff fe and the overlong c0 af give two each. The
    // literals are split before "e" because a hex escape would otherwise take that letter as
    // another digit, and the string with a zero byte needs its explicit length.
    const Case cases[] = {
        {"", 0, ""},
        {"plain", 5, "plain"},
        {"Gr\xc3\xbc\xc3\x9f" "e \xe2\x99\xa0\xe2\x99\xa5\xe2\x99\xa6\xe2\x99\xa3", 10,
         "Gr\xc3\xbc\xc3\x9f" "e \xe2\x99\xa0\xe2\x99\xa5\xe2\x99\xa6\xe2\x99\xa3"},
        {"clef \xf0\x9d\x84\x9e!", 8, "clef \xf0\x9d\x84\x9e!"},   // beyond the basic plane: two UTF-16 units
        {std::string("a\0b", 3), 3, std::string("a\0b", 3)},
        {"bad \xff\xfe end", 10, "bad \xef\xbf\xbd\xef\xbf\xbd end"},
        {"cut \xe2\x99", 5, "cut \xef\xbf\xbd"},
        {"overlong \xc0\xaf", 11, "overlong \xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(callStringMethod("echo", "(Ljava/lang/String;)Ljava/lang/String;", c.utf8), c.back);
        JavaBridge::StaticMethod m;
        // Java counts the length itself, because errors in newString() and toUtf8() could cancel
        // each other out in the round trip.
        ASSERT_TRUE(JavaBridge::findStaticMethod(m, kProbe, "length", "(Ljava/lang/String;)I"));
        jstring arg = JavaBridge::newString(m.env, c.utf8);
        EXPECT_EQ(m.env->CallStaticIntMethod(m.classRef, m.method, arg), c.javaLength) << c.back;
        JavaBridge::deleteLocalRef(m.env, arg);
        JavaBridge::deleteLocalRef(m.env, m.classRef);
    }
}

TEST(JavaBridge, JavaExceptionsCanBeCleared) {
    JavaBridge::StaticMethod m;
    ASSERT_TRUE(JavaBridge::findStaticMethod(m, kProbe, "fail", "()V"));
    m.env->CallStaticVoidMethod(m.classRef, m.method);
    // The first call finds the exception and clears it; the second must find nothing left.
    EXPECT_TRUE(JavaBridge::clearException(m.env));
    EXPECT_FALSE(JavaBridge::clearException(m.env));
    JavaBridge::deleteLocalRef(m.env, m.classRef);
}

TEST(JavaBridge, NativeThreadIsAttachedAndDetachedWhenItEnds) {
    bool attached = false;
    bool sameEnvTwice = false;
    std::thread worker([&] {
        // A JNIEnv belongs to one thread, and this thread is unknown to the virtual machine, so
        // getEnv() has to attach it. The second call must return the same pointer.
        JNIEnv* env = JavaBridge::getEnv();
        attached = env != nullptr;
        sameEnvTwice = JavaBridge::getEnv() == env;
        JavaBridge::StaticMethod m;
        if (JavaBridge::findStaticMethod(m, kProbe, "record", "(Ljava/lang/String;Z)V")) {
            jstring text = JavaBridge::newString(m.env, "from a native thread");
            m.env->CallStaticVoidMethod(m.classRef, m.method, text, JNI_FALSE);
            JavaBridge::deleteLocalRef(m.env, text);
            JavaBridge::deleteLocalRef(m.env, m.classRef);
        }
    });
    // The flags are written by the worker without a lock, so they may be read only after join().
    // The thread has ended by then, and its detaching with it.
    worker.join();
    EXPECT_TRUE(attached);
    EXPECT_TRUE(sameEnvTwice);
    EXPECT_EQ(probeLastText(), "from a native thread");
    EXPECT_FALSE(probeBool("lastFlag"));
    // The Java thread object standing for the native thread has ended: it was detached.
    EXPECT_FALSE(probeBool("lastThreadAlive"));
}

TEST(JavaBridge, LoadingTheLibraryFromJavaSetsTheVirtualMachine) {
    // Static, so that it outlives a single run of the test when the tests are repeated in one
    // process.
    static bool loaded = false;
    if (loaded)
        GTEST_SKIP() << "Java runs a library's JNI_OnLoad only on its first load";
    loaded = true;
    // With the bridge's pointer cleared, finding it set again shows that loading the library did
    // it. getEnv() returns null meanwhile, so the environment is taken straight from the machine.
    JavaBridge::setJavaVM(nullptr);
    JNIEnv* env = nullptr;
    ASSERT_EQ(JavaMachine::vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
    jclass probe = env->FindClass(kProbe);
    ASSERT_NE(probe, nullptr);
    jmethodID load = env->GetStaticMethodID(probe, "loadNative", "(Ljava/lang/String;)V");
    ASSERT_NE(load, nullptr);
    jstring path = env->NewStringUTF(QM_LIBRARY_FILE);
    env->CallStaticVoidMethod(probe, load, path);
    EXPECT_FALSE(JavaBridge::clearException(env));
    env->DeleteLocalRef(path);
    env->DeleteLocalRef(probe);
    EXPECT_EQ(JavaBridge::getJavaVM(), JavaMachine::vm);
    JavaBridge::setJavaVM(JavaMachine::vm);
}

// Finds a class of the hidden jar from a fresh native thread and calls it; -1 when not found.
int hiddenAnswerFromNativeThread() {
    int answer = -1;
    // A new thread for each call has no Java caller whose class loader a lookup could use, so the
    // result depends on the loader the bridge remembers.
    std::thread worker([&] {
        JavaBridge::StaticMethod m;
        if (JavaBridge::findStaticMethod(m, "enginetest/hidden/HiddenProbe", "answer", "()I")) {
            answer = m.env->CallStaticIntMethod(m.classRef, m.method);
            JavaBridge::deleteLocalRef(m.env, m.classRef);
        }
        JNIEnv* env = JavaBridge::getEnv();
        // Checked on the worker itself, because a pending exception belongs to the thread that
        // raised it.
        EXPECT_TRUE(env != nullptr && !env->ExceptionCheck());
    });
    worker.join();
    return answer;
}

TEST(JavaBridge, RememberedClassLoaderFindsAppClassesFromNativeThreads) {
    // A native thread's own loader is the system one: the hidden class stays out of reach.
    std::thread forget([] { JavaBridge::rememberClassLoader(JavaBridge::getEnv()); });
    forget.join();
    EXPECT_EQ(hiddenAnswerFromNativeThread(), -1);

    // The app's thread has a loader that sees it; once remembered, native threads find it too.
    JNIEnv* env = JavaBridge::getEnv();
    JavaBridge::StaticMethod m;
    ASSERT_TRUE(JavaBridge::findStaticMethod(m, kProbe, "useContextLoader", "(Ljava/lang/String;)V"));
    jstring jar = JavaBridge::newString(env, QM_JNI_HIDDEN_JAR);
    env->CallStaticVoidMethod(m.classRef, m.method, jar);
    ASSERT_FALSE(JavaBridge::clearException(env));
    JavaBridge::deleteLocalRef(env, jar);
    JavaBridge::deleteLocalRef(env, m.classRef);
    // Has to follow useContextLoader(), which gives this thread the loader for the hidden jar;
    // remembered earlier, the bridge would keep a loader that cannot see the class.
    JavaBridge::rememberClassLoader(env);

    EXPECT_EQ(hiddenAnswerFromNativeThread(), 42);

    // Goes back to the system loader from a fresh native thread, so that the hidden class is again
    // out of reach for the test that expects it to be missing.
    std::thread restore([] { JavaBridge::rememberClassLoader(JavaBridge::getEnv()); });
    restore.join();
}

} // namespace
