/*
 * Drives AudioManager and reads the result from the number of voices the AudioEngine singleton
 * reports as playing. The fixture runs on the silent backend, where updateInstance moves time on
 * by hand: an effect is over after one update, while music goes on until it is stopped. Flag,
 * engine and resource directories are shared by the whole process, so each test puts them back.
 * The last test runs without forced silence and waits in real time for an effect to end.
 */
#include "services/AudioManager.h"

#include "engine/FileService.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::AudioEngine;

// Every sound file the game names.
std::vector<std::string> gameSounds() {
    std::vector<std::string> names = {"sounds/click.mp3", "sounds/click_quick.mp3", "sounds/shuffle.mp3",
                                      "sounds/collection_win.mp3", "sounds/error.mp3"};
    // The scores run from 1 to 10 inclusive; the longest name, "sounds/score10.mp3", is 18
    // characters and fits the buffer with its terminator.
    for (int i = 1; i <= 10; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "sounds/score%d.mp3", i);
        names.push_back(name);
    }
    return names;
}

// The game's sound front over the silent backend, with the game's own sound files; every test
// starts with sound on and nothing playing.
class AudioManagerSilent : public ::testing::Test {
protected:
    void SetUp() override {
        savedDirs = engine::FileService::instance().resourceDirectories();
        engine::FileService::instance().setResourceDirectories({QM_RESOURCE_DIR});
        // An engine left open by an earlier test is closed first, so the one this test opens comes
        // up with the silent setting already in place.
        AudioEngine::shutDown();
        AudioEngine::setForceSilent(true);
        AudioManager::audioFlag = true;
    }

    void TearDown() override {
        // The silent engine is released before the setting is lifted, so it cannot carry over into
        // a later test that wants a device.
        AudioManager::releaseAudioEngine();
        AudioEngine::setForceSilent(false);
        AudioManager::audioFlag = true;
        engine::FileService::instance().setResourceDirectories(savedDirs);
    }

    // Effects and music are counted together, so a test that starts one of each expects 2.
    static int playing() { return AudioEngine::instance()->playingCount(); }

    std::vector<std::string> savedDirs;
};

TEST_F(AudioManagerSilent, EffectsPlayOnceAndMusicLoopsUntilStopped) {
    AudioManager::playEffect("sounds/click.mp3");
    AudioManager::playEffect("sounds/score3.mp3");
    EXPECT_EQ(playing(), 2);
    // One update ends both effects; the music below has to outlast five.
    AudioEngine::updateInstance();
    EXPECT_EQ(playing(), 0);

    AudioManager::playBackgroundMusic("sounds/shuffle.mp3");
    for (int i = 0; i < 5; ++i)
        AudioEngine::updateInstance();
    EXPECT_EQ(playing(), 1);
    AudioManager::stopBackgroundMusic();
    EXPECT_EQ(playing(), 0);

    AudioManager::playBackgroundMusic("sounds/shuffle.mp3");
    AudioManager::playEffect("sounds/error.mp3");
    // Despite its name this call ends the music too: one loop and one effect were started, and the
    // count drops to 0.
    AudioManager::stopAllEffect();
    EXPECT_EQ(playing(), 0);
}

TEST_F(AudioManagerSilent, EveryGameSoundIsFoundThroughTheResourceDirectories) {
    for (const std::string& name : gameSounds()) {
        AudioManager::playEffect(name.c_str());
        EXPECT_EQ(playing(), 1) << name;
        // Clears the voice so that the next name is again counted from 0; a file that is not found
        // then shows as 0 instead of 1.
        AudioManager::stopAllEffect();
    }
    // A missing file and null names are accepted and start no voice.
    AudioManager::playEffect("sounds/no_such_sound.mp3");
    AudioManager::playEffect(nullptr);
    AudioManager::playBackgroundMusic(nullptr);
    AudioManager::preload(nullptr);
    EXPECT_EQ(playing(), 0);
}

TEST_F(AudioManagerSilent, SoundOffPlaysNothingAndTurningItOnLaterStartsNothing) {
    AudioManager::setAudioOpen(false);
    EXPECT_FALSE(AudioManager::audioFlag);
    AudioManager::playEffect("sounds/click.mp3");
    AudioManager::playBackgroundMusic("sounds/shuffle.mp3");
    EXPECT_EQ(playing(), 0);

    AudioManager::setAudioOpen(true);
    EXPECT_TRUE(AudioManager::audioFlag);
    // An update gives the engine the chance to start anything held back while sound was off; the
    // count of 0 shows that those requests were dropped, not queued.
    AudioEngine::updateInstance();
    EXPECT_EQ(playing(), 0);
    AudioManager::playEffect("sounds/click.mp3");
    EXPECT_EQ(playing(), 1);
}

TEST_F(AudioManagerSilent, TurningSoundOffStopsWhatPlaysAtOnce) {
    AudioManager::playBackgroundMusic("sounds/shuffle.mp3");
    AudioManager::playEffect("sounds/collection_win.mp3");
    // Stops the test here if nothing is playing, since the 0 expected below would then prove
    // nothing.
    ASSERT_EQ(playing(), 2);
    AudioManager::setAudioOpen(false);
    EXPECT_EQ(playing(), 0);

    // Switching on again does not bring back what was stopped.
    AudioManager::setAudioOpen(true);
    AudioEngine::updateInstance();
    EXPECT_EQ(playing(), 0);
}

TEST_F(AudioManagerSilent, SoundSwitchedOffFromAnotherThreadStopsOnTheEngineThread) {
    AudioManager::playBackgroundMusic("sounds/shuffle.mp3");
    std::thread other([] { AudioManager::setAudioOpen(false); });
    // Joining before the checks means the other thread's change to the flag is complete when it is
    // read here.
    other.join();
    EXPECT_FALSE(AudioManager::audioFlag);
    // The flag already blocks new sounds, so this effect adds nothing to the count even though the
    // music has not been stopped yet.
    AudioManager::playEffect("sounds/click.mp3");
    EXPECT_EQ(playing(), 1);  // the music, until the engine's next frame step
    // The stop asked for by the other thread is carried out inside this step, on the thread that
    // runs the engine.
    engine::Director::instance()->step(1.0 / 30);
    EXPECT_EQ(playing(), 0);
}

TEST_F(AudioManagerSilent, PreloadFromAWorkerThreadWhileTheMainThreadPlays) {
    std::thread worker([] {
        for (const std::string& name : gameSounds())
            AudioManager::preload(name.c_str());
        AudioManager::setAudioOpen(true);
    });
    // Each round starts one effect and lets it end, so the main thread keeps using the engine
    // while the worker may be preloading.
    for (int i = 0; i < 20; ++i) {
        AudioManager::playEffect("sounds/click.mp3");
        AudioEngine::updateInstance();
    }
    worker.join();
    // This update comes after the join, so whatever the worker left for the engine is handled
    // before the final count.
    AudioEngine::updateInstance();
    EXPECT_EQ(playing(), 0);
}

TEST_F(AudioManagerSilent, ReleasedEngineReopensForTheNextSound) {
    AudioManager::playBackgroundMusic("sounds/shuffle.mp3");
    AudioManager::releaseAudioEngine();
    AudioManager::playEffect("sounds/click.mp3");
    // A count of 1 is the new effect alone; if the music had survived the release it would be 2.
    EXPECT_EQ(playing(), 1);
}

// On a sound device (SDL's dummy driver when there is no sound card) an effect frees its voice
// by itself when it has played to the end.
TEST(AudioManagerDevice, EffectFreesItsVoiceWhenItEnds) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because the pointer from getenv may no longer hold it once setenv has
    // changed the variable.
    const std::optional<std::string> savedDriver = driver ? std::optional<std::string>(driver) : std::nullopt;
    // The last argument 0 keeps a driver that the environment already names; the dummy is used
    // only when none is set.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::vector<std::string> savedDirs = engine::FileService::instance().resourceDirectories();
    engine::FileService::instance().setResourceDirectories({QM_RESOURCE_DIR});
    // Closes any open engine, so that the effect below opens a new one under the driver chosen
    // above.
    AudioEngine::shutDown();

    AudioManager::playEffect("sounds/click.mp3");
    AudioEngine* audio = AudioEngine::instance();
    // Read now because the engine is released before the result is needed at the end.
    const bool device = !audio->isSilent();
    EXPECT_EQ(audio->playingCount(), 1);
    // The limit of five seconds turns a voice that is never freed into a failed check instead of
    // an endless loop.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio->playingCount() > 0 && std::chrono::steady_clock::now() < end) {
        AudioEngine::updateInstance();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(audio->playingCount(), 0);

    AudioManager::releaseAudioEngine();
    engine::FileService::instance().setResourceDirectories(savedDirs);
    if (savedDriver)
        setenv("SDL_AUDIODRIVER", savedDriver->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    // The skip comes last because it returns from the test, and the directories and the driver
    // must be restored by then.
    if (!device)
        GTEST_SKIP() << "no sound device opened; the effect played on the silent backend";
}

} // namespace
