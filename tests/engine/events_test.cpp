/*
 * Checks the director's two message services by the counts they return and by what callbacks write
 * into the fixture's log or into locals. The notification centre ties an observer to an address,
 * which is its identity for removal; the custom event dispatcher gives out ids and can also tie a
 * listener to an owner. Both have to cope with lists that change during delivery and with nodes
 * destroyed while still registered.
 */
#include "EngineTest.h"

#include "engine/events/CustomEventDispatcher.h"
#include "engine/events/NotificationCenter.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class EventsTest : public EngineTest {
protected:
    static NotificationCenter& centre() { return director()->notifications(); }
    static CustomEventDispatcher& events() { return director()->customEvents(); }
    std::vector<std::string> log;
};

} // namespace

TEST_F(EventsTest, APostReachesEveryObserverOfTheNameInOrder) {
    // a and b only lend their addresses to register under; their values are not used. post()
    // returns how many observers it reached, 0 for a name nobody registered.
    int a = 0, b = 0;
    centre().addObserver(&a, "onPause", [&](Object*) { log.push_back("a.pause"); });
    centre().addObserver(&b, "onPause", [&](Object*) { log.push_back("b.pause"); });
    centre().addObserver(&a, "onResume", [&](Object*) { log.push_back("a.resume"); });
    EXPECT_EQ(centre().post("onPause"), 2);
    EXPECT_EQ(centre().post("onResume"), 1);
    EXPECT_EQ(centre().post("nothing"), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a.pause", "b.pause", "a.resume"}));

    // Removal by address covers all names: a's entries for onPause and onResume go in one call.
    EXPECT_EQ(centre().removeAllObservers(&a), 2);
    log.clear();
    centre().post("onPause");
    centre().post("onResume");
    EXPECT_EQ(log, std::vector<std::string>{"b.pause"});
}

TEST_F(EventsTest, ThePostedObjectReachesTheObserver) {
    Node* sender = Node::create();
    Object* got = nullptr;
    int observer = 0;
    centre().addObserver(&observer, "onPause", [&](Object* o) { got = o; });
    centre().post("onPause", sender);
    EXPECT_EQ(got, sender);
}

TEST_F(EventsTest, ObserversChangedDuringAPostTakeEffectSafely) {
    int a = 0, b = 0, c = 0;
    // The callback takes itself and b off the list and then still uses its captures, so the centre
    // has to keep a running callback alive. A removal counts at once, which silences b in this
    // post; an addition waits for the next post, where c alone answers.
    centre().addObserver(&a, "n", [&](Object*) {
        log.push_back("a");
        centre().removeAllObservers(&a);
        centre().removeAllObservers(&b);
        centre().addObserver(&c, "n", [&](Object*) { log.push_back("c"); });
    });
    centre().addObserver(&b, "n", [&](Object*) { log.push_back("b"); });
    centre().post("n");
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    centre().post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST_F(EventsTest, ADestroyedNodeLeavesNoObserverBehind) {
    Node* n = Node::create();
    centre().addObserver(n, "onResume", [n](Object*) { n->setTag(1); });
    // Nothing but the autorelease pool owns the node, so this step destroys it. The callback holds
    // a raw pointer to it and would write to freed memory if the entry stayed.
    director()->step(0.0);
    EXPECT_EQ(centre().observerCount("onResume"), 0);
    EXPECT_EQ(centre().post("onResume"), 0);
}

TEST_F(EventsTest, ADestroyedNodeLeavesNoCustomEventListenerBehind) {
    Node* n = Node::create();
    events().addListener("AdsEvent", [n](CustomEvent&) { n->setTag(1); }, n);
    int other = 0;
    events().addListener("AdsEvent", [&](CustomEvent&) { ++other; }, &other);
    events().addListener("AdsEvent", [&](CustomEvent&) { ++other; });
    director()->step(0.0);
    EXPECT_EQ(events().listenerCount("AdsEvent"), 2);
    EXPECT_EQ(events().dispatch("AdsEvent"), 2);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(events().removeListenersOf(&other), 1);
    // The listener added without an owner is not matched by a null owner, so it is the one that
    // remains.
    EXPECT_EQ(events().removeListenersOf(nullptr), 0);
    EXPECT_EQ(events().listenerCount("AdsEvent"), 1);
}

TEST_F(EventsTest, ATextArrivesAsTextWhateverStringTypeItIsGivenAs) {
    std::string text;
    void* data = &text;
    events().addListener("AdsEvent", [&](CustomEvent& e) {
        text = e.text();
        data = e.userData();
    });
    char buffer[] = "newGame";
    // A char* also converts to void*, the form in which user data travels, so this case makes sure
    // it is taken as text.
    char* mutableText = buffer;
    const char* constText = "showAds";
    const std::string owned = "hideAds";
    struct Case {
        std::function<void()> send;
        const char* expected;
    } cases[] = {
        {[&] { events().dispatch("AdsEvent", mutableText); }, "newGame"},
        {[&] { events().dispatch("AdsEvent", constText); }, "showAds"},
        {[&] { events().dispatch("AdsEvent", "literal"); }, "literal"},
        {[&] { events().dispatch("AdsEvent", owned); }, "hideAds"},
        {[&] { events().dispatch("AdsEvent", static_cast<const char*>(nullptr)); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both start at values no case expects, so an event that never arrived, or a text passed
        // on as user data, shows up.
        text = "unset";
        data = &text;
        c.send();
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(data, nullptr);
    }
}

TEST_F(EventsTest, CustomEventsCarryTheirUserData) {
    std::string text;
    void* data = nullptr;
    events().addListener("AdsEvent", [&](CustomEvent& e) { text = e.text(); });
    events().addListener("GameBackgroundPickerEvent", [&](CustomEvent& e) { data = e.userData(); });
    EXPECT_EQ(events().dispatch("AdsEvent", std::string("newGame")), 1);
    EXPECT_EQ(text, "newGame");
    int payload = 5;
    events().dispatch("GameBackgroundPickerEvent", &payload);
    EXPECT_EQ(data, &payload);
    EXPECT_EQ(events().dispatch("Other"), 0);
}

TEST_F(EventsTest, RemovingTheListenersOfANameLeavesTheOthers) {
    int ads = 0, picks = 0;
    events().addListener("AdsEvent", [&](CustomEvent&) { ++ads; });
    events().addListener("AdsEvent", [&](CustomEvent&) { ++ads; });
    // The id removes this one listener alone, whereas removeAllListeners() clears a whole name.
    const auto id = events().addListener("GameBackgroundPickerEvent", [&](CustomEvent&) { ++picks; });
    events().dispatch("AdsEvent");
    EXPECT_EQ(ads, 2);
    events().removeAllListeners("AdsEvent");
    events().dispatch("AdsEvent");
    events().dispatch("GameBackgroundPickerEvent");
    EXPECT_EQ(ads, 2);
    EXPECT_EQ(picks, 1);
    events().removeListener(id);
    EXPECT_EQ(events().listenerCount("GameBackgroundPickerEvent"), 0);
}

TEST_F(EventsTest, AListenerMayRemoveTheListenersOfItsOwnNameWhileDispatching) {
    int calls = 0;
    events().addListener("AdsEvent", [&](CustomEvent&) {
        ++calls;
        // Both listeners go, the running one included. The second is skipped in this dispatch and
        // the next dispatch finds nobody, so calls stays at 1.
        events().removeAllListeners("AdsEvent");
    });
    events().addListener("AdsEvent", [&](CustomEvent&) { ++calls; });
    events().dispatch("AdsEvent");
    events().dispatch("AdsEvent");
    EXPECT_EQ(calls, 1);
}
