#include "shell/rewind.h"

#include <utility>

namespace keld {

void RewindBuffer::after_tick(std::uint64_t tick, bool can_take, const std::function<gw2::Bytes()>& take) {
    if (!can_take || (taken_any_ && tick - last_tick_ < kEveryTicks && tick > last_tick_)) return;
    add({tick, take()});
}

void RewindBuffer::add(Moment moment) {
    bytes_ += moment.state.size();
    last_tick_ = moment.tick;
    taken_any_ = true;
    moments_.push_back(std::move(moment));
    while (moments_.size() > 1 &&
           (bytes_ > kBudgetBytes || moments_.back().tick - moments_.front().tick > kSpanTicks)) {
        bytes_ -= moments_.front().state.size();
        moments_.pop_front();
    }
}

void RewindBuffer::keep_up_to(std::size_t index) {
    while (moments_.size() > index + 1) {
        bytes_ -= moments_.back().state.size();
        moments_.pop_back();
    }
    if (!moments_.empty()) last_tick_ = moments_.back().tick;
}

void RewindBuffer::clear() {
    moments_.clear();
    bytes_ = 0;
    taken_any_ = false;
}

} // namespace keld
