/*
 * Keeps a run of save states as a chain of whole states and byte differences, and rebuilds them on
 * request. after_tick decides when a state is due; add encodes it against latest_ and trims the
 * front; at starts from a whole moment and applies the differences after it. Two rules hold the
 * chain together: the front moment is whole, and latest_ is the newest moment's state.
 */
#include "shell/rewind.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace keld {
namespace {

// A difference is the newer state's length, then steps of (count of new bytes, the bytes,
// where in the older state the next stretch starts, its length), every number a base-128
// varint. Stretches come from anywhere in the older state, so a picture that scrolled or
// objects that moved up or down the list are found where they now stand.
void put_count(gw2::Bytes& out, std::size_t count) {
    // The low seven bits go first, and a set high bit says more follow: 300 becomes 0xAC 0x02.
    while (count >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(count | 0x80));
        count >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(count));
}

std::size_t get_count(const gw2::Bytes& in, std::size_t& at) {
    std::size_t count = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = in.at(at++);
        count |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return count;
    }
}

// A stretch can cost five bytes: three for a start from 16384 up, one for its length and one for
// the next literal count.
constexpr std::size_t kShortestStretch = 6;
constexpr int kHashBits = 16;

std::uint32_t hash_at(const gw2::Bytes& bytes, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) word |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return (word * 2654435761u) >> (32 - kHashBits);
}

std::size_t same_length(const gw2::Bytes& older, std::size_t from, const gw2::Bytes& newer, std::size_t at) {
    std::size_t length = 0;
    while (from + length < older.size() && at + length < newer.size() && older[from + length] == newer[at + length])
        ++length;
    return length;
}

gw2::Bytes difference(const gw2::Bytes& older, const gw2::Bytes& newer) {
    // The last place in the older state for each hash of four bytes. A collision does no harm, as
    // same_length compares the bytes themselves.
    std::vector<std::uint32_t> last_at(std::size_t{1} << kHashBits, UINT32_MAX);
    for (std::size_t i = 0; i + 4 <= older.size(); ++i) last_at[hash_at(older, i)] = static_cast<std::uint32_t>(i);
    gw2::Bytes out;
    put_count(out, newer.size());
    std::size_t at = 0, literal_from = 0, expected = 0; // expected: where the last stretch went on
    while (at < newer.size()) {
        std::size_t from = expected, length = same_length(older, expected, newer, at);
        if (length < kShortestStretch && at + 4 <= newer.size()) {
            const std::uint32_t candidate = last_at[hash_at(newer, at)];
            if (candidate != UINT32_MAX) {
                const std::size_t other = same_length(older, candidate, newer, at);
                if (other > length) from = candidate, length = other;
            }
        }
        if (length < kShortestStretch) {
            // expected moves along with at, so matching resumes after a byte changed in place: 20
            // distinct bytes with byte 10 replaced by a new value give stretches 0 to 9 and 11 to
            // 19 around one literal.
            ++at;
            ++expected;
            continue;
        }
        put_count(out, at - literal_from);
        out.insert(out.end(), newer.begin() + static_cast<std::ptrdiff_t>(literal_from),
                   newer.begin() + static_cast<std::ptrdiff_t>(at));
        put_count(out, from);
        put_count(out, length);
        at += length;
        literal_from = at;
        expected = from + length;
    }
    // Written even when it is zero, since with_difference reads a literal count before it tests
    // for the end.
    put_count(out, at - literal_from);
    out.insert(out.end(), newer.begin() + static_cast<std::ptrdiff_t>(literal_from), newer.end());
    return out;
}

gw2::Bytes with_difference(const gw2::Bytes& older, const gw2::Bytes& diff) {
    std::size_t at = 0;
    const std::size_t size = get_count(diff, at);
    gw2::Bytes newer;
    newer.reserve(size);
    while (at < diff.size()) {
        const std::size_t literal = get_count(diff, at);
        newer.insert(newer.end(), diff.begin() + static_cast<std::ptrdiff_t>(at),
                     diff.begin() + static_cast<std::ptrdiff_t>(at + literal));
        at += literal;
        if (at == diff.size()) break;
        const std::size_t from = get_count(diff, at);
        const std::size_t length = get_count(diff, at);
        newer.insert(newer.end(), older.begin() + static_cast<std::ptrdiff_t>(from),
                     older.begin() + static_cast<std::ptrdiff_t>(from + length));
    }
    return newer;
}

} // namespace

void RewindBuffer::after_tick(std::uint64_t tick, bool can_take, const std::function<gw2::Bytes()>& take) {
    // After a state at tick 100, tick 113 is passed over and 114 is due; so is a tick of 100 or
    // less.
    if (!can_take || (taken_any_ && tick - last_tick_ < kEveryTicks && tick > last_tick_)) return;
    add(tick, take());
}

void RewindBuffer::add(std::uint64_t tick, gw2::Bytes state) {
    Stored stored{tick, moments_.empty() || since_whole_ + 1 >= kMomentsPerWhole, {}};
    // Taken before latest_ is replaced. The first moment is whole, the next nine are differences,
    // the eleventh is whole again.
    stored.bytes = stored.whole ? state : difference(latest_, state);
    since_whole_ = stored.whole ? 0 : since_whole_ + 1;
    bytes_ += stored.bytes.size();
    latest_ = std::move(state);
    last_tick_ = tick;
    taken_any_ = true;
    moments_.push_back(std::move(stored));
    // bytes() can rise when drop_oldest makes a difference whole, so it is tested again after each
    // drop. The newest moment stays even if it alone exceeds the budget.
    while (moments_.size() > 1 && (bytes() > kBudgetBytes || moments_.back().tick - moments_.front().tick > kSpanTicks))
        drop_oldest();
}

// The second oldest becomes whole when it was a difference from the oldest.
void RewindBuffer::drop_oldest() {
    if (moments_.size() > 1 && !moments_[1].whole) {
        gw2::Bytes second = with_difference(moments_[0].bytes, moments_[1].bytes);
        bytes_ -= moments_[1].bytes.size();
        bytes_ += second.size();
        moments_[1].bytes = std::move(second);
        moments_[1].whole = true;
    }
    bytes_ -= moments_.front().bytes.size();
    moments_.pop_front();
}

RewindBuffer::Moment RewindBuffer::at(std::size_t index) const {
    // The search ends at the front at the latest, since that moment is whole. With whole moments
    // at 0 and 10, index 13 starts from 10 and applies 11, 12 and 13.
    std::size_t whole = index;
    while (!moments_.at(whole).whole) --whole;
    gw2::Bytes state = moments_[whole].bytes;
    for (std::size_t i = whole + 1; i <= index; ++i) state = with_difference(state, moments_[i].bytes);
    return {moments_[index].tick, std::move(state)};
}

void RewindBuffer::keep_up_to(std::size_t index) {
    if (index + 1 >= moments_.size()) return;
    // The next add takes its difference from latest_, so it must become the state of the last
    // moment kept.
    latest_ = at(index).state;
    while (moments_.size() > index + 1) {
        bytes_ -= moments_.back().bytes.size();
        moments_.pop_back();
    }
    since_whole_ = 0;
    while (!moments_[index - since_whole_].whole) ++since_whole_;
    last_tick_ = moments_.back().tick;
}

void RewindBuffer::clear() {
    moments_.clear();
    latest_.clear();
    bytes_ = 0;
    since_whole_ = 0;
    // Makes the next state due at once, whatever last_tick_ still holds.
    taken_any_ = false;
}

} // namespace keld
