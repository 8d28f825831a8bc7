#include "EngineTest.h"

#include "engine/actions/MoveBy.h"
#include "engine/director/View.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

// A view for the wall-clock loop that records every rest the director asks of it. With
// wakeable set it rests for real (woken by wake(), at most kLongestRest); otherwise it returns
// at once, as if an event were always waiting. It closes after a number of rounds.
class RestingView : public View {
public:
    static constexpr double kLongestRest = 3.0;

    RestingView(int rounds, bool wakeable) : View("resting"), rounds_(rounds), wakeable_(wakeable) {}
    Size frameSize() const override { return Size(720, 1280); }
    bool processEvents() override { return rounds_-- > 0; }
    void render(Scene*) override {}
    void waitForEvents(double seconds) override {
        rests.push_back(seconds);
        if (wakeable_)
            View::waitForEvents(std::min(seconds, kLongestRest));
    }
    std::vector<double> rests;

private:
    int rounds_;
    bool wakeable_;
};

class DirectorRest : public EngineTest {
protected:
    RestingView* openView(int rounds, bool wakeable) {
        RestingView* view = new RestingView(rounds, wakeable);
        director()->setView(view);
        view->release();
        director()->setFrameInterval(0.001);
        return view;
    }

    // Runs the loop on this thread while another thread calls fromOutside after 50 ms; the
    // seconds the loop ran.
    double runWhileOutsideCalls(const std::function<void()>& fromOutside) {
        const Clock::time_point start = Clock::now();
        std::thread outside([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            fromOutside();
        });
        director()->runLoop();
        outside.join();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

struct RestCase {
    const char* scene;
    std::function<void(Scene*)> setUp;
    // The rest asked after the first step; negative: no rest at all.
    double rest;
};

} // namespace

TEST_F(DirectorRest, TheLoopRestsUntilTheNextTimerAndNotWhileSomethingMoves) {
    const double forever = std::numeric_limits<double>::infinity();
    const std::vector<RestCase> cases = {
        {"nothing to do", [](Scene*) {}, forever},
        {"a refresh every half second", [](Scene* s) { s->schedule([](float) {}, 0.5f, "refresh"); }, 0.5},
        {"a move", [](Scene* s) { s->runAction(MoveBy::create(1.0f, Vec2(10, 0))); }, -1},
        {"a per-frame update", [](Scene* s) { s->schedule([](float) {}, 0.0f, "tick"); }, -1},
        {"drawing stopped",
         [](Scene* s) {
             s->schedule([](float) {}, 0.5f, "refresh");
             director()->stopDrawing();
         },
         forever},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.scene);
        SetUp();
        RestingView* view = openView(1, false);
        c.setUp(scene_);
        director()->runLoop();
        if (c.rest < 0) {
            EXPECT_TRUE(view->rests.empty());
        } else {
            ASSERT_EQ(view->rests.size(), 1u);
            if (std::isinf(c.rest))
                EXPECT_TRUE(std::isinf(view->rests[0]));
            else
                EXPECT_NEAR(view->rests[0], c.rest, 0.05);
        }
        TearDown();
    }
}

TEST_F(DirectorRest, ATaskFromAnotherThreadWakesTheRestingLoop) {
    openView(1000, true);
    std::atomic<bool> ran{false};
    const double seconds = runWhileOutsideCalls([&] {
        director()->scheduler().runOnMainThread([&] {
            ran = true;
            director()->endLoop();
        });
    });
    EXPECT_TRUE(ran);
    EXPECT_LT(seconds, RestingView::kLongestRest * 0.8) << "the loop slept through the task";
}

TEST_F(DirectorRest, AnEndFromAnotherThreadWakesTheRestingLoop) {
    RestingView* view = openView(1000, true);
    const double seconds = runWhileOutsideCalls([] { director()->endLoop(); });
    EXPECT_LT(seconds, RestingView::kLongestRest * 0.8) << "the loop slept through the end";
    EXPECT_EQ(view->rests.size(), 1u);
}
