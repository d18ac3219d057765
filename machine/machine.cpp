#include "machine/machine.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace keld {

namespace {

// Shown when the game function ends with something that is not a standard exception.
constexpr const char* kUnknownFailure = "The game stopped because of an unexpected error.";

} // namespace

Machine::Machine(const gw2::GameData& game_data) : data(game_data) {}

Machine::~Machine() { stop_game_thread(); }

void Machine::start_game_thread(GameFunction fn) {
    if (game_thread_.joinable()) throw std::logic_error("the game thread is already running");
    tick_pending_ = false;
    game_finished_ = false;
    quit_requested_ = false;
    failure_message_.clear();
    game_thread_ = std::thread(&Machine::game_thread_body, this, std::move(fn));
}

void Machine::stop_game_thread() {
    if (!game_thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        quit_requested_ = true;
        tick_pending_ = true;
    }
    wake_.notify_all();
    game_thread_.join();
}

bool Machine::run_frame() {
    // Without a game thread nobody would ever hand the tick back.
    if (!game_thread_.joinable()) return false;
    {
        std::lock_guard lock(mutex_);
        if (game_finished_) return false;
    }
    sound_tick();
    sound_tick();
    ++ticks_run_;
    std::unique_lock lock(mutex_);
    tick_pending_ = true;
    wake_.notify_all();
    wake_.wait(lock, [this] { return !tick_pending_; });
    return !game_finished_;
}

void Machine::hand_over_frame() {
    std::unique_lock lock(mutex_);
    tick_pending_ = false;
    wake_.notify_all();
    // A game that swallowed QuitProgram and hands over again must not wait for a tick
    // that never comes: the destructor would wait for it for ever.
    wake_.wait(lock, [this] { return tick_pending_ || quit_requested_; });
    if (quit_requested_) throw QuitProgram{};
}

void Machine::game_thread_body(GameFunction fn) {
    bool quit = false;
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return tick_pending_ || quit_requested_; });
        quit = quit_requested_;
    }
    if (!quit) run_game_function(fn);
    std::lock_guard lock(mutex_);
    game_finished_ = true;
    tick_pending_ = false;
    wake_.notify_all();
}

// An escaping exception would end the process; the main thread shows its text instead.
void Machine::run_game_function(const GameFunction& fn) {
    try {
        fn(*this);
    } catch (const QuitProgram&) {
    } catch (const std::exception& error) {
        failure_message_ = error.what();
        if (failure_message_.empty()) failure_message_ = kUnknownFailure;
    } catch (...) {
        failure_message_ = kUnknownFailure;
    }
}

} // namespace keld
