/*
 * Runs a game session tick by tick and collects its sound, frames, save state and end values.
 * play() starts the game thread, fresh or from a state, then loops: due input is applied, the
 * machine runs one frame, the queued sound values become samples, and the callbacks for frame,
 * save state and tick follow in that order. The script parser supplies the input events, while
 * displayed_colours and wav_file turn the machine's pixels and the samples into data ready for
 * writing.
 */
#include "tools/keld_tool/play.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "formats/bytes.h"
#include "formats/crc32.h"
#include "formats/error.h"
#include "game/game.h"
#include "machine/sound_synthesis.h"
#include "machine/video.h"
#include "recording/game_watch.h"
#include "recording/recorder.h"

namespace keld::tool {

namespace {

// The five characters are four letters and the terminating zero, which is not written.
void put_tag(gw2::Bytes& bytes, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

std::vector<InputEvent> parse_input_script(const std::string& text) {
    std::vector<InputEvent> events;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;) words.push_back(word);
        // Blank and comment-only lines are skipped but still counted, so the number in an error
        // message is the line's place in the script.
        if (words.empty()) continue;
        try {
            events.push_back(parse_input_event(words));
        } catch (const std::invalid_argument&) {
            throw gw2::Error("bad input line " + std::to_string(number) + ": " + line);
        }
    }
    // Lines may come in any tick order. A stable sort keeps events of the same tick in the order
    // they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.tick < b.tick; });
    return events;
}

namespace {

// The game thread's function: a Game, restored from `state` when there is one, run through
// the watch.
Machine::GameFunction game_thread(const gw2::GameData& data, const GameOptions& options, GameWatch& watch,
                                  std::shared_ptr<const SaveState> state) {
    // `data` and `watch` are held by reference and must outlive the game thread; `options` and
    // `state` are copies, so the caller's may go.
    return [&data, options, &watch, state](Machine& machine) {
        Game running(machine, data, options);
        if (state) state->restore_game(running);
        watch.run(running);
    };
}

std::string no_state_message(std::int64_t tick, const std::string& why) {
    return "no save state can be taken after tick " + std::to_string(tick) + ": " + why;
}

} // namespace

PlayResult play(gw2::GameData& data, const PlaySettings& settings) {
    PlayResult result;
    SoundSynthesis synthesis;
    // Declared outside the inner block because the game thread refers to it until the Machine is
    // gone.
    GameWatch watch;
    const std::uint32_t data_crc = gw2::crc32(data.image);
    {
        Machine machine(data);
        GameOptions options;
        options.control_panel_path = settings.control_panel_path;
        options.random_seed = settings.seed;
        options.start_at_level = settings.start_level > 0;
        // Level 0 in the settings means no chosen level: start_at_level is then false and
        // first_level is just 1.
        options.first_level = settings.start_level > 0 ? settings.start_level : 1;
        if (settings.start_state) {
            restart_from_state(machine, synthesis, *settings.start_state, true,
                               game_thread(data, options, watch, settings.start_state));
        } else {
            machine.start_game_thread(game_thread(data, options, watch, nullptr));
        }

        const auto frame_due = [&](bool last) {
            const auto ticks = static_cast<int>(machine.ticks_run());
            // One test covers both reasons, so a last tick that is also a multiple gives one
            // frame. With frame_every 70 and 150 ticks from a fresh start, frames come at 70, 140
            // and 150.
            if (settings.on_frame && settings.frame_every > 0 && (ticks % settings.frame_every == 0 || last)) {
                settings.on_frame(ticks, machine);
            }
        };
        bool saved = false;
        const auto save_if_due = [&] {
            // A negative save_state_tick matches no tick, and `saved` limits the request to one
            // file.
            if (saved || settings.save_state_tick != static_cast<std::int64_t>(machine.ticks_run())) return;
            saved = true;
            // Before its first tick a resumed game is exactly its state.
            if (settings.start_state && settings.start_state->summary().tick == machine.ticks_run()) {
                settings.on_save_state(settings.start_state->file());
                return;
            }
            const TickView view(machine, watch.game(), synthesis, data_crc, 0);
            if (!view.can_take_state()) {
                throw gw2::Error(no_state_message(settings.save_state_tick, "the game is not playing a level then"));
            }
            settings.on_save_state(view.take_state());
        };
        // A state loaded in a recorded session: the session keeps counting its own ticks.
        EventFeed feed(settings.input, [&](const gw2::Bytes& file) {
            // The function made by game_thread shares ownership of this state, so it stays alive
            // after the callback returns.
            auto state = std::make_shared<const SaveState>(file, data);
            restart_from_state(machine, synthesis, *state, false, game_thread(data, options, watch, state));
        });

        // Samples are always made: the synthesis's carry is part of a state.
        std::vector<std::int16_t> discarded;
        std::vector<std::int16_t>& samples = settings.keep_samples ? result.samples : discarded;
        // A negative count becomes 0 before the cast; cast directly, it would turn into a huge
        // unsigned end tick.
        const auto end_tick = static_cast<std::uint64_t>(std::max(settings.ticks, 0));
        bool running = true;
        if (settings.start_state) {
            // A resumed run also shows the state it starts from, before any tick. If that tick is
            // already at or past the end, the loop below does not run and this is the last frame.
            frame_due(machine.ticks_run() >= end_tick);
            if (settings.after_tick) settings.after_tick(TickView(machine, nullptr, synthesis, data_crc, 0));
        }
        // Meets a request for the very tick the run starts at; the loop checks only after a tick
        // has run.
        save_if_due();
        while (running && machine.ticks_run() < end_tick) {
            // Input goes in before the frame runs, so an event can affect the tick it is due for.
            feed.apply_due(machine);
            running = machine.run_frame();
            for (const std::uint16_t value : machine.sound_queue)
                synthesis.add_tick(value, settings.soft_sound, samples);
            // Emptied after each frame, or the next pass would turn the same values into samples
            // again.
            machine.sound_queue.clear();
            discarded.clear();
            frame_due(!running || machine.ticks_run() == end_tick);
            save_if_due();
            if (settings.after_tick) {
                settings.after_tick(TickView(machine, watch.game(), synthesis, data_crc, result.samples.size()));
            }
        }
        // `running` turns false both for a game that ended and for one that failed; only the
        // message tells them apart.
        if (!running && !machine.failure_message().empty()) throw gw2::Error(machine.failure_message());
        // The requested tick was not met. A run resumed at tick 500 and asked for 300 gets the
        // "starts from" message; one that stops at 200 before a requested 300 gets the "ends
        // after" message.
        if (settings.save_state_tick >= 0 && !saved) {
            const bool before =
                settings.start_state && settings.save_state_tick < static_cast<std::int64_t>(machine.ticks_run());
            throw gw2::Error(no_state_message(
                settings.save_state_tick,
                before ? "the run starts from a state of tick " + std::to_string(settings.start_state->summary().tick)
                       : "the run ends after " + std::to_string(machine.ticks_run()) + " ticks"));
        }
        // Has to happen inside the block, while the Machine still exists.
        result.end = session_end(machine, !running, watch);
    } // the Machine unwinds the game thread here
    return result;
}

std::vector<std::uint8_t> displayed_colours(const Machine& machine) {
    std::vector<std::uint8_t> colours = machine.visible_pixels();
    // Two lookups: the low four bits of the pixel choose a palette register, and the register's
    // value gives the colour that replaces the pixel.
    for (std::uint8_t& index : colours) index = ega_colour_of_register(machine.palette[index & 15]);
    return colours;
}

gw2::Bytes wav_file(const std::vector<std::int16_t>& samples, int sample_rate) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    gw2::Bytes bytes;
    bytes.reserve(44 + data_bytes);
    put_tag(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. For 100
    // samples data_bytes is 200, this field 236 and the file 244 bytes long.
    gw2::append_u32(bytes, 36 + data_bytes);
    put_tag(bytes, "WAVE");
    put_tag(bytes, "fmt ");
    gw2::append_u32(bytes, 16);
    gw2::append_u16(bytes, 1); // PCM
    gw2::append_u16(bytes, 1); // mono
    gw2::append_u32(bytes, static_cast<std::uint32_t>(sample_rate));
    // Bytes per second: one channel at 2 bytes a sample.
    gw2::append_u32(bytes, static_cast<std::uint32_t>(sample_rate) * 2);
    gw2::append_u16(bytes, 2);  // bytes per frame
    gw2::append_u16(bytes, 16); // bits per sample
    put_tag(bytes, "data");
    gw2::append_u32(bytes, data_bytes);
    for (const std::int16_t sample : samples) gw2::append_u16(bytes, static_cast<std::uint16_t>(sample));
    return bytes;
}

} // namespace keld::tool
