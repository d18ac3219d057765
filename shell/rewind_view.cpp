/*
 * Shows one moment of the rewind buffer at a time and words the menu's lines for moments and save
 * slots. The constructor and step choose a position, and show rebuilds that moment's state and
 * takes its picture. count_ is read once, so the buffer must keep its moments unchanged while a
 * view is in use.
 */
#include "shell/rewind_view.h"

#include <cstdio>

#include "machine/tick_clock.h"

namespace keld {

RewindView::RewindView(const StateControl& states) : states_(states), count_(states.rewind().size()) {
    if (count_ == 0) return;
    position_ = count_ - 1;
    show();
}

void RewindView::step(int direction) {
    if (count_ == 0) return;
    if (direction < 0 && position_ > 0) --position_;
    if (direction > 0 && position_ + 1 < count_) ++position_;
    show();
}

void RewindView::show() {
    try {
        picture_ = SaveState(states_.rewind().at(position_).state, states_.data()).picture();
    } catch (const std::exception&) {
        picture_.clear(); // the buffer holds only states this program took
    }
}

std::string RewindView::label() const {
    if (count_ == 0) return "";
    const RewindBuffer& rewind = states_.rewind();
    // The newest moment gives zero ticks, so its label is "-0.0 s".
    const double ticks = static_cast<double>(rewind.tick_at(count_ - 1) - rewind.tick_at(position_));
    char text[32];
    std::snprintf(text, sizeof text, "-%.1f s", ticks * TickClock::kTickPeriodNs / 1e9);
    return text;
}

std::string slot_line(const StateSlots::Slot& slot) {
    std::string line = "Slot " + std::to_string(slot.number) + ": ";
    if (!slot.used) return line + "empty";
    if (!slot.problem.empty()) return line + slot.problem;
    const StateSummary& s = slot.summary;
    // Short enough for the menu's width: the date without its year.
    const std::string date = slot.date.size() > 5 ? slot.date.substr(5) : slot.date;
    // A date of "2026-01-03 14:05" has become "01-03 14:05" by now; without a date the comma goes
    // too.
    return line + "level " + std::to_string(s.level) + ", " + std::to_string(s.score) + " pts, " +
           std::to_string(s.lives) + (s.lives == 1 ? " life" : " lives") + (date.empty() ? "" : ", " + date);
}

} // namespace keld
