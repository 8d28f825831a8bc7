#pragma once

#include "services/AudioManager.h"
#include "session/GameSession.h"
#include "table/ClickFilter.h"
#include "table/DropHighlight.h"

class CardView;
class Mover;
class SettingsManager;
class SLayout;
class STable;
class TableHost;
namespace engine {
class Node;
}

// The running table as the card views and the mover see it: the game session (the model, the
// clock and the record of moves), its geometry, the 52 card views with their face flags, and the
// base animation duration of the whole game. A plain holder owned by the game scene; it owns none of what it
// points to.
struct TableState {
    // Number of cards, and so of card views.
    static constexpr int kCardCount = 52;

    // The base animation duration d in seconds: every card animation, the win panel's fade and
    // the splash's fade last a multiple of it.
    static constexpr float kBaseDuration = 0.2f;

    // Plays a sound effect by name ("sounds/click.mp3"); AudioManager::playEffect unless a
    // test listens in.
    using EffectPlayer = void (*)(const char* path);

    // The game session (not owned; null until start-up has handed its table to the cards).
    GameSession* session = nullptr;
    // The table geometry (not owned).
    SLayout* layout = nullptr;
    // The card views, indexed by card value; owned by the node tree.
    CardView* cardViews[kCardCount] = {};
    // Whether each card view shows its face, indexed by card value.
    bool cardFaceUp[kCardCount] = {};
    // The table area "effectsView": parent of the card views, the stock spot and the spots.
    engine::Node* effectsView = nullptr;
    // The game scene: particle bursts go on it at z 1000 and the mover's delayed calls run on it.
    engine::Node* scene = nullptr;
    // The mover the card views hand their moves to (not owned).
    Mover* mover = nullptr;
    // The scene's side of the table: menu and win panel (not owned).
    TableHost* host = nullptr;
    // The last click that moved a card, against the second click of a double-click.
    ClickFilter clicks;
    // The frame over the pile a dragged run would land on.
    DropHighlight dropMark;
    // The player's choices: the hand the cards turn for (not owned; null reads as the right
    // hand).
    const SettingsManager* settings = nullptr;
    // How sound effects are played (null: silent).
    EffectPlayer playEffect = &AudioManager::playEffect;

    // The running table, or null while there is no session or it has no table yet.
    STable* table() const { return session ? session->table() : nullptr; }
};
