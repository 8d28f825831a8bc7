#pragma once

// The picture tables that the stored appearance indexes select from. They are constant data,
// so they are complete before any code of the game runs.
class ResourcePaths {
public:
    // Number of table backgrounds: the player's own picture (entry 0) and twenty built in.
    static constexpr int gameBackgroundCount = 21;

    // Number of card backs.
    static constexpr int cardBackgroundCount = 21;

    // Number of card-face styles; each has two preview pictures.
    static constexpr int cardFaceCount = 2;

    // Table backgrounds. Entry 0 is the tile that stands for the player's own picture; entry i
    // (1 to 20) is the built-in background numbered i - 1.
    static constexpr const char* gameBackgrounds[gameBackgroundCount] = {
        "gameRes/sel_custom.png",
        "gameRes/custom_gamebg_00.png", "gameRes/custom_gamebg_01.png", "gameRes/custom_gamebg_02.png",
        "gameRes/custom_gamebg_03.png", "gameRes/custom_gamebg_04.png", "gameRes/custom_gamebg_05.png",
        "gameRes/custom_gamebg_06.png", "gameRes/custom_gamebg_07.png", "gameRes/custom_gamebg_08.png",
        "gameRes/custom_gamebg_09.png", "gameRes/custom_gamebg_10.png", "gameRes/custom_gamebg_11.png",
        "gameRes/custom_gamebg_12.png", "gameRes/custom_gamebg_13.png", "gameRes/custom_gamebg_14.png",
        "gameRes/custom_gamebg_15.png", "gameRes/custom_gamebg_16.png", "gameRes/custom_gamebg_17.png",
        "gameRes/custom_gamebg_18.png", "gameRes/custom_gamebg_19.png",
    };

    // Card backs; entry i is the picture numbered i.
    static constexpr const char* cardBackgrounds[cardBackgroundCount] = {
        "gameRes/custom_cardbg_00.png", "gameRes/custom_cardbg_01.png", "gameRes/custom_cardbg_02.png",
        "gameRes/custom_cardbg_03.png", "gameRes/custom_cardbg_04.png", "gameRes/custom_cardbg_05.png",
        "gameRes/custom_cardbg_06.png", "gameRes/custom_cardbg_07.png", "gameRes/custom_cardbg_08.png",
        "gameRes/custom_cardbg_09.png", "gameRes/custom_cardbg_10.png", "gameRes/custom_cardbg_11.png",
        "gameRes/custom_cardbg_12.png", "gameRes/custom_cardbg_13.png", "gameRes/custom_cardbg_14.png",
        "gameRes/custom_cardbg_15.png", "gameRes/custom_cardbg_16.png", "gameRes/custom_cardbg_17.png",
        "gameRes/custom_cardbg_18.png", "gameRes/custom_cardbg_19.png", "gameRes/custom_cardbg_20.png",
    };

    // Face-style previews in pairs: entry 2s is the king of style s, entry 2s + 1 its ace.
    static constexpr const char* cardFacePreviews[2 * cardFaceCount] = {
        "gameRes/face_k.png", "gameRes/face_a.png",
        "gameRes/face_k_king.png", "gameRes/face_a.png",
    };

    // The appearance screen's tiles: the pictures above made at the size of their tile, in the
    // same order (the screen shows forty of them at once and holds only these).
    static constexpr const char* gameBackgroundTiles[gameBackgroundCount] = {
        "gameRes/tiles/sel_custom.png",
        "gameRes/tiles/custom_gamebg_00.png", "gameRes/tiles/custom_gamebg_01.png", "gameRes/tiles/custom_gamebg_02.png",
        "gameRes/tiles/custom_gamebg_03.png", "gameRes/tiles/custom_gamebg_04.png", "gameRes/tiles/custom_gamebg_05.png",
        "gameRes/tiles/custom_gamebg_06.png", "gameRes/tiles/custom_gamebg_07.png", "gameRes/tiles/custom_gamebg_08.png",
        "gameRes/tiles/custom_gamebg_09.png", "gameRes/tiles/custom_gamebg_10.png", "gameRes/tiles/custom_gamebg_11.png",
        "gameRes/tiles/custom_gamebg_12.png", "gameRes/tiles/custom_gamebg_13.png", "gameRes/tiles/custom_gamebg_14.png",
        "gameRes/tiles/custom_gamebg_15.png", "gameRes/tiles/custom_gamebg_16.png", "gameRes/tiles/custom_gamebg_17.png",
        "gameRes/tiles/custom_gamebg_18.png", "gameRes/tiles/custom_gamebg_19.png",
    };
    static constexpr const char* cardBackgroundTiles[cardBackgroundCount] = {
        "gameRes/tiles/custom_cardbg_00.png", "gameRes/tiles/custom_cardbg_01.png", "gameRes/tiles/custom_cardbg_02.png",
        "gameRes/tiles/custom_cardbg_03.png", "gameRes/tiles/custom_cardbg_04.png", "gameRes/tiles/custom_cardbg_05.png",
        "gameRes/tiles/custom_cardbg_06.png", "gameRes/tiles/custom_cardbg_07.png", "gameRes/tiles/custom_cardbg_08.png",
        "gameRes/tiles/custom_cardbg_09.png", "gameRes/tiles/custom_cardbg_10.png", "gameRes/tiles/custom_cardbg_11.png",
        "gameRes/tiles/custom_cardbg_12.png", "gameRes/tiles/custom_cardbg_13.png", "gameRes/tiles/custom_cardbg_14.png",
        "gameRes/tiles/custom_cardbg_15.png", "gameRes/tiles/custom_cardbg_16.png", "gameRes/tiles/custom_cardbg_17.png",
        "gameRes/tiles/custom_cardbg_18.png", "gameRes/tiles/custom_cardbg_19.png", "gameRes/tiles/custom_cardbg_20.png",
    };
    static constexpr const char* cardFacePreviewTiles[2 * cardFaceCount] = {
        "gameRes/tiles/face_k.png", "gameRes/tiles/face_a.png",
        "gameRes/tiles/face_k_king.png", "gameRes/tiles/face_a.png",
    };

    // Particle pictures of the burst when a card lands on a foundation, one per suit index
    // (clubs, diamonds, hearts, spades).
    static constexpr const char* suitEffects[4] = {
        "gameRes/ps_suit0.png", "gameRes/ps_suit1.png", "gameRes/ps_suit2.png", "gameRes/ps_suit3.png",
    };

private:
    ResourcePaths() = delete;
};
