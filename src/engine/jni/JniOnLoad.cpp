// The library's load hook: Java calls it once when System.loadLibrary loads the library.

#include "engine/jni/JavaBridge.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::JavaBridge::setJavaVM(vm);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        engine::JavaBridge::rememberClassLoader(env);
    return JNI_VERSION_1_6;
}
