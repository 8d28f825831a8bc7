/*
 * Checks that the LocalInfo wrappers do nothing and report false when Java cannot serve them,
 * first without the Java class and then without a virtual machine. The second test takes the
 * machine away from JavaBridge for a moment and has to give it back, because the support functions
 * need it too.
 */
#include "BridgeSupport.h"

#include "services/LocalInfo.h"
#include "engine/jni/JavaBridge.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using bridgetest::EventRecorder;

// Calls every wrapper; returns what the two showAds calls with a call-back returned.
bool callEveryWrapper() {
    LocalInfo::openIOSUrlInBrowser("rateapp");
    LocalInfo::getLocalPic(0);
    LocalInfo::vibrate();
    LocalInfo::setBannerAdsVisible(true);
    LocalInfo::showAds();
    LocalInfo::logEvent("btnHint");
    // The second call runs only if the first returned false, which is the result expected here, so
    // normally both are made.
    return LocalInfo::showAds(true, true) || LocalInfo::showAds(true, false);
}

TEST(BridgeWithoutJavaClass, EveryWrapperIsANoOp) {
    bridgetest::useClasses("");
    EventRecorder ads(LocalInfo::kAdsEvent);
    EventRecorder pictures(LocalInfo::kPickerEvent);

    EXPECT_FALSE(callEveryWrapper());
    EXPECT_FALSE(bridgetest::exceptionPending());

    // Starts as true so that the check below passes only if the worker has really stored false.
    bool fromWorker = true;
    std::thread worker([&] { fromWorker = callEveryWrapper(); });
    worker.join();
    EXPECT_FALSE(fromWorker);

    EXPECT_TRUE(ads.texts().empty());
    EXPECT_TRUE(pictures.texts().empty());
}

TEST(BridgeWithoutJavaClass, WithoutAVirtualMachineEveryWrapperIsANoOp) {
    bridgetest::useRecordingDouble();
    bridgetest::answerShowAds(true);
    JavaVM* vm = engine::JavaBridge::getJavaVM();
    engine::JavaBridge::setJavaVM(nullptr);
    const bool answered = callEveryWrapper();
    engine::JavaBridge::setJavaVM(vm);

    EXPECT_FALSE(answered);
    EXPECT_EQ(bridgetest::takeJournal(), "");
    bridgetest::answerShowAds(false);
}

} // namespace
