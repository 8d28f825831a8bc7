#pragma once

namespace engine {

// The stages of a touch as a widget's handler sees them. Ended means the touch was released
// on the widget; a release elsewhere, or a touch taken away (by a scrolling list or the
// system), arrives as Cancelled.
enum class TouchEventType { Began, Moved, Ended, Cancelled };

} // namespace engine
