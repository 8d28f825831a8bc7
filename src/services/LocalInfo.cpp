#include "services/LocalInfo.h"

#include "services/PickedPicture.h"
#include "engine/FileService.h"
#include "engine/director/Director.h"
#include "engine/jni/JavaBridge.h"
#include "engine/platform/ProcessMemory.h"

#include <vector>

using engine::JavaBridge;

namespace {

// Finds the static Java method and, when found, runs call with it, then drops the class
// reference. call makes the Java call and clears any exception the Java method threw at once.
// False when the method was not found. Java code runs seldom (a button's analytics event), so
// what the call brought back into memory of the virtual machine's code is let go of again
// where the launcher asked for that.
template <typename Call>
bool callJava(const char* method, const char* signature, Call call) {
    JavaBridge::StaticMethod m;
    if (!JavaBridge::findStaticMethod(m, LocalInfo::kJavaClass, method, signature))
        return false;
    call(m);
    JavaBridge::deleteLocalRef(m.env, m.classRef);
    engine::ProcessMemory::releaseRememberedFilePages();
    return true;
}

void callWithString(const char* method, const std::string& text) {
    callJava(method, "(Ljava/lang/String;)V", [&](const JavaBridge::StaticMethod& m) {
        jstring argument = JavaBridge::newString(m.env, text);
        if (argument == nullptr)
            return;
        m.env->CallStaticVoidMethod(m.classRef, m.method, argument);
        JavaBridge::clearException(m.env);
        JavaBridge::deleteLocalRef(m.env, argument);
    });
}

void dispatchText(const char* event, const std::string& text) {
    engine::Director::instance()->customEvents().dispatch(event, text);
}

} // namespace

void LocalInfo::openIOSUrlInBrowser(const std::string& url) {
    callWithString("openUrlInBrowser", url);
}

std::string LocalInfo::addressWithoutOpener(const std::string& url) {
    std::string address;
    callJava("addressWithoutOpener", "(Ljava/lang/String;)Ljava/lang/String;", [&](const JavaBridge::StaticMethod& m) {
        jstring argument = JavaBridge::newString(m.env, url);
        if (argument == nullptr)
            return;
        jobject result = m.env->CallStaticObjectMethod(m.classRef, m.method, argument);
        JavaBridge::clearException(m.env);
        JavaBridge::deleteLocalRef(m.env, argument);
        if (result != nullptr) {
            address = JavaBridge::toUtf8(m.env, static_cast<jstring>(result));
            JavaBridge::deleteLocalRef(m.env, result);
        }
    });
    return address;
}

void LocalInfo::getLocalPic(int request) {
    callJava("getLocalPic", "(I)V", [&](const JavaBridge::StaticMethod& m) {
        m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jint>(request));
        JavaBridge::clearException(m.env);
    });
}

void LocalInfo::vibrate() {
    callJava("vibrate", "()V", [](const JavaBridge::StaticMethod& m) {
        m.env->CallStaticVoidMethod(m.classRef, m.method);
        JavaBridge::clearException(m.env);
    });
}

void LocalInfo::setBannerAdsVisible(bool visible) {
    callJava("setBannerAdsVisible", "(Z)V", [&](const JavaBridge::StaticMethod& m) {
        m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jboolean>(visible));
        JavaBridge::clearException(m.env);
    });
}

void LocalInfo::showAds() {
    showAds(false, false);
}

bool LocalInfo::showAds(bool withCallback, bool newGame) {
    bool result = false;
    callJava("showAds", "(ZZ)Z", [&](const JavaBridge::StaticMethod& m) {
        const jboolean answer = m.env->CallStaticBooleanMethod(
            m.classRef, m.method, static_cast<jboolean>(withCallback), static_cast<jboolean>(newGame));
        // A Java method that threw has no result.
        result = !JavaBridge::clearException(m.env) && answer == JNI_TRUE;
    });
    return result;
}

void LocalInfo::logEvent(const std::string& name) {
    callWithString("logEvent", name);
}

// The native methods of tools.LocalInfo. Java calls them on the engine's thread, except
// transferPicFile from the file dialog's thread; nothing may throw across into Java, so anything
// a library throws ends here.

extern "C" JNIEXPORT void JNICALL Java_tools_LocalInfo_transferPic(JNIEnv* env, jclass, jbyteArray data) {
    if (env == nullptr || data == nullptr)
        return;
    try {
        const jsize length = env->GetArrayLength(data);
        std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
        if (length > 0)
            env->GetByteArrayRegion(data, 0, length, reinterpret_cast<jbyte*>(bytes.data()));
        if (JavaBridge::clearException(env))
            return;
        const std::string path = PickedPicture::store(bytes.data(), bytes.size());
        if (!path.empty())
            dispatchText(LocalInfo::kPickerEvent, path);
    } catch (...) {
        // Out of memory for a huge array: the picture is not taken.
    }
}

extern "C" JNIEXPORT void JNICALL Java_tools_LocalInfo_transferPicFile(JNIEnv* env, jclass, jstring file,
                                                                      jboolean fromDialog) {
    if (env == nullptr || file == nullptr)
        return;
    try {
        const std::string name = JavaBridge::toUtf8(env, file);
        std::string bytes;
        if (engine::FileService::instance().readRegularFile(name, LocalInfo::kPictureSizeLimit, bytes) !=
            engine::FileService::FileState::Read)
            return;
        const std::string path =
            PickedPicture::store(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        if (path.empty())
            return;
        if (fromDialog != JNI_TRUE) {
            dispatchText(LocalInfo::kPickerEvent, path);
            return;
        }
        // The dialog's own thread: the game hears of the picture on its thread, at the next frame.
        engine::Director::instance()->scheduler().runOnMainThread(
            [path] { dispatchText(LocalInfo::kPickerEvent, path); });
    } catch (...) {
        // Out of memory for a huge file: the picture is not taken.
    }
}

extern "C" JNIEXPORT void JNICALL Java_tools_LocalInfo_newGame(JNIEnv*, jclass) {
    try {
        dispatchText(LocalInfo::kAdsEvent, LocalInfo::kNewGame);
    } catch (...) {
    }
}

extern "C" JNIEXPORT void JNICALL Java_tools_LocalInfo_replay(JNIEnv*, jclass) {
    try {
        dispatchText(LocalInfo::kAdsEvent, LocalInfo::kReplay);
    } catch (...) {
    }
}
