/*
 * Passes a link to the platform or, when LocalInfo returns an address for it, shows that address
 * in an alert with a single button.
 */
#include "screens/LinkOpener.h"

#include "screens/AlertView.h"
#include "screens/WidgetLookup.h"
#include "services/LocalInfo.h"

void LinkOpener::open(const std::string& url) {
    const std::string address = LocalInfo::addressWithoutOpener(url);
    if (address.empty()) {
        LocalInfo::openIOSUrlInBrowser(url);
        return;
    }
    AlertView* alert = AlertView::create();
    // Without an alert the call ends silently.
    if (!alert)
        return;
    alert->setPositiveButton(screens::localised("sure"), nullptr);
    alert->showOne(screens::localised("no_browser") + "\n\n" + address, screens::localised("no_browser_title"));
}
