/*
 * Runs game code on a thread of its own while a test steps it one tick at a time. Construction
 * loads the shared sample data, start launches the game thread, and run advances it while counting
 * hand-overs. That count and the Game pointer are what the test reads between ticks.
 */
#include "tests/game/game_rig.h"

#include <gtest/gtest.h>

#include "assets/data_set.h"
#include "tests/support/test_folders.h"

namespace game_test {

gw2::GameData& sample_data() {
    static gw2::GameData data = gw2::load_game_data(gw2::test::sample_game_folder());
    return data;
}

keld::GameOptions seeded_options() {
    keld::GameOptions options;
    options.random_seed = 1;
    return options;
}

void type_key_at(int at, int code, int hand_overs, keld::Machine& machine) {
    if (hand_overs == at) machine.key_event(code, true);
    if (hand_overs == at + 1) machine.key_event(code, false);
}

bool drawn_on_page(const keld::Machine& machine, const gw2::Bytes& pixels, int width, int height, int x, int y,
                   int transparent) {
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // A pixel value is 0 to 255, so a transparent value of -1 makes each pixel count.
            const std::uint8_t v = pixels[static_cast<std::size_t>(r * width + c)];
            const auto page = static_cast<std::size_t>((y + r) * keld::Machine::kPageWidth + x + c);
            if (v != transparent && machine.pixels[page] != v) return false;
        }
    }
    return true;
}

GameRig::GameRig() : machine(sample_data()) {}

GameRig::~GameRig() { EXPECT_EQ(machine.failure_message(), "") << "the game thread ended with an exception"; }

void GameRig::start(keld::GameOptions options, Body body) {
    machine.start_game_thread([this, options = std::move(options), body = std::move(body)](keld::Machine& m) {
        keld::Game game(m, sample_data(), options);
        // Declared after the Game, so it is destroyed first: game_ is null before the Game dies,
        // even when the body throws.
        struct Forget {
            keld::Game*& game;
            ~Forget() { game = nullptr; }
        } forget{game_};
        game_ = &game;
        if (body) {
            body(game);
        } else {
            game.run();
        }
    });
}

void GameRig::run(int limit, const BeforeTick& before) {
    for (int i = 0; i < limit && !finished_; ++i) {
        if (before) before(hand_overs_, machine);
        // The frame that finds the body ended is not counted, and finished_ then turns later run
        // calls into no-ops.
        if (machine.run_frame()) {
            ++hand_overs_;
        } else {
            finished_ = true;
        }
    }
}

} // namespace game_test
