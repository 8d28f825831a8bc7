/*
 * Taps and types its way through the bottom menu, the game menu and the deal number dialog, and
 * checks that commands act, or are refused, as the state of the table asks. Input goes in as taps
 * on nodes or as key presses, play->advance then lets the animations run, and the result is read
 * from the table, the widgets and the saved file. How long a test advances matters: a short step
 * leaves a new deal still running, a few seconds let it end. Menus and dialogs are looked up again
 * after opening, as an older pointer may lead to a closed one.
 */
#include "e2e_fixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"
#include "model/Card.h"
#include "control/DealNumberDialog.h"
#include "engine/director/View.h"
#include "engine/input/InputDispatcher.h"
#include "model/DealCode.h"
#include "model/DealNumber.h"
#include "screens/WidgetLookup.h"
#include "services/i18n/I18nManager.h"
#include "screens/AlertView.h"
#include "screens/GameSubPopView.h"
#include "table/CardView.h"

using e2e::GameTest;

namespace {

// The game menu on screen, or null.
GameSubPopView* gameMenu() {
    return Autoplay::findKind<GameSubPopView>();
}

} // namespace

TEST_F(GameTest, TableTapsToggleTheMenuOnceAndNotDuringADeal) {
    launch();
    BottomMenu& menu = scene().bottomMenu();
    ASSERT_TRUE(menu.isShown());
    play->tapNode(scene().effectsViewNode());
    // No time passes between the taps, so the second comes while the first toggle is still under
    // way.
    play->tapNode(scene().effectsViewNode());
    play->advance(0.4);
    EXPECT_FALSE(menu.isShown()) << "two quick taps toggle once";
    play->tapNode(scene().effectsViewNode());
    play->advance(0.4);
    EXPECT_TRUE(menu.isShown());

    hintMoves(1);
    scene().newGame();
    // Long enough for the menu to hide but too short for the deal to end, so the tap below falls
    // in the middle of it.
    play->advance(0.4);
    ASSERT_TRUE(state().dealing());
    EXPECT_FALSE(menu.isShown());
    play->tapNode(scene().effectsViewNode());
    play->advance(0.4);
    EXPECT_FALSE(menu.isShown()) << "no toggle while the cards are dealt";
    play->advance(3.0);
    EXPECT_FALSE(state().dealing());
    EXPECT_TRUE(menu.isShown()) << "the menu comes up when the deal ends";
}

TEST_F(GameTest, ACardTapOpensAHiddenMenuButNeverClosesIt) {
    launch();
    BottomMenu& menu = scene().bottomMenu();
    play->tapNode(scene().effectsViewNode());
    play->advance(0.4);
    ASSERT_FALSE(menu.isShown());
    // The top card of the stock: a tap draws it and brings the menu up.
    const Card top = table().getGameDeck()->getCardAt(0);
    // cardViews is indexed by the card's value, so the view to tap is found through the card now
    // on top; after the draw another card lies there and has to be looked up again.
    play->tapNode(scene().tableState().cardViews[top.value]);
    play->advance(0.7);
    EXPECT_TRUE(menu.isShown());
    const Card next = table().getGameDeck()->getCardAt(0);
    play->tapNode(scene().tableState().cardViews[next.value]);
    play->advance(0.7);
    EXPECT_TRUE(menu.isShown());
    EXPECT_EQ(table().getHistory().size(), 2u);
}

TEST_F(GameTest, UndoIsGreyAndRefusedWithNoMoveThenWhite) {
    launch();
    BottomMenu& menu = scene().bottomMenu();
    // Looks the text up at each call, so the colour read is that of the label now on the button.
    auto label = [&] { return dynamic_cast<engine::TextWidget*>(menu.button(BottomMenu::Undo)->childByName("txt")); };
    EXPECT_EQ(label()->textColor(), (engine::Rgba8{191, 191, 191, 255}));
    play->tapNode(menu.entry(BottomMenu::Undo));
    EXPECT_TRUE(table().getHistory().empty());

    play->tapHint();
    ASSERT_EQ(table().getHistory().size(), 1u);
    EXPECT_EQ(label()->textColor(), (engine::Rgba8{255, 255, 255, 255}));
    play->tapNode(menu.entry(BottomMenu::Undo));
    play->advance(0.7);
    EXPECT_TRUE(table().getHistory().empty());
    EXPECT_EQ(savedText(), TableTextWriter::tableText(table()));

    // While a new deal runs, undo is refused.
    hintMoves(2);
    scene().newGame();
    // No time passes after newGame, so the deal is still running when undo is called.
    scene().undo();
    EXPECT_TRUE(table().getHistory().empty());
}

TEST_F(GameTest, TheGameMenuOffersReplayOnlyAfterAMoveAndSwitchesTheDrawMode) {
    launch();
    BottomMenu& menu = scene().bottomMenu();
    play->tapNode(menu.entry(BottomMenu::Game));
    play->advance(0.3);
    ASSERT_NE(gameMenu(), nullptr);
    // Six entries without a move; the replay entry makes seven once one has been played.
    EXPECT_EQ(gameMenu()->listView()->items().size(), 6u);
    // The current mode's entry is greyed but still answers; it changes nothing.
    play->tapNode(gameMenu()->listView()->itemAt(GameSubPopView::kDrawOneTag));
    play->advance(0.4);
    EXPECT_EQ(gameMenu(), nullptr);
    EXPECT_FALSE(table().isDrawThree());

    hintMoves(1);
    play->tapNode(menu.entry(BottomMenu::Game));
    play->advance(0.3);
    ASSERT_NE(gameMenu(), nullptr);
    EXPECT_EQ(gameMenu()->listView()->items().size(), 7u);
    play->tapNode(gameMenu()->listView()->itemAt(GameSubPopView::kDrawThreeTag));
    play->advance(0.4);
    EXPECT_TRUE(table().isDrawThree()) << "the running table switches at once";
    // The choice goes into the stored settings as well as the running table, and the menu button
    // changes its picture with it.
    EXPECT_TRUE(engine::UserSettings::instance().getBool("pref_draw_three", false));
    EXPECT_EQ(menu.button(BottomMenu::Game)->normalPicture(), "gameRes/draw3.png");

    // During a deal the game menu does not open.
    scene().newGame();
    play->tapNode(menu.entry(BottomMenu::Game));
    play->advance(0.3);
    EXPECT_EQ(gameMenu(), nullptr);
}

// A new deal's short number: the menu and the dialog show it, Ctrl+C copies it, Ctrl+V pastes a
// number (as another program would have put it there) and it is played and saved; a number no
// deal has is told. In English and German.
TEST_F(GameTest, TheDealNumberDialogCopiesAndPastesShortNumbers) {
    launch();
    const uint64_t first = table().getDealNumber();
    ASSERT_NE(first, 0u) << "a deal of the game's making has a short number";
    const std::string shown = DealNumber::grouped(first);
    engine::InputDispatcher& keys = engine::Director::instance()->input();
    engine::View* view = engine::Director::instance()->view();
    ASSERT_NE(view, nullptr);
    engine::KeyModifiers ctrl;
    ctrl.control = true;
    // Opens the dialog through the menu, or gives null. It returns a value, so it cannot use the
    // ASSERT macros, which return without one; the callers assert on the result instead. It also
    // expects the menu to show the first deal's number, so it serves only until another deal is
    // played.
    const auto openDialog = [&] {
        play->tapNode(scene().bottomMenu().entry(BottomMenu::Game));
        play->advance(0.3);
        EXPECT_NE(gameMenu(), nullptr);
        if (!gameMenu())
            return static_cast<AlertView*>(nullptr);
        const auto* label = dynamic_cast<engine::TextWidget*>(
            gameMenu()->entryWithTag(GameSubPopView::kDealNumberTag)->childByName("txt"));
        EXPECT_TRUE(label && label->text().find(shown) != std::string::npos) << "the menu shows the number";
        play->tapNode(gameMenu()->entryWithTag(GameSubPopView::kDealNumberTag));
        play->advance(0.6);
        return Autoplay::findKind<AlertView>();
    };

    // English comes last and so stays in force for the rest of the test.
    for (const char* language : {"de", "en"}) {
        i18n::I18nManager::getInstance()->setLanguage(language);
        play->tapNode(scene().bottomMenu().entry(BottomMenu::Game));
        play->advance(0.3);
        screenshot(std::string("deal_number_menu_") + language);
        play->tapNode(gameMenu()->entryWithTag(GameSubPopView::kCancelTag));
        play->advance(0.4);
        AlertView* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->messageText(), nullptr);
        EXPECT_NE(dialog->messageText()->text().find(shown), std::string::npos);
        // Emptied at each turn, so that the number found there comes from this Ctrl+C and not from
        // the turn before.
        view->setClipboardText("");
        keys.keyPressed(engine::KeyCode::C, ctrl);
        EXPECT_EQ(view->clipboardText(), shown);
        EXPECT_NE(dialog->messageText()->text().find(screens::localised("deal_number_copied")), std::string::npos);
        play->advance(0.2);
        screenshot(std::string("deal_number_short_") + language);
        ASSERT_TRUE(play->declineOffer());
        play->advance(0.4);
    }

    // Pasted text with blanks and a line feed; a number beyond the last deal is told, and the
    // table stays as it was.
    const std::string before = savedCards();
    AlertView* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    view->setClipboardText("433 791 696 897\n");
    keys.keyPressed(engine::KeyCode::V, ctrl);
    // The underscore follows the last digit directly, which shows that the pasted line feed was
    // left out.
    EXPECT_NE(dialog->messageText()->text().find("433 791 696 897_"), std::string::npos);
    keys.keyPressed(engine::KeyCode::Enter);
    play->advance(0.6);
    ASSERT_TRUE(play->alertShown());
    AlertView* told = Autoplay::findKind<AlertView>();
    ASSERT_NE(told, nullptr);
    EXPECT_NE(told->messageText()->text().find(DealNumber::grouped(DealNumber::kLargest)), std::string::npos);
    screenshot("deal_number_none");
    ASSERT_TRUE(play->acceptOffer());
    play->advance(0.4);
    EXPECT_EQ(savedCards(), before);
    EXPECT_EQ(table().getDealNumber(), first);

    // A pasted number is played, saved with its number, and the menu shows it next time.
    constexpr uint64_t kWanted = 27'182'818'284;
    // The same number dealt straight onto a table of its own gives the deal code that the pasted
    // one has to match.
    STable wanted;
    ASSERT_TRUE(DealNumber::deal(kWanted, wanted));
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Hyphens part the groups as well as blanks do: this is read as 27182818284 and shown later as
    // 27 182 818 284.
    view->setClipboardText("27-182-818-284");
    keys.keyPressed(engine::KeyCode::V, ctrl);
    play->advance(0.2);
    screenshot("deal_number_pasted");
    ASSERT_TRUE(play->acceptOffer());
    play->advance(4.0);
    EXPECT_FALSE(play->alertShown());
    EXPECT_EQ(table().getDealNumber(), kWanted);
    EXPECT_EQ(table().getDealCode(), wanted.getDealCode());
    // Read back from the file, since the table in memory would not show that the number was saved.
    std::unique_ptr<STable> saved(JSONStorage::tableFromText(JSONStorage::file2string(dir + "tbl.dc")));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getDealNumber(), kWanted);
    EXPECT_EQ(saved->getDealCode(), wanted.getDealCode());
    // Opened by hand, as openDialog would look for the first deal's number.
    play->tapNode(scene().bottomMenu().entry(BottomMenu::Game));
    play->advance(0.3);
    ASSERT_NE(gameMenu(), nullptr);
    const auto* label =
        dynamic_cast<engine::TextWidget*>(gameMenu()->entryWithTag(GameSubPopView::kDealNumberTag)->childByName("txt"));
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->text().find("27 182 818 284"), std::string::npos);
}

// The game menu's deal number: its dialog shows this deal's number, takes a number typed on the
// keyboard (a wrong one is told) and deals exactly that deal, saved with its number.
TEST_F(GameTest, TheDealNumberDialogShowsTheNumberAndDealsATypedOne) {
    launch();
    const std::string first = table().getDealCode();
    ASSERT_EQ(first.size(), static_cast<size_t>(DealCode::kLength));
    // The fixed seed gives the table built next the same cards at each run, and so the same number
    // to type.
    std::srand(77);
    STable wanted;
    const std::string code = DealCode::of(wanted);

    BottomMenu& menu = scene().bottomMenu();
    play->tapNode(menu.entry(BottomMenu::Game));
    play->advance(0.3);
    ASSERT_NE(gameMenu(), nullptr);
    play->tapNode(gameMenu()->entryWithTag(GameSubPopView::kDealNumberTag));
    play->advance(0.6);
    AlertView* dialog = Autoplay::findKind<AlertView>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->messageText(), nullptr);
    EXPECT_NE(dialog->messageText()->text().find(DealNumberDialog::numberOf(table())), std::string::npos);
    screenshot("deal_number_dialog_this");

    // A typing slip: the space bar, a hint key and a draw do nothing to the table meanwhile.
    const std::string before = savedCards();
    // The first 47 characters are right and an X stands in place of the 48th, so a single
    // character makes the number wrong.
    for (char c : code.substr(0, 47) + "X") {
        // Turns a character into its key by its distance from A or 0: C is A + 2, 7 is Digit0 + 7.
        // This needs upper-case letters or digits, and key codes that run without gaps in both
        // ranges.
        const engine::KeyCode key = c >= 'A' ? static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (c - 'A'))
                                             : static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Digit0) + (c - '0'));
        scene().onKeyPressed(key);
    }
    scene().onKeyPressed(engine::KeyCode::Space);
    play->advance(0.2);
    screenshot("deal_number_dialog");
    EXPECT_EQ(savedCards(), before);
    scene().onKeyPressed(engine::KeyCode::Enter);
    play->advance(0.6);
    ASSERT_TRUE(play->alertShown()) << "a wrong number is told";
    EXPECT_EQ(table().getDealCode(), first);
    ASSERT_TRUE(play->acceptOffer());
    play->advance(0.4);

    // Typed right, with Backspace mending the last character, the deal is played.
    play->tapNode(menu.entry(BottomMenu::Game));
    play->advance(0.3);
    // Here the entry is taken by its place, 3 counted from 0. No move has been made, so the menu
    // has no replay entry, and an entry added before this one would move it.
    play->tapNode(gameMenu()->listView()->itemAt(3));
    play->advance(0.6);
    for (char c : code.substr(0, 47) + "X") {
        const engine::KeyCode key = c >= 'A' ? static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (c - 'A'))
                                             : static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Digit0) + (c - '0'));
        scene().onKeyPressed(key);
    }
    // Takes off the X and leaves the 47 right characters; the code's own last character then
    // completes the 48.
    scene().onKeyPressed(engine::KeyCode::Backspace);
    const char last = code.back();
    scene().onKeyPressed(last >= 'A' ? static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (last - 'A'))
                                     : static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Digit0) + (last - '0')));
    scene().onKeyPressed(engine::KeyCode::Enter);
    play->advance(4.0);
    EXPECT_FALSE(play->alertShown());
    EXPECT_EQ(table().getDealCode(), code);
    std::unique_ptr<STable> saved(JSONStorage::tableFromText(JSONStorage::file2string(dir + "tbl.dc")));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getDealCode(), code);
    // The code alone would not show that the cards agree, so decks 0 to 12 are compared card by
    // card with the deal made from the seed.
    for (int pile = 0; pile < 13; ++pile)
        for (int i = 0; i < wanted.getDeck(pile)->getCardsCount(); ++i)
            EXPECT_EQ(saved->getDeck(pile)->getCardAt(i), wanted.getDeck(pile)->getCardAt(i)) << pile << " " << i;
    EXPECT_EQ(storedStats(false).getGamesPlayed(), 1) << "the first deal was left and counted";
}
