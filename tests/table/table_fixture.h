#pragma once

// Shared set-up of the table tests: a fresh, empty settings store in a private writable
// directory (so the defaults of a fresh install apply), and piles built from counts.

#include "engine/FileService.h"
#include "engine/settings/UserSettings.h"
#include "model/Deck.h"
#include "model/TableBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tabletest {

// Points the user settings at an empty store for the life of the object.
class FreshSettings {
public:
    FreshSettings() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm_table_XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            dir_ = pattern;
        previous_ = engine::FileService::instance().writableDirectory();
        engine::FileService::instance().setWritableDirectory(dir_);
        engine::UserSettings::instance().reload();
    }

    ~FreshSettings() {
        engine::FileService::instance().setWritableDirectory(previous_);
        engine::UserSettings::instance().reload();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    FreshSettings(const FreshSettings&) = delete;
    FreshSettings& operator=(const FreshSettings&) = delete;

    // Whether the private directory could be made.
    bool ok() const { return !dir_.empty(); }

private:
    std::string dir_;
    std::string previous_;
};

// A pile of faceDown + faceUp cards (the face-up ones on top); which cards does not matter.
inline Deck pile(int faceDown, int faceUp) {
    std::vector<Card> cards;
    for (int i = 0; i < faceDown + faceUp; ++i)
        cards.push_back(Card(static_cast<CardEnum>(i)));
    Deck d(cards);
    d.setOpenCardsCount(faceUp);
    return d;
}

} // namespace tabletest
