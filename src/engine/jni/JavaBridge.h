#pragma once

#include <jni.h>

#include <string>

namespace engine {

// The bridge to the Java side of the app: keeps the Java virtual machine, hands out the
// calling thread's JNI environment and finds static Java methods, failing quietly.
class JavaBridge {
public:
    // A static Java method found by findStaticMethod: the calling thread's environment,
    // a local reference to the class (delete it after the call) and the method.
    struct StaticMethod {
        JNIEnv* env = nullptr;
        jclass classRef = nullptr;
        jmethodID method = nullptr;
    };

    // Keeps the virtual machine the library runs in (JNI_OnLoad sets it). Null forgets it.
    static void setJavaVM(JavaVM* vm);

    // The virtual machine set last, or null.
    static JavaVM* getJavaVM();

    // Remembers the context class loader of the calling Java thread, so that classes of
    // the app can be found from native threads too (whose default loader only sees the
    // system classes on some platforms). JNI_OnLoad calls this; calling it again replaces it.
    static void rememberClassLoader(JNIEnv* env);

    // The installation directory of the virtual machine set last (the folder whose lib/ holds
    // its code, as in ".../java-17/lib/server/libjvm.so"), without a final '/'; empty when no
    // virtual machine is set or its code file cannot be told.
    static std::string runtimeDirectory();

    // The calling thread's JNI environment. A native thread without one is attached to the
    // virtual machine, and detached again when the thread ends. Null when no virtual machine
    // is set or attaching fails.
    static JNIEnv* getEnv();

    // Finds the static method methodName with the JNI signature of the class className
    // ("tools/LocalInfo"). True with out filled in when found; false, with no Java exception
    // left pending and no reference held, when the class or method is missing or there is no
    // virtual machine.
    static bool findStaticMethod(StaticMethod& out, const char* className, const char* methodName,
                                 const char* signature);

    // A new local Java string holding the UTF-8 text (invalid byte sequences become U+FFFD);
    // null when env is null or Java is out of memory (the exception is cleared).
    static jstring newString(JNIEnv* env, const std::string& utf8);

    // The UTF-8 text of a Java string; empty for null.
    static std::string toUtf8(JNIEnv* env, jstring text);

    // Deletes a local reference; null env or reference is fine.
    static void deleteLocalRef(JNIEnv* env, jobject ref);

    // Clears a pending Java exception (a Java method called through the bridge may throw).
    // True when one was pending.
    static bool clearException(JNIEnv* env);
};

} // namespace engine
