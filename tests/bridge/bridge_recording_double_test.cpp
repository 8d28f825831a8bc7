#include "BridgeSupport.h"

#include "services/LocalInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

namespace {

using bridgetest::takeJournal;

// The game's wrappers against a stand-in of tools.LocalInfo that records what reaches it.
class BridgeWithRecordingDouble : public ::testing::Test {
protected:
    void SetUp() override {
        bridgetest::useRecordingDouble();
        bridgetest::answerShowAds(false);
        takeJournal();
    }

    void TearDown() override {
        bridgetest::answerShowAds(false);
        EXPECT_FALSE(bridgetest::exceptionPending());
    }
};

TEST_F(BridgeWithRecordingDouble, EveryWrapperReachesItsJavaMethodWithItsArguments) {
    struct Case { std::function<void()> call; std::string received; };
    // The literals are split after \x9f because a hex escape swallows all hex digits that follow,
    // and the letter e is one. The four-byte character at the end needs a surrogate pair in Java,
    // so it would come back altered if plain UTF-8 were handed to JNI as its modified UTF-8.
    const Case cases[] = {
        {[] { LocalInfo::openIOSUrlInBrowser("https://example.org/privacy?lang=en&v=2"); },
         "openUrlInBrowser(https://example.org/privacy?lang=en&v=2)\n"},
        {[] { LocalInfo::openIOSUrlInBrowser("rateapp"); }, "openUrlInBrowser(rateapp)\n"},
        {[] { LocalInfo::openIOSUrlInBrowser(""); }, "openUrlInBrowser()\n"},
        {[] { LocalInfo::getLocalPic(0); }, "getLocalPic(0)\n"},
        {[] { LocalInfo::getLocalPic(-7); }, "getLocalPic(-7)\n"},
        {[] { LocalInfo::vibrate(); }, "vibrate()\n"},
        {[] { LocalInfo::setBannerAdsVisible(true); }, "setBannerAdsVisible(true)\n"},
        {[] { LocalInfo::setBannerAdsVisible(false); }, "setBannerAdsVisible(false)\n"},
        {[] { LocalInfo::showAds(); }, "showAds(false,false)\n"},
        {[] { LocalInfo::showAds(true, true); }, "showAds(true,true)\n"},
        {[] { LocalInfo::showAds(false, true); }, "showAds(false,true)\n"},
        {[] { LocalInfo::logEvent("game_background_3"); }, "logEvent(game_background_3) on main\n"},
        {[] { LocalInfo::logEvent("Gr\xc3\xbc\xc3\x9f" "e \xe2\x99\xa0 \xf0\x9d\x84\x9e"); },
         "logEvent(Gr\xc3\xbc\xc3\x9f" "e \xe2\x99\xa0 \xf0\x9d\x84\x9e) on main\n"},
    };
    for (const Case& c : cases) {
        // Each comparison expects the lines of this one call, so it relies on takeJournal emptying
        // the journal as it reads it.
        c.call();
        EXPECT_EQ(takeJournal(), c.received);
    }
}

TEST_F(BridgeWithRecordingDouble, ShowAdsReturnsTheJavaResult) {
    EXPECT_FALSE(LocalInfo::showAds(true, true));
    bridgetest::answerShowAds(true);
    EXPECT_TRUE(LocalInfo::showAds(true, true));
    EXPECT_TRUE(LocalInfo::showAds(false, false));
    EXPECT_EQ(takeJournal(), "showAds(true,true)\nshowAds(true,true)\nshowAds(false,false)\n");
}

TEST_F(BridgeWithRecordingDouble, AJavaExceptionEndsInTheWrapper) {
    LocalInfo::openIOSUrlInBrowser("throw");
    EXPECT_FALSE(bridgetest::exceptionPending());
    bridgetest::answerShowAds(true);
    EXPECT_FALSE(LocalInfo::showAds(true, false));  // the stand-in throws here
    EXPECT_FALSE(bridgetest::exceptionPending());
    LocalInfo::vibrate();
    EXPECT_EQ(takeJournal(), "openUrlInBrowser(throw)\nshowAds(true,false)\nvibrate()\n");
}

TEST_F(BridgeWithRecordingDouble, StartUpWorkerReachesJavaFromItsOwnThread) {
    std::thread worker([] {
        LocalInfo::logEvent("game_background_1");
        LocalInfo::logEvent("card_background_0");
        LocalInfo::logEvent("card_face_0");
    });
    // Joining first makes sure that all three calls are over before the journal is read.
    worker.join();
    const std::string journal = takeJournal();
    EXPECT_NE(journal.find("logEvent(game_background_1) on "), std::string::npos) << journal;
    EXPECT_NE(journal.find("logEvent(card_background_0) on "), std::string::npos) << journal;
    EXPECT_NE(journal.find("logEvent(card_face_0) on "), std::string::npos) << journal;
    // The journal names the calling thread, so an entry ending in main would mean that a call had
    // been moved off the worker.
    EXPECT_EQ(journal.find(" on main"), std::string::npos) << journal;
}

} // namespace
