/*
 * Runs the game without a display and converts what it produces into colour indices and WAV bytes.
 * In play() the Game runs on the machine's game thread while the loop goes through a fixed order
 * per tick: apply due input, run one frame, drain the sound queue, then offer the machine to the
 * frame callback. The end state has to be read before the Machine is destroyed.
 */
#include "tools/keld_tool/play.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "formats/bytes.h"
#include "formats/error.h"
#include "game/game.h"
#include "machine/sound_synthesis.h"
#include "machine/video.h"
#include "recording/game_watch.h"
#include "recording/recorder.h"

namespace keld::tool {

namespace {

// The array reference accepts just four-character literals; their closing zero is not written.
void put_tag(gw2::Bytes& bytes, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

std::vector<InputEvent> parse_input_script(const std::string& text) {
    std::vector<InputEvent> events;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find returns npos and substr keeps the whole line. Blank and comment-only
        // lines are skipped below but still counted, so error messages give the true line number.
        line = line.substr(0, line.find('#'));
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;) words.push_back(word);
        if (words.empty()) continue;
        try {
            events.push_back(parse_input_event(words));
        } catch (const std::invalid_argument&) {
            throw gw2::Error("bad input line " + std::to_string(number) + ": " + line);
        }
    }
    // The sort must be stable: a down and an up of one key on the same tick would otherwise be
    // free to swap, leaving the key held.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.tick < b.tick; });
    return events;
}

PlayResult play(gw2::GameData& data, const PlaySettings& settings) {
    PlayResult result;
    SoundSynthesis synthesis;
    // Lives outside the block because the game thread uses it until the Machine's destructor has
    // unwound that thread.
    GameWatch watch;
    {
        Machine machine(data);
        GameOptions options;
        options.control_panel_path = settings.control_panel_path;
        options.random_seed = settings.seed;
        options.start_at_level = settings.start_level > 0;
        options.first_level = settings.start_level > 0 ? settings.start_level : 1;
        machine.start_game_thread([&](Machine& m) {
            Game running(m, data, options);
            watch.run(running);
        });

        EventFeed feed(settings.input);
        bool running = true;
        int ticks = 0;
        // With 0 ticks the body never runs, and the end state is still reported, as not quit.
        while (running && ticks < settings.ticks) {
            feed.apply_due(machine);
            running = machine.run_frame();
            ++ticks;
            for (const std::uint16_t value : machine.sound_queue) {
                if (settings.keep_samples) synthesis.add_tick(value, settings.soft_sound, result.samples);
            }
            // Emptied even when no samples are kept, so the next tick does not meet old values
            // again.
            machine.sound_queue.clear();
            const bool last = !running || ticks == settings.ticks;
            // With frame_every 70 and 150 ticks the callback runs at 70, 140 and 150; a last tick
            // that is also a multiple gets one call.
            if (settings.on_frame && settings.frame_every > 0 && (ticks % settings.frame_every == 0 || last)) {
                settings.on_frame(ticks, machine);
            }
        }
        // A stop with an empty message is an ordinary quit and goes on to the result.
        if (!running && !machine.failure_message().empty()) throw gw2::Error(machine.failure_message());
        result.end = session_end(machine, !running, watch);
    } // the Machine unwinds the game thread here
    return result;
}

std::vector<std::uint8_t> displayed_colours(const Machine& machine) {
    std::vector<std::uint8_t> colours = machine.visible_pixels();
    for (std::uint8_t& index : colours) index = ega_colour_of_register(machine.palette[index & 15]);
    return colours;
}

gw2::Bytes wav_file(const std::vector<std::int16_t>& samples, int sample_rate) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    gw2::Bytes bytes;
    bytes.reserve(44 + data_bytes);
    put_tag(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. Three samples
    // make 6 data bytes, a size of 42 here and a file of 50 bytes.
    gw2::append_u32(bytes, 36 + data_bytes);
    put_tag(bytes, "WAVE");
    put_tag(bytes, "fmt ");
    gw2::append_u32(bytes, 16);
    gw2::append_u16(bytes, 1); // PCM
    gw2::append_u16(bytes, 1); // mono
    gw2::append_u32(bytes, static_cast<std::uint32_t>(sample_rate));
    gw2::append_u32(bytes, static_cast<std::uint32_t>(sample_rate) * 2);
    gw2::append_u16(bytes, 2);  // bytes per frame
    gw2::append_u16(bytes, 16); // bits per sample
    put_tag(bytes, "data");
    gw2::append_u32(bytes, data_bytes);
    for (const std::int16_t sample : samples) gw2::append_u16(bytes, static_cast<std::uint16_t>(sample));
    return bytes;
}

} // namespace keld::tool
