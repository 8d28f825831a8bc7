/*
 * Counts calls in the user settings and shows a rating alert once enough have passed. Each call to
 * app_launched reads the stored count and first date, updates them, and may hand over to
 * showPrompt. The alert's buttons then write to the same settings, so the next call sees the
 * player's answer.
 */
#include "app/AppRater.h"

#include "services/LocalInfo.h"
#include "services/i18n/I18nManager.h"
#include "engine/settings/UserSettings.h"
#include "model/Util.h"
#include "screens/AlertView.h"
#include "screens/LinkOpener.h"
#include "storage/SettingsManager.h"

#include <cstdint>

using engine::UserSettings;

namespace {

const std::string& text(const char* key) {
    return i18n::I18nManager::getInstance()->getString(key);
}

} // namespace

void AppRater::app_launched() {
    UserSettings& settings = UserSettings::instance();
    if (settings.getBool(SettingsManager::kDontShowAgain, SettingsManager::kDontShowAgainDefault))
        return;

    // Holds the count before this call, and the test below uses that old value: after a reset,
    // three calls read 0, 1 and 2, so the third is the first to reach the limit of 2.
    const int32_t count = settings.getInt(SettingsManager::kLaunchCount, SettingsManager::kLaunchCountDefault);
    // A count at the type's limit (only a damaged settings file holds one) stays there.
    settings.setInt(SettingsManager::kLaunchCount, count < INT32_MAX ? count + 1 : count);

    // Zero stands for no date yet, which is also what resetCounter writes.
    double firstLaunch = settings.getDouble(SettingsManager::kDateFirstLaunch, SettingsManager::kDateFirstLaunchDefault);
    if (firstLaunch == 0.0) {
        firstLaunch = static_cast<double>(getCurrentTime());
        settings.setDouble(SettingsManager::kDateFirstLaunch, firstLaunch);
    }

    // A clock set back before the first date holds the prompt until it passes that date again.
    if (count >= kCallsUntilPrompt &&
        firstLaunch + static_cast<double>(kPromptDelayMs) <= static_cast<double>(getCurrentTime()))
        showPrompt();

    settings.flush();
}

void AppRater::showPrompt() {
    AlertView* alert = AlertView::create();
    if (!alert)
        return;
    // The flag is set without a flush of its own; resetCounter, coming last, writes it out. Until
    // a button resets the count, later calls can prompt again.
    alert->setPositiveButton(text("now"), [](engine::Object*) {
        UserSettings::instance().setBool(SettingsManager::kDontShowAgain, true);
        openMarket();
        resetCounter();
    });
    alert->setNegativeButton(text("later"), [](engine::Object*) { resetCounter(); });
    alert->show(text("if_you_enjoy"), text("rate"), false, nullptr);
}

int64_t AppRater::getCurrentTime() {
    return Util::getCurrentTime();
}

void AppRater::resetCounter() {
    UserSettings& settings = UserSettings::instance();
    settings.setInt(SettingsManager::kLaunchCount, 0);
    settings.setDouble(SettingsManager::kDateFirstLaunch, 0.0);
    settings.flush();
}

void AppRater::openMarket() {
    LinkOpener::open("rateapp");
}
