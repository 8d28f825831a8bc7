/*
 * Keeps a window place as five separate settings. load marks a place as known only when both sizes
 * are stored and in range, and save ignores a place that is not known, so the last stored one
 * survives.
 */
#include "app/WindowPlaceStore.h"

#include "engine/settings/UserSettings.h"

namespace {

// No screen comes near this many pixels; a larger stored size is damage.
constexpr int kLargestSide = 16384;

} // namespace

engine::WindowPlace WindowPlaceStore::load() {
    engine::UserSettings& settings = engine::UserSettings::instance();
    engine::WindowPlace place;
    if (!settings.has(kWidth) || !settings.has(kHeight))
        return place;
    place.x = settings.getInt(kX, 0);
    place.y = settings.getInt(kY, 0);
    place.width = settings.getInt(kWidth, 0);
    place.height = settings.getInt(kHeight, 0);
    place.fullScreen = settings.getBool(kFullScreen, false);
    // Both sides must lie between 1 and 16384: 720 by 1280 is known, 0 by 1280 or 20000 by 1280 is
    // not.
    place.known = place.width > 0 && place.height > 0 && place.width <= kLargestSide && place.height <= kLargestSide;
    return place;
}

void WindowPlaceStore::save(const engine::WindowPlace& place) {
    if (!place.known)
        return;
    engine::UserSettings& settings = engine::UserSettings::instance();
    settings.setInt(kX, place.x);
    settings.setInt(kY, place.y);
    settings.setInt(kWidth, place.width);
    settings.setInt(kHeight, place.height);
    settings.setBool(kFullScreen, place.fullScreen);
    settings.flush();
}
