#pragma once

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/math/Vec2.h"
#include "support/GoldenPicture.h"
#include "support/WritableDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace testsupport {

// The real library driven headless as a player would meet it: an offscreen 720 x 1280 view
// (design height 1280; a fixture may draw it smaller) with dummy audio, a fresh writable directory, English texts and the
// virtual clock. A test runs a scene it makes itself, then taps and drags at design
// coordinates, steps the clock, takes screenshots and reads the files the game saved.
class HeadlessGameTest : public ::testing::Test {
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;
    // One frame of the game's 30 frames a second.
    static constexpr double kFrame = 1.0 / 30.0;

protected:
    // The view's size in pixels (default kWidth x kHeight). The design area is kHeight high
    // whatever it is, so touches and node places do not change with it; fixtures whose tests
    // play whole games and look at no picture draw a smaller view, which costs less.
    virtual int viewWidth() const { return kWidth; }
    virtual int viewHeight() const { return kHeight; }

    // Opens the view; skips the test when no headless renderer is available.
    void SetUp() override;
    void TearDown() override;

    // Runs scene as the running scene and draws its first frame. False for a null scene.
    bool run(engine::Scene* scene);
    // Runs the scene that make returns, made once the view and the directory are ready.
    bool run(const std::function<engine::Scene*()>& make) { return run(make ? make() : nullptr); }

    // Advances the virtual clock by dt seconds: one update, and a drawn frame when anything on
    // screen changed.
    void step(double dt);
    // Advances the clock by seconds in frame steps, the last one shorter when needed.
    void advance(double seconds);

    // One touch at design coordinates (y up). press returns whether anything claimed it.
    bool press(const engine::Vec2& at);
    void moveTo(const engine::Vec2& at);
    void release(const engine::Vec2& at);
    // The system takes the touch away (a call, a notification) before it ends.
    void cancel();

    // A touch that begins and ends at one point; returns whether it was claimed.
    bool tap(const engine::Vec2& at);
    // The same at the middle of node, wherever it sits on the screen.
    bool tap(const engine::Node* node);
    // A finger drag: a press at from, moves evenly spaced to to (the last one at to) with a
    // frame stepped after each, and the release at to. Returns whether the press was claimed.
    bool drag(const engine::Vec2& from, const engine::Vec2& to, int moves = 10);

    // The middle of a node's content in design coordinates.
    static engine::Vec2 middleOf(const engine::Node* node);

    // The last frame drawn.
    golden::Picture frame() const;
    // Writes the last frame to <directory>/<name>.png, the directory being
    // QUILLMERE_SCREENSHOT_DIR when set, otherwise <build>/screenshots. Returns the path written,
    // empty when it could not be written.
    std::string screenshot(const std::string& name) const;

    // The path of a file in the writable directory.
    std::string savedPath(const std::string& name) const { return writable_.file(name); }
    // Whether the game has saved a file of that name.
    bool isSaved(const std::string& name) const;
    // The whole content of a saved file; empty when it is absent.
    std::string readSaved(const std::string& name) const;
    // The names of the files in the writable directory, sorted.
    std::vector<std::string> savedFiles() const;

    // The runner under the fixture, for what the calls above do not cover.
    engine::HeadlessRunner& runner() { return runner_; }

private:
    WritableDirectory writable_{"game"};
    engine::HeadlessRunner runner_;
};

} // namespace testsupport
