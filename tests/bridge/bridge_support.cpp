/*
 * Starts a Java virtual machine before the first test and gives the tests plain functions for
 * calling static Java methods through JavaBridge. A test first chooses the jars with one of the
 * use functions, which also makes JavaBridge remember the new class loader; later lookups of
 * tools/LocalInfo then find the class from those jars. The helpers share one pattern: look up the
 * method, call it, clear any exception, and delete the local references. EventRecorder covers the
 * other direction by collecting the texts of custom events sent through the Director.
 */
#include "BridgeSupport.h"

#include "engine/director/Director.h"
#include "engine/jni/JavaBridge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// The virtual machine handles its own SIGSEGV (null checks, stack banging) and keeps memory
// for the life of the process; tell AddressSanitizer, when it is built in, to let it.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace bridgetest {

using engine::JavaBridge;

namespace {

// Starts the one virtual machine of the program.
class JavaMachine : public ::testing::Environment {
public:
    void SetUp() override {
        // The option below holds only a pointer into this string, so the string has to live until
        // the machine has been created.
        std::string classPath = std::string("-Djava.class.path=") + QM_BRIDGE_SUPPORT_JAR;
        JavaVMOption options[3];
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        options[2].optionString = const_cast<char*>("-Djava.awt.headless=true");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        // With JNI_FALSE an option the machine does not know makes its creation fail instead of
        // being skipped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        // The thread that creates the machine becomes attached to it as its main thread, so tests
        // running here can use JNI without attaching first.
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        JavaBridge::setJavaVM(vm);
    }
};

// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment and calls its SetUp ahead of the first test.
const auto* const kMachine = ::testing::AddGlobalTestEnvironment(new JavaMachine);

void callStaticVoid(const char* cls, const char* method, const char* signature, const std::string& argument) {
    JavaBridge::StaticMethod m;
    // A failed ASSERT leaves only this function; the caller carries on with the test already
    // marked as failed.
    ASSERT_TRUE(JavaBridge::findStaticMethod(m, cls, method, signature)) << cls << "." << method;
    jstring text = JavaBridge::newString(m.env, argument);
    m.env->CallStaticVoidMethod(m.classRef, m.method, text);
    EXPECT_FALSE(JavaBridge::clearException(m.env)) << cls << "." << method << "(" << argument << ")";
    // This thread was not entered through a Java native method, so no return to Java frees its
    // local references. They would pile up over the whole run if they were not deleted here.
    JavaBridge::deleteLocalRef(m.env, text);
    JavaBridge::deleteLocalRef(m.env, m.classRef);
}

std::string desktopClasses() {
    return std::string(QM_DESKTOP_JAR) + ":" + QM_BRIDGE_NATIVE_JAR;
}

} // namespace

void useClasses(const std::string& jars) {
    callStaticVoid("bridgetest/Loaders", "use", "(Ljava/lang/String;)V", jars);
    // The loader can be remembered only after Loaders.use has run, because that call is what
    // switches the classes.
    JavaBridge::rememberClassLoader(JavaBridge::getEnv());
}

void useRecordingDouble() {
    useClasses(QM_BRIDGE_DOUBLE_JAR);
}

void useDesktopClass() {
    useClasses(desktopClasses());
    // The native library is loaded on the first call in the process only, since Java refuses to
    // load the same library file into a second class loader. Later calls just switch the classes.
    static bool loaded = false;
    if (!loaded) {
        callStaticVoid("bridgetest/natives/NativeLoader", "load", "(Ljava/lang/String;)V", QM_LIBRARY_FILE);
        loaded = true;
    }
}

std::string takeJournal() {
    JavaBridge::StaticMethod m;
    // The marker makes a comparison with an expected journal fail visibly when the class in use
    // has no such method.
    if (!JavaBridge::findStaticMethod(m, "tools/LocalInfo", "takeJournal", "()Ljava/lang/String;"))
        return "<missing>";
    auto result = static_cast<jstring>(m.env->CallStaticObjectMethod(m.classRef, m.method));
    EXPECT_FALSE(JavaBridge::clearException(m.env));
    std::string text = JavaBridge::toUtf8(m.env, result);
    JavaBridge::deleteLocalRef(m.env, result);
    JavaBridge::deleteLocalRef(m.env, m.classRef);
    return text;
}

void answerShowAds(bool answer) {
    JavaBridge::StaticMethod m;
    ASSERT_TRUE(JavaBridge::findStaticMethod(m, "tools/LocalInfo", "answerShowAds", "(Z)V"));
    m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jboolean>(answer));
    EXPECT_FALSE(JavaBridge::clearException(m.env));
    JavaBridge::deleteLocalRef(m.env, m.classRef);
}

// Failures come back as text, so one string comparison covers them all: "<missing>" for a method
// that was not found, "<threw>" for an exception and "<null>" for a null result.
std::string callStringMethod(const char* cls, const char* method, const std::string& argument) {
    JavaBridge::StaticMethod m;
    if (!JavaBridge::findStaticMethod(m, cls, method, "(Ljava/lang/String;)Ljava/lang/String;"))
        return "<missing>";
    jstring text = JavaBridge::newString(m.env, argument);
    auto result = static_cast<jstring>(m.env->CallStaticObjectMethod(m.classRef, m.method, text));
    // The exception has to be cleared before the result is converted, because most JNI functions
    // must not be called while one is pending.
    const bool threw = JavaBridge::clearException(m.env);
    std::string out = threw ? "<threw>" : result != nullptr ? JavaBridge::toUtf8(m.env, result) : "<null>";
    JavaBridge::deleteLocalRef(m.env, result);
    JavaBridge::deleteLocalRef(m.env, text);
    JavaBridge::deleteLocalRef(m.env, m.classRef);
    return out;
}

bool waitForPicker(long timeoutMs) {
    JavaBridge::StaticMethod m;
    if (!JavaBridge::findStaticMethod(m, "tools/LocalInfo", "awaitPicker", "(J)Z"))
        return false;
    const bool ended = m.env->CallStaticBooleanMethod(m.classRef, m.method, static_cast<jlong>(timeoutMs)) == JNI_TRUE;
    JavaBridge::clearException(m.env);
    JavaBridge::deleteLocalRef(m.env, m.classRef);
    // Runs one scheduler update with no time passing, on the calling thread, whether or not the
    // picker ended in time. Work waiting for the next update can so take effect before the test
    // looks at the outcome.
    engine::Director::instance()->scheduler().update(0.0);
    return ended;
}

void closePicker() {
    JavaBridge::StaticMethod m;
    // Returns quietly when the class in use has no picker to close, so it also suits clean-up
    // code.
    if (!JavaBridge::findStaticMethod(m, "tools/LocalInfo", "closePicker", "()V"))
        return;
    m.env->CallStaticVoidMethod(m.classRef, m.method);
    JavaBridge::clearException(m.env);
    JavaBridge::deleteLocalRef(m.env, m.classRef);
}

void setJavaProperty(const std::string& key, const std::string& value) {
    JavaBridge::StaticMethod m;
    ASSERT_TRUE(JavaBridge::findStaticMethod(m, "java/lang/System", "setProperty",
                                             "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"));
    jstring k = JavaBridge::newString(m.env, key);
    jstring v = JavaBridge::newString(m.env, value);
    // System.setProperty returns the former value, or null if the key had none. It is kept only so
    // that its local reference can be deleted.
    jobject previous = m.env->CallStaticObjectMethod(m.classRef, m.method, k, v);
    EXPECT_FALSE(JavaBridge::clearException(m.env));
    JavaBridge::deleteLocalRef(m.env, previous);
    JavaBridge::deleteLocalRef(m.env, v);
    JavaBridge::deleteLocalRef(m.env, k);
    JavaBridge::deleteLocalRef(m.env, m.classRef);
}

void clearJavaProperty(const std::string& key) {
    JavaBridge::StaticMethod m;
    ASSERT_TRUE(JavaBridge::findStaticMethod(m, "java/lang/System", "clearProperty",
                                             "(Ljava/lang/String;)Ljava/lang/String;"));
    jstring k = JavaBridge::newString(m.env, key);
    jobject previous = m.env->CallStaticObjectMethod(m.classRef, m.method, k);
    EXPECT_FALSE(JavaBridge::clearException(m.env));
    JavaBridge::deleteLocalRef(m.env, previous);
    JavaBridge::deleteLocalRef(m.env, k);
    JavaBridge::deleteLocalRef(m.env, m.classRef);
}

bool exceptionPending() {
    JNIEnv* env = JavaBridge::getEnv();
    // Only looks at the exception and leaves it pending. Without a JNI environment the answer is
    // false.
    return env != nullptr && env->ExceptionCheck();
}

EventRecorder::EventRecorder(const std::string& name) : name_(name) {
    // The listener holds the address of this recorder, so the object must stay where it is until
    // its destructor has removed the listener.
    engine::Director::instance()->customEvents().addListener(
        name, [this](engine::CustomEvent& event) { texts_.push_back(event.text()); });
}

EventRecorder::~EventRecorder() {
    // Removal goes by event name and takes other listeners of that name along, so keep only one
    // recorder per event alive at a time.
    engine::Director::instance()->customEvents().removeAllListeners(name_);
}

} // namespace bridgetest
