#include "tools/keld_tool/play.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "formats/crc32.h"
#include "formats/error.h"
#include "game/game.h"
#include "machine/sound_synthesis.h"
#include "machine/video.h"

namespace keld::tool {

namespace {

// A whole word as a number: decimal, or hexadecimal after "0x".
bool parse_number(const std::string& word, int& value) {
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char* first = word.data() + (hex ? 2 : 0);
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    return error == std::errc{} && end == last && first != last;
}

InputEvent parse_event(const std::vector<std::string>& words) {
    InputEvent event;
    const auto number = [&](std::size_t i, int low, int high) {
        int value = 0;
        if (!parse_number(words[i], value) || value < low || value > high) throw std::invalid_argument(words[i]);
        return value;
    };
    event.tick = number(0, 0, std::numeric_limits<int>::max());
    const std::string& kind = words[1];
    if ((kind == "down" || kind == "up") && words.size() == 3) {
        event.kind = kind == "down" ? InputEvent::Kind::key_down : InputEvent::Kind::key_up;
        event.code = number(2, 0, 127);
    } else if (kind == "pad" && words.size() == 5) {
        event.kind = InputEvent::Kind::pad;
        event.direction = number(2, 0, 8);
        event.button1 = number(3, 0, 1) != 0;
        event.button2 = number(4, 0, 1) != 0;
    } else if (kind == "nopad" && words.size() == 2) {
        event.kind = InputEvent::Kind::no_pad;
    } else {
        throw std::invalid_argument(kind);
    }
    return event;
}

// Through the same path as the game program's key and gamepad handling.
void apply(const InputEvent& event, Machine& machine) {
    switch (event.kind) {
    case InputEvent::Kind::key_down:
        machine.key_event(event.code, true); // a second down is the host's auto-repeat
        break;
    case InputEvent::Kind::key_up: machine.key_event(event.code, false); break;
    case InputEvent::Kind::pad:
        machine.pad_present = true;
        machine.pad_direction = event.direction;
        machine.pad_button1 = event.button1;
        machine.pad_button2 = event.button2;
        break;
    case InputEvent::Kind::no_pad:
        machine.pad_present = false; // the last direction and buttons stay, unread
        break;
    }
}

struct GameState {
    std::int32_t level = 0;
    std::uint32_t score = 0;
    std::int32_t lives = 0;
    int outcome = 0;
};

GameState state_of(const Game& game) { return {game.level, game.world.score, game.world.lives, game.world.outcome}; }

void put_u16(gw2::Bytes& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(gw2::Bytes& bytes, std::uint32_t value) {
    put_u16(bytes, value & 0xFFFF);
    put_u16(bytes, value >> 16);
}

void put_tag(gw2::Bytes& bytes, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

std::vector<InputEvent> parse_input_script(const std::string& text) {
    std::vector<InputEvent> events;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;) words.push_back(word);
        if (words.empty()) continue;
        try {
            if (words.size() < 2) throw std::invalid_argument(line);
            events.push_back(parse_event(words));
        } catch (const std::invalid_argument&) {
            throw gw2::Error("bad input line " + std::to_string(number) + ": " + line);
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.tick < b.tick; });
    return events;
}

PlayResult play(gw2::GameData& data, const PlaySettings& settings) {
    PlayResult result;
    SoundSynthesis synthesis;
    GameState final_state;
    const Game* game = nullptr; // alive while the game thread is inside its function
    {
        Machine machine(data);
        GameOptions options;
        options.control_panel_path = settings.control_panel_path;
        options.random_seed = settings.seed;
        options.start_at_level = settings.start_level > 0;
        options.first_level = settings.start_level > 0 ? settings.start_level : 1;
        machine.start_game_thread([&](Machine& m) {
            Game running(m, data, options);
            // Destroyed before the Game: keeps what the game ended with.
            struct Recorder {
                const Game& game;
                GameState& state;
                const Game*& current;
                ~Recorder() {
                    state = state_of(game);
                    current = nullptr;
                }
            } recorder{running, final_state, game};
            game = &running;
            running.run();
        });

        auto next_event = settings.input.begin();
        bool running = true;
        while (running && result.ticks < settings.ticks) {
            for (; next_event != settings.input.end() && next_event->tick <= result.ticks; ++next_event) {
                if (next_event->tick == result.ticks) apply(*next_event, machine);
            }
            running = machine.run_frame();
            ++result.ticks;
            for (const std::uint16_t value : machine.sound_queue) {
                if (settings.keep_samples) synthesis.add_tick(value, settings.soft_sound, result.samples);
            }
            machine.sound_queue.clear();
            const bool last = !running || result.ticks == settings.ticks;
            if (settings.on_frame && settings.frame_every > 0 && (result.ticks % settings.frame_every == 0 || last)) {
                settings.on_frame(result.ticks, machine);
            }
        }
        if (!running && !machine.failure_message().empty()) throw gw2::Error(machine.failure_message());
        result.quit = !running;
        const GameState state = game != nullptr ? state_of(*game) : final_state;
        result.level = state.level;
        result.score = state.score;
        result.lives = state.lives;
        result.outcome = state.outcome;
        result.frame_crc = gw2::crc32(machine.visible_pixels());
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
    put_u32(bytes, 36 + data_bytes);
    put_tag(bytes, "WAVE");
    put_tag(bytes, "fmt ");
    put_u32(bytes, 16);
    put_u16(bytes, 1); // PCM
    put_u16(bytes, 1); // mono
    put_u32(bytes, static_cast<std::uint32_t>(sample_rate));
    put_u32(bytes, static_cast<std::uint32_t>(sample_rate) * 2);
    put_u16(bytes, 2);  // bytes per frame
    put_u16(bytes, 16); // bits per sample
    put_tag(bytes, "data");
    put_u32(bytes, data_bytes);
    for (const std::int16_t sample : samples) put_u16(bytes, static_cast<std::uint16_t>(sample));
    return bytes;
}

} // namespace keld::tool
