/*
 * Holds one process-wide virtual machine pointer and turns it into a usable environment for
 * whichever thread asks, attaching that thread if necessary. Looking up a static method goes
 * through that environment, first with FindClass and then with a class loader stored earlier, so
 * the machine must be set before any lookup and the loader before the fallback can help. Text
 * crosses the border as UTF-16, converted here in both directions. Failed lookups and conversions
 * clear the Java exception they caused and report through null, false or an empty result.
 */
#include "engine/jni/JavaBridge.h"

#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Atomic because threads read it without a lock while another may be setting it.
std::atomic<JavaVM*> g_vm{nullptr};

std::mutex g_loaderMutex;
jobject g_classLoader = nullptr;   // global reference, guarded by g_loaderMutex
// Belongs to the loader above and changes with it under the same mutex; a method ID is not a
// reference, so it needs no release.
jmethodID g_loadClass = nullptr;

// Detaches a thread that getEnv attached, when the thread ends. A native thread that ends
// still attached stays alive for the virtual machine and keeps it from shutting down.
struct AttachedThread {
    // Set only after getEnv itself attached the thread, so threads that Java started or others
    // attached are not detached here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm != nullptr)
            vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed sequence yields one U+FFFD.
char32_t nextCodePoint(const std::string& text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    // extra counts the continuation bytes still due, and minimum is the smallest code point that
    // needs this length. For E2 82 AC, cp goes 0x02, 0x82, 0x20AC, which passes the 0x800 minimum.
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead == 0xc0 || lead == 0xc1 || lead > 0xf4) {
        return 0xfffd;  // can only start an overlong or out-of-range sequence
    } else if ((lead & 0xe0) == 0xc0) {
        extra = 1; cp = lead & 0x1f; minimum = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2; cp = lead & 0x0f; minimum = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3; cp = lead & 0x07; minimum = 0x10000;
    } else {
        // Only a stray continuation byte (0x80 to 0xbf) gets here, as leads above 0xf4 were turned
        // away earlier.
        return 0xfffd;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xc0) != 0x80)
            return 0xfffd;  // the byte that broke the sequence starts the next one
        cp = (cp << 6) | (byte(i++) & 0x3f);
    }
    // Well-formed bits can still be illegal: E0 80 80 is an overlong zero, ED A0 80 is the
    // surrogate 0xD800 and F4 90 80 80 is 0x110000. The whole sequence is consumed by now, so each
    // gives a single U+FFFD.
    if (cp < minimum || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0xfffd;
    return cp;
}

// The reverse of nextCodePoint: 0x20AC becomes E2 82 AC. It checks nothing, so the caller must
// already have replaced lone surrogates.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// Asks the remembered class loader for a class, by its dotted name. Null when there is no
// remembered loader or it does not know the class.
jclass loadWithRememberedLoader(JNIEnv* env, const char* className) {
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_loaderMutex);
        if (g_classLoader == nullptr)
            return nullptr;
        // The local reference keeps the loader alive after the lock is released, when another
        // thread may replace and delete the global one. The Java call itself then runs outside the
        // lock.
        loader = env->NewLocalRef(g_classLoader);
        loadClass = g_loadClass;
    }
    std::string dotted(className);
    // FindClass wants slashes but ClassLoader.loadClass wants dots, so "tools/LocalInfo" is asked
    // for as "tools.LocalInfo".
    for (char& c : dotted)
        if (c == '/')
            c = '.';
    jstring name = JavaBridge::newString(env, dotted);
    jobject found = name != nullptr ? env->CallObjectMethod(loader, loadClass, name) : nullptr;
    JavaBridge::deleteLocalRef(env, name);
    JavaBridge::deleteLocalRef(env, loader);
    // An unknown class arrives as an exception from loadClass. Deleting local references is
    // allowed while one is pending, so the clean-up above can come first.
    if (JavaBridge::clearException(env)) {
        JavaBridge::deleteLocalRef(env, found);
        return nullptr;
    }
    return static_cast<jclass>(found);
}

} // namespace

void JavaBridge::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* JavaBridge::getJavaVM() {
    return g_vm.load();
}

void JavaBridge::rememberClassLoader(JNIEnv* env) {
    if (env == nullptr)
        return;
    jclass threadClass = env->FindClass("java/lang/Thread");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    if (threadClass != nullptr && loaderClass != nullptr) {
        jmethodID currentThread = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
        jmethodID contextLoader = env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
        loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (currentThread != nullptr && contextLoader != nullptr && loadClass != nullptr) {
            jobject thread = env->CallStaticObjectMethod(threadClass, currentThread);
            if (thread != nullptr && !env->ExceptionCheck())
                loader = env->CallObjectMethod(thread, contextLoader);
            deleteLocalRef(env, thread);
        }
    }
    clearException(env);

    std::lock_guard<std::mutex> lock(g_loaderMutex);
    if (g_classLoader != nullptr)
        env->DeleteGlobalRef(g_classLoader);
    // A local reference is valid only in its own thread and until the native call returns, hence
    // the global one. When no loader was found, both fields become null and the earlier loader is
    // forgotten.
    g_classLoader = loader != nullptr ? env->NewGlobalRef(loader) : nullptr;
    g_loadClass = g_classLoader != nullptr ? loadClass : nullptr;
    deleteLocalRef(env, loader);
    deleteLocalRef(env, threadClass);
    deleteLocalRef(env, loaderClass);
}

std::string JavaBridge::runtimeDirectory() {
    JavaVM* vm = g_vm.load();
    if (vm == nullptr || vm->functions == nullptr)
        return {};
    // The virtual machine's own functions live in its code file.
    Dl_info info{};
    // dladdr names the shared library that contains a given address.
    if (::dladdr(reinterpret_cast<void*>(vm->functions->GetEnv), &info) == 0 || info.dli_fname == nullptr)
        return {};
    const std::string file = info.dli_fname;
    // Insisting on an absolute path also guarantees that the last rfind below finds a slash.
    if (file.empty() || file.front() != '/')
        return {};
    // The last "/lib/" counts: "/opt/java-17/lib/server/libjvm.so" gives "/opt/java-17". A match
    // at position 0 would leave an empty path, so "/lib/libjvm.so" falls through to the file's own
    // folder, "/lib".
    const size_t lib = file.rfind("/lib/");
    if (lib != std::string::npos && lib > 0)
        return file.substr(0, lib);
    return file.substr(0, file.rfind('/'));
}

JNIEnv* JavaBridge::getEnv() {
    JavaVM* vm = g_vm.load();
    if (vm == nullptr)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK)
        return env;
    // Attaching helps only a detached thread; any other status, such as an unsupported version, is
    // final.
    if (status != JNI_EDETACHED)
        return nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the desktop one as void**.
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK)
        return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
#endif
    // Arms the detach at thread end. Later calls on this thread succeed in GetEnv and do not
    // attach again.
    t_attached.vm = vm;
    return env;
}

bool JavaBridge::findStaticMethod(StaticMethod& out, const char* className, const char* methodName,
                                  const char* signature) {
    out = StaticMethod{};
    if (className == nullptr || methodName == nullptr || signature == nullptr)
        return false;
    JNIEnv* env = getEnv();
    if (env == nullptr)
        return false;

    jclass cls = env->FindClass(className);
    if (cls == nullptr) {
        // The failed FindClass left an exception pending, and most JNI calls are forbidden until
        // it is cleared.
        clearException(env);
        cls = loadWithRememberedLoader(env, className);
        if (cls == nullptr)
            return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (method == nullptr) {
        clearException(env);
        // On failure the class reference is dropped here; on success it passes to the caller in
        // out.
        env->DeleteLocalRef(cls);
        return false;
    }
    out.env = env;
    out.classRef = cls;
    out.method = method;
    return true;
}

jstring JavaBridge::newString(JNIEnv* env, const std::string& utf8) {
    if (env == nullptr)
        return nullptr;
    // NewStringUTF expects Java's modified UTF-8, which differs from real UTF-8 for
    // characters beyond the basic plane and for NUL; building UTF-16 ourselves is exact.
    std::vector<jchar> utf16;
    // No sequence yields more UTF-16 units than it has bytes (four bytes give two units), so this
    // is always enough room.
    utf16.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            // Splits the 20 bits above 0x10000 into two halves: U+1F600 leaves 0xF600, giving
            // 0xD83D and 0xDE00.
            utf16.push_back(static_cast<jchar>(0xd800 + ((cp - 0x10000) >> 10)));
            utf16.push_back(static_cast<jchar>(0xdc00 + ((cp - 0x10000) & 0x3ff)));
        } else {
            utf16.push_back(static_cast<jchar>(cp));
        }
    }
    jstring result = env->NewString(utf16.data(), static_cast<jsize>(utf16.size()));
    if (clearException(env)) {
        deleteLocalRef(env, result);
        return nullptr;
    }
    return result;
}

std::string JavaBridge::toUtf8(JNIEnv* env, jstring text) {
    std::string out;
    if (env == nullptr || text == nullptr)
        return out;
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) {
        clearException(env);
        return out;
    }
    // Runs by length because the characters need not be zero-terminated and may contain NUL.
    for (jsize i = 0; i < length; ++i) {
        char32_t cp = chars[i];
        // Joins a high surrogate with the low one after it, so 0xD83D 0xDE00 becomes U+1F600. The
        // bound on i + 1 keeps a high surrogate at the very end from reading past the text.
        if (cp >= 0xd800 && cp <= 0xdbff && i + 1 < length && chars[i + 1] >= 0xdc00 && chars[i + 1] <= 0xdfff) {
            cp = 0x10000 + ((cp - 0xd800) << 10) + (chars[i + 1] - 0xdc00);
            ++i;
        } else if (cp >= 0xd800 && cp <= 0xdfff) {
            // An unpaired surrogate has no valid UTF-8 form.
            cp = 0xfffd;
        }
        appendUtf8(out, cp);
    }
    env->ReleaseStringChars(text, chars);
    return out;
}

void JavaBridge::deleteLocalRef(JNIEnv* env, jobject ref) {
    if (env != nullptr && ref != nullptr)
        env->DeleteLocalRef(ref);
}

// The result doubles as a failure test for callers that have just called into Java.
bool JavaBridge::clearException(JNIEnv* env) {
    if (env == nullptr || !env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

} // namespace engine
