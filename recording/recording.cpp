/*
 * Defines the text format of a recording, in both directions: four header lines, then one line per
 * event in tick order, then an end line with the final values. parse_recording reads the whole
 * text into a Recording and turns the helpers' std::invalid_argument into errors that name the
 * line. RecordingWriter writes the header when constructed, collects event lines in memory,
 * flushes them periodically and closes with the end line. It tracks how many bytes were written
 * whole, so that a failed write can be cut back to the last good one.
 */
#include "recording/recording.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "formats/error.h"
#include "formats/file_io.h"

namespace keld {

namespace {

// parse_header_line checks these two words separately, so a change here needs the same change
// there.
constexpr const char* kMagic = "keld-recording 1";

// Always eight digits with leading zeros, the width the parser demands of every CRC; the ninth
// char holds the terminating zero.
std::string hex8(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

// Any run of blanks separates words, and a blank line gives an empty list.
std::vector<std::string> words_of(const std::string& line) {
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    return words;
}

// Accepts a word only when all of it is a number that fits Number. An overflow is refused rather
// than wrapped, and an unsigned Number refuses a minus sign.
template <typename Number>
bool parse_whole(const std::string& word, Number& value, int base = 10) {
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value, base);
    return error == std::errc{} && end == last && !word.empty();
}

std::optional<ControlPanelBytes> parse_control_panel(const std::string& word) {
    if (word == "none") return std::nullopt;
    // Two hex digits per byte with no separators, so 14 bytes need exactly 28 digits. This check
    // also keeps the substr calls below inside the word.
    if (word.size() != 2 * kControlPanelBytes) throw std::invalid_argument(word);
    ControlPanelBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!parse_whole(word.substr(2 * i, 2), bytes[i], 16)) throw std::invalid_argument(word);
    }
    return bytes;
}

SessionEnd parse_end(const std::vector<std::string>& words) {
    static const char* const kNames[] = {"end", "ticks", "quit", "level", "score", "lives", "outcome", "frame"};
    // The word "end" plus seven pairs of name and value make 15 words.
    if (words.size() != 15) throw std::invalid_argument("end");
    for (std::size_t i = 1; i < 8; ++i) {
        // Names stand at odd places and values at the even ones after them: for i = 3, words[5]
        // must be "level" and words[6] is its value. The names and their order must match those of
        // end_values.
        if (words[2 * i - 1] != kNames[i]) throw std::invalid_argument(words[2 * i - 1]);
    }
    SessionEnd end;
    int quit = 0;
    const bool ok = parse_whole(words[2], end.ticks) && end.ticks >= 0 && parse_whole(words[4], quit) && quit >= 0 &&
                    quit <= 1 && parse_whole(words[6], end.level) && parse_whole(words[8], end.score) &&
                    parse_whole(words[10], end.lives) && parse_whole(words[12], end.outcome) && words[14].size() == 8 &&
                    parse_whole(words[14], end.frame_crc, 16);
    if (!ok) throw std::invalid_argument("end");
    end.quit = quit != 0;
    return end;
}

// The header's lines in order: each one is "<name> <value>".
void parse_header_line(int index, const std::vector<std::string>& words, RecordingStart& start) {
    static const char* const kNames[] = {"keld-recording", "data", "seed", "control-panel"};
    // index must be 0 to 3. The caller counts header lines, so they are accepted in this order
    // only.
    if (words.size() != 2 || words[0] != kNames[index]) throw std::invalid_argument("header");
    bool ok = true;
    switch (index) {
    case 0: ok = words[1] == "1"; break;
    case 1: ok = words[1].size() == 8 && parse_whole(words[1], start.data_crc, 16); break;
    case 2: ok = parse_whole(words[1], start.seed) && start.seed >= 0; break; // a negative one draws from the clock
    default: start.control_panel = parse_control_panel(words[1]); break;
    }
    if (!ok) throw std::invalid_argument("header");
}

// "<tick> state <base64>": the bytes are checked as a state when they are loaded.
InputEvent parse_state_event(const std::vector<std::string>& words) {
    InputEvent event;
    event.kind = InputEvent::Kind::state;
    // The caller has already made sure that there are three words.
    if (!parse_whole(words[0], event.tick) || event.tick < 0) throw std::invalid_argument(words[0]);
    event.state = base64_decode(words[2]);
    return event;
}

gw2::Error line_error(int number, const std::string& text) {
    return gw2::Error("recording line " + std::to_string(number) + ": " + text);
}

} // namespace

// The one list of names, order and text forms that both end_line and first_difference use. A value
// added here has to be added to parse_end too.
std::array<EndValue, 7> end_values(const SessionEnd& end) {
    return {{{"ticks", std::to_string(end.ticks)},
             {"quit", end.quit ? "1" : "0"},
             {"level", std::to_string(end.level)},
             {"score", std::to_string(end.score)},
             {"lives", std::to_string(end.lives)},
             {"outcome", std::to_string(end.outcome)},
             {"frame", hex8(end.frame_crc)}}};
}

std::string end_line(const SessionEnd& end) {
    std::string line = "end";
    for (const EndValue& value : end_values(end)) line += std::string(" ") + value.name + " " + value.text;
    return line;
}

// Compares the values as text, in the order of the end line, and reports only the first that
// differs. A different tick count is therefore named before the differences that may follow from
// it.
std::optional<std::string> first_difference(const SessionEnd& recorded, const SessionEnd& played) {
    const std::array<EndValue, 7> was = end_values(recorded);
    const std::array<EndValue, 7> now = end_values(played);
    for (std::size_t i = 0; i < was.size(); ++i) {
        if (was[i].text != now[i].text)
            return std::string(was[i].name) + " recorded " + was[i].text + " played " + now[i].text;
    }
    return std::nullopt;
}

int Recording::ticks() const {
    if (end) return end->ticks;
    // Without an end line the session is taken to reach through the tick of its last event: an
    // event before tick 120 means 121 ticks, so that its tick still runs. The sum cannot overflow
    // for a parsed recording, since parse_recording refuses the largest int as an event's tick.
    return events.empty() ? 0 : events.back().tick + 1;
}

std::string recording_header(const RecordingStart& start) {
    std::string panel = "none";
    if (start.control_panel) {
        panel.clear();
        // hex8 gives eight digits and the last two are the byte: 0x0a becomes "0000000a", then
        // "0a".
        for (const std::uint8_t byte : *start.control_panel) panel += hex8(byte).substr(6);
    }
    return std::string(kMagic) + "\ndata " + hex8(start.data_crc) + "\nseed " + std::to_string(start.seed) +
           "\ncontrol-panel " + panel + "\n";
}

Recording parse_recording(const std::string& text) {
    Recording recording;
    std::istringstream lines(text);
    int header_lines = 0;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A "#" starts a comment. Without one, find returns npos and substr keeps the whole line.
        // Base64 has no "#", so a state is never cut.
        const std::vector<std::string> words = words_of(line.substr(0, line.find('#')));
        if (words.empty()) continue;
        if (header_lines == 0 && words[0] != "keld-recording") throw gw2::Error("not a keld recording");
        // Blank lines and comments were passed over above, so they may still follow the end line.
        if (recording.end) throw line_error(number, "after the end line");
        try {
            if (header_lines < 4) {
                parse_header_line(header_lines++, words, recording.start);
            } else if (words[0] == "end") {
                recording.end = parse_end(words);
            } else if (words.size() == 3 && words[1] == "state") {
                // State lines have to be picked out first, because parse_input_event refuses them.
                recording.events.push_back(parse_state_event(words));
            } else {
                recording.events.push_back(parse_input_event(words));
            }
            // Before that tick the session has already run all the ticks an int can count.
            if (!recording.events.empty() && recording.events.back().tick == std::numeric_limits<int>::max()) {
                throw line_error(number, "tick " + std::to_string(recording.events.back().tick) +
                                             " is past the last tick a session can run");
            }
        } catch (const std::invalid_argument&) {
            // A state line is long: the message shows its start.
            const std::string shown = line.size() > 80 ? line.substr(0, 80) + "..." : line;
            throw line_error(number, "cannot read \"" + shown + "\"");
        }
        // Equal ticks are allowed and keep their order in the text. Comparing the last two events
        // is enough, as every earlier pair was compared when its second event was added. EventFeed
        // relies on this order.
        if (recording.events.size() >= 2 && recording.events.back().tick < recording.events.end()[-2].tick) {
            throw line_error(number, "tick " + std::to_string(recording.events.back().tick) + " comes after tick " +
                                         std::to_string(recording.events.end()[-2].tick));
        }
        // An event at exactly end.ticks is allowed: it came after the last tick had run and before
        // one that never did.
        if (recording.end && !recording.events.empty() && recording.events.back().tick > recording.end->ticks) {
            throw line_error(number,
                             "the end comes before the events of tick " + std::to_string(recording.events.back().tick));
        }
    }
    if (header_lines == 0) throw gw2::Error("not a keld recording");
    if (header_lines < 4) throw gw2::Error("the recording ends inside its first four lines");
    return recording;
}

void check_recording_data(const Recording& recording, std::uint32_t data_crc) {
    if (recording.start.data_crc == data_crc) return;
    throw gw2::Error("the recording was made with another data set (data " + hex8(recording.start.data_crc) +
                     ", this one is " + hex8(data_crc) + ")");
}

std::string cut_short_message(const Recording& recording) {
    return "the recording has no end line; played its " + std::to_string(recording.ticks()) + " ticks";
}

RecordingWriter::RecordingWriter(const std::filesystem::path& path, const RecordingStart& start) : path_(path) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) throw gw2::Error("Cannot write the recording " + gw2::path_text(path));
    // The header goes out at once, so a recording that cannot be written fails in the constructor
    // instead of during the session.
    if (!write_out(recording_header(start))) {
        std::error_code ignored;
        const std::filesystem::file_status made = std::filesystem::symlink_status(path, ignored);
        // Empty, it is no recording at all; a device or a link to one stays as it is.
        if (std::filesystem::is_regular_file(made) || std::filesystem::is_symlink(made)) {
            std::filesystem::remove(path, ignored);
        }
        throw gw2::Error("Cannot write the recording " + gw2::path_text(path));
    }
}

// Writes and flushes text as one unit, and counts it in written_ only if the stream is still good
// afterwards. The first failure is final: later calls return false without touching the file.
bool RecordingWriter::write_out(const std::string& text) {
    if (failed_) return false;
    out_ << text;
    out_.flush();
    if (out_) {
        written_ += text.size();
        return true;
    }
    failed_ = true;
    // The stream is closed before the file is resized, so it no longer writes to it. If 100 bytes
    // were written whole and the next 40 fail partway, the file is cut back to 100 and ends on a
    // complete line.
    out_.close();
    std::error_code ignored; // a file that cannot even be cut back keeps its torn last line
    std::filesystem::resize_file(path_, written_, ignored);
    return false;
}

std::string RecordingWriter::failure_message() const {
    if (!failed_) return "";
    return "Cannot write the recording " + gw2::path_text(path_) +
           " to the end (is the disk full?); it replays up to where writing stopped.";
}

void RecordingWriter::add(const InputEvent& event) {
    // Events that arrive after finish are dropped, so nothing can follow the end line.
    if (finished_) return;
    pending_ += input_event_line(event);
    pending_ += '\n';
}

void RecordingWriter::flush_if_due(std::uint64_t now_ns) {
    if (finished_ || now_ns - last_flush_ns_ < kFlushPeriodNs) return;
    // The time is noted even when nothing is pending, so an event that arrives just afterwards
    // waits for the next period.
    last_flush_ns_ = now_ns;
    if (pending_.empty()) return;
    write_out(pending_);
    // Cleared after a failure as well; otherwise the text would keep growing for a file that takes
    // no more.
    pending_.clear();
}

void RecordingWriter::finish(const SessionEnd& end) {
    if (finished_) return;
    finished_ = true;
    // The pending events and the end line go out in one write, so a failure cuts both back and
    // leaves a recording without an end line, which still parses. On failure write_out has already
    // closed the stream.
    if (write_out(pending_ + end_line(end) + '\n')) out_.close();
    pending_.clear();
}

} // namespace keld
