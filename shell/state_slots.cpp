/*
 * Turns slot numbers into files of one folder, and writes, reads and describes the states in them.
 * Only the folder's path is kept between calls, so each call looks at the disk afresh. save
 * reports a failure as text and load by throwing; describe is built on load and turns what it
 * throws into the slot's problem text.
 */
#include "shell/state_slots.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "formats/error.h"
#include "formats/file_io.h"

namespace keld {

namespace {

// Ties the thumbnail to the picture: 80 × 4 = 320 columns and 50 × 4 = 200 rows.
constexpr int kThumbnailStep = 4;

// The file's time of writing in local time, to the minute; empty when it cannot be read.
std::string written_at(const std::filesystem::path& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return "";
    // Through the two clocks' present moments rather than file_clock::to_sys, which the
    // browser build's standard library (Emscripten 3.1.6) lacks; to the minute it is the same.
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::system_clock::now() + (written - std::filesystem::file_time_type::clock::now()));
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

} // namespace

std::filesystem::path StateSlots::file(int slot) const {
    if (slot == kQuickSlot) return folder_ / "quick.state";
    return folder_ / ("slot-" + std::to_string(slot) + ".state");
}

std::string StateSlots::save(int slot, const gw2::Bytes& state) const {
    if (!available()) return "no folder to keep save states in";
    std::error_code ignored;
    // A folder that cannot be made shows up as the failed write that follows, so this error is
    // dropped.
    std::filesystem::create_directories(folder_, ignored);
    if (!gw2::write_file_replacing(file(slot), state)) return "cannot write " + gw2::path_text(file(slot));
    return "";
}

SaveState StateSlots::load(int slot, const gw2::GameData& data) const {
    std::error_code error;
    // With an error code exists does not throw: a path that cannot be examined counts as an empty
    // slot.
    if (!available() || !std::filesystem::exists(file(slot), error)) throw gw2::Error("the slot is empty");
    return SaveState(gw2::read_whole_file(file(slot)), data);
}

StateSlots::Slot StateSlots::describe(int slot, const gw2::GameData& data) const {
    Slot described;
    described.number = slot;
    std::error_code error;
    described.used = available() && std::filesystem::exists(file(slot), error);
    if (!described.used) return described;
    // used stays true when the load fails, so a damaged file appears with its problem rather than
    // as an empty slot.
    try {
        const SaveState state = load(slot, data);
        described.summary = state.summary();
        described.thumbnail = state_thumbnail(state.picture());
    } catch (const std::exception& failure) {
        described.problem = failure.what();
    }
    described.date = written_at(file(slot));
    return described;
}

std::vector<std::uint8_t> state_thumbnail(const std::vector<std::uint8_t>& picture) {
    std::vector<std::uint8_t> small(std::size_t{StateSlots::kThumbnailWidth} * StateSlots::kThumbnailHeight, 0);
    constexpr std::size_t kWidth = std::size_t{StateSlots::kThumbnailWidth} * kThumbnailStep;
    // Fewer than 320 × 200 = 64000 indices give a thumbnail of zeros instead of a read past the
    // end.
    if (picture.size() < kWidth * StateSlots::kThumbnailHeight * kThumbnailStep) return small;
    for (std::size_t y = 0; y < StateSlots::kThumbnailHeight; ++y) {
        for (std::size_t x = 0; x < StateSlots::kThumbnailWidth; ++x) {
            // Thumbnail pixel (2, 1), at 82, comes from picture pixel (8, 4), at 4 × 320 + 8 =
            // 1288.
            small[y * StateSlots::kThumbnailWidth + x] = picture[(y * kThumbnailStep) * kWidth + x * kThumbnailStep];
        }
    }
    return small;
}

} // namespace keld
