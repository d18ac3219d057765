/*
 * Plays text scripts against a World and turns each script into one parameterized test. The file
 * names are gathered before the tests run, and each test builds its own Scenario, so no game state
 * passes from script to script. Within one, the lines act in order on the same World: commands
 * advance it by ticks or check conditions against it. A failed check comes back as a string, empty
 * for success, and ends the script with the line number and a dump of the game. Malformed
 * conditions and controls throw instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/world/world_fixture.h"
#include "tools/sample_data/levels.h"
#include "world/object_kinds.h"
#include "world/world.h"

// Scenarios on the sample game's levels: scripted controls kept as small text files in
// tests/data/play, one scenario a file. A script is a list of lines:
//
//   level N                       start level N (1 … 8) of the sample game
//   ticks N [controls]            play N ticks holding the controls
//   until COND within N [controls] play with the controls until COND holds, at most N ticks
//   expect COND                   COND must hold now
//   repeat N … end                the lines between, N times
//
// Controls: none, up, up-right, right, down-right, down, down-left, left, up-left, jump,
// fire. Conditions: outcome=V, score=V, score>=V, lives=V, ammo=V, column>=C,
// column<=C (the hero's cell column), row<=R, object=KIND:STATE (an active object),
// no-object=KIND, hero-state=S, airborne=1 or 0 (jumping or falling, or not). A KIND
// is a number or a name (crawler, flipper, …, effect); an outcome is a number, or
// playing, level-done, boss-dead or the name of a death cause (flipper, deadly-tile, …).
// '#' starts a comment.
namespace keld::testing {
namespace {

std::filesystem::path play_folder() { return std::filesystem::path(KELD_TEST_DATA_DIR) / "play"; }

// A parsed test such as score>=500: the quantity on the left, the comparison, and the number on
// the right with names already resolved.
struct Condition {
    std::string what;
    std::string op; // "=", ">=", "<="
    std::int64_t value = 0;
    std::int64_t value2 = 0; // the state of object=KIND:STATE
};

using Names = std::map<std::string, std::int64_t, std::less<>>;

const Names kKindNames = {
    {"crawler", kind::kCrawler},
    {"gunner", kind::kGunner},
    {"flipper", kind::kFlipper},
    {"spider", kind::kSpider},
    {"mound", kind::kMound},
    {"hopper", kind::kHopper},
    {"wisp", kind::kWisp},
    {"prize", kind::kPrize},
    {"warden", kind::kWarden},
    {"drake", kind::kDrake},
    {"cage", kind::kCage},
    {"boss-minion", kind::kBossMinion},
    {"volley-shot", kind::kVolleyShot},
    {"enemy-bolt", kind::kEnemyBolt},
    {"warden-orb", kind::kWardenOrb},
    {"effect", kind::kEffect},
};

// Kept apart from the kinds because words such as crawler and flipper occur in both tables, here
// as the cause of the hero's death. The left side of the condition decides which table is
// searched.
const Names kOutcomeNames = {
    {"playing", kPlaying},
    {"level-done", kLevelDone},
    {"boss-dead", kBossDead},
    {"enemy-bolt", death::kEnemyBolt},
    {"flipper", death::kFlipper},
    {"crawler", death::kCrawler},
    {"spider", death::kSpider},
    {"mound", death::kMound},
    {"hopper", death::kHopper},
    {"boss-and-brood", death::kBossAndBrood},
    {"deadly-tile", death::kDeadlyTile},
};

// A number, or a name from `names`.
std::int64_t number_or_name(const std::string& text, const Names* names) {
    // A null table means that the quantity takes numbers only. A word found in no table goes on to
    // stoll, which throws, so a misspelled name stops the test instead of counting as 0.
    if (names != nullptr) {
        if (const auto found = names->find(text); found != names->end()) return found->second;
    }
    return std::stoll(text);
}

Condition parse_condition(const std::string& text) {
    Condition c;
    // Cuts at the first comparison sign. "score>=500" splits at 5 into score, ">=" and 500.
    // "object=crawler:3056" gives object, "=" and "crawler:3056", and the colon then divides that
    // into the kind, looked up by name, and state 3056 in value2.
    std::size_t at = text.find_first_of("<>=");
    if (at == std::string::npos) throw std::invalid_argument("not a condition: " + text);
    c.what = text.substr(0, at);
    c.op = text[at] == '=' ? "=" : text.substr(at, 2);
    std::string value = text.substr(at + c.op.size());
    const std::size_t colon = value.find(':');
    if (colon != std::string::npos) {
        c.value2 = std::stoll(value.substr(colon + 1));
        value = value.substr(0, colon);
    }
    const Names* names = c.what == "outcome"                           ? &kOutcomeNames
                         : c.what == "object" || c.what == "no-object" ? &kKindNames
                                                                       : nullptr;
    c.value = number_or_name(value, names);
    return c;
}

bool compare(std::int64_t actual, const Condition& c) {
    if (c.op == ">=") return actual >= c.value;
    if (c.op == "<=") return actual <= c.value;
    return actual == c.value;
}

PlayerInput parse_controls(std::istringstream& words) {
    // The order carries the meaning: a word's index is the direction number, clockwise from up =
    // 0, so right is 2 and down-left is 5. The number 8, past the end of the list, stands for no
    // direction.
    static const std::vector<std::string> kDirections{"up",   "up-right",  "right", "down-right",
                                                      "down", "down-left", "left",  "up-left"};
    PlayerInput input;
    std::string word;
    // Takes all the words left on the line, so the caller must have read its own arguments first.
    // Buttons add to the direction; of several directions the last one counts.
    while (words >> word) {
        if (word == "jump") {
            input.jump = true;
        } else if (word == "fire") {
            input.fire = true;
        } else if (word == "none") {
            input.direction = 8;
        } else {
            const auto found = std::find(kDirections.begin(), kDirections.end(), word);
            if (found == kDirections.end()) throw std::invalid_argument("unknown control: " + word);
            input.direction = static_cast<int>(found - kDirections.begin());
        }
    }
    return input;
}

class Scenario {
public:
    // The tables go in first: the hero starts in a state of theirs.
    Scenario() : levels_((world_test::install_sample_tables(), sample::make_levels())) {}

    // Runs the script; returns what went wrong, or nothing.
    std::string run(std::istream& script) {
        std::vector<std::string> lines;
        // Without a '#', find returns npos and substr keeps the whole line. Blank and comment
        // lines stay in the list, so that an index plus one is the line's number in the file.
        for (std::string line; std::getline(script, line);) lines.push_back(line.substr(0, line.find('#')));
        return run_lines(lines, 0, lines.size());
    }

private:
    // Lines [first, last) of the script; `repeat N` … `end` runs the lines between N times.
    std::string run_lines(const std::vector<std::string>& lines, std::size_t first, std::size_t last) {
        // Nested repeats call this again on a smaller range of the same vector, so line numbers in
        // messages stay those of the file at any depth.
        for (std::size_t at = first; at < last; ++at) {
            std::istringstream words(lines[at]);
            std::string command;
            if (!(words >> command)) continue;
            if (command == "repeat") {
                int times = 0;
                words >> times;
                // The search stops at `last`, which for a nested repeat is the outer `end`. An
                // inner repeat therefore cannot take the outer one's `end` for its own.
                const std::size_t end = matching_end(lines, at, last);
                if (end == last) return "line " + std::to_string(at + 1) + ": repeat without end";
                for (int i = 0; i < times; ++i) {
                    const std::string failure = run_lines(lines, at + 1, end);
                    // The inner call has already added its line number and the dump, so the
                    // message is passed on unchanged.
                    if (!failure.empty()) return failure;
                }
                // Moves to the `end` line itself, and the loop's increment then steps past it. An
                // `end` without a repeat is never skipped this way and is reported as an unknown
                // command.
                at = end;
                continue;
            }
            const std::string failure = step(command, words);
            if (!failure.empty()) return "line " + std::to_string(at + 1) + ": " + failure + "\n" + describe();
            // KELD_PLAY_TRACE=1 shows the course of a script while one writes it.
            if (std::getenv("KELD_PLAY_TRACE") != nullptr) std::cout << "line " << at + 1 << ": " << describe();
        }
        return {};
    }

    static std::size_t matching_end(const std::vector<std::string>& lines, std::size_t repeat, std::size_t last) {
        int depth = 0;
        // Starts on the repeat line, which brings the depth to 1. For repeat, repeat, end, end the
        // depth runs 1, 2, 1, 0, so the fourth line is the match.
        for (std::size_t at = repeat; at < last; ++at) {
            std::istringstream words(lines[at]);
            std::string command;
            words >> command;
            if (command == "repeat") ++depth;
            if (command == "end" && --depth == 0) return at;
        }
        return last;
    }

    std::string step(const std::string& command, std::istringstream& words) {
        if (command == "level") {
            int n = 0;
            words >> n;
            // Scripts number levels from 1, the vector from 0. at() throws for a number outside
            // the range; level 0 wraps to a huge index and is caught as well.
            world_.start_level(levels_.at(static_cast<std::size_t>(n - 1)), n);
            // The count in failure messages therefore runs from the latest level start, not from
            // the start of the script.
            ticks_ = 0;
            return {};
        }
        if (command == "ticks") {
            int n = 0;
            words >> n;
            const PlayerInput input = parse_controls(words);
            for (int i = 0; i < n; ++i) tick(input);
            return {};
        }
        if (command == "until") {
            std::string condition;
            std::string within;
            int limit = 0;
            words >> condition >> within >> limit;
            const Condition c = parse_condition(condition);
            const PlayerInput input = parse_controls(words);
            // The condition is tested before each tick, so one that already holds uses no time,
            // and play stops on the first tick that fulfils it. The check after the loop covers
            // the last tick: with a limit of 3 there are up to 3 ticks and 4 checks.
            for (int i = 0; i < limit; ++i) {
                if (holds(c)) return {};
                tick(input);
            }
            return holds(c) ? std::string{} : condition + " not reached within " + std::to_string(limit) + " ticks";
        }
        if (command == "expect") {
            std::string condition;
            words >> condition;
            return holds(parse_condition(condition)) ? std::string{} : "expected " + condition;
        }
        return "unknown command " + command;
    }

    void tick(const PlayerInput& input) {
        world_.tick(input);
        // Scripts have no condition on sounds, so those queued by the tick are dropped at once
        // instead of staying in the World.
        world_.sounds.clear();
        ++ticks_;
    }

    bool holds(const Condition& c) const {
        const Player& hero = world_.player;
        if (c.what == "outcome") return compare(world_.outcome, c);
        if (c.what == "score") return compare(world_.score, c);
        if (c.what == "lives") return compare(world_.lives, c);
        if (c.what == "ammo") return compare(hero.ammo, c);
        if (c.what == "column") return compare(hero.x >> 8, c);
        // Positions have 256 units to a cell: a y of 1300 is row 5.
        if (c.what == "row") return compare(hero.y >> 8, c);
        if (c.what == "hero-state") return compare(hero.state.id, c);
        if (c.what == "airborne") {
            const std::uint16_t id = hero.state.id;
            // The four states for rising and falling make this true, which is compared as 1 or 0.
            return compare(id == Player::kRising || id == Player::kRiseEnd || id == Player::kFalling ||
                               id == Player::kFalling2,
                           c);
        }
        if (c.what == "object" || c.what == "no-object") {
            // Only active objects count. For object= the state must match too; for no-object= one
            // active object of the kind in any state is enough to fail. The comparison at the end
            // turns the result round for no-object=.
            const bool found = std::any_of(world_.objects.begin(), world_.objects.end(), [&](const Enemy& e) {
                return e.kind == c.value && e.active && (c.what == "no-object" || e.state.id == c.value2);
            });
            return found == (c.what == "object");
        }
        // parse_condition accepts any left side, so an unknown quantity comes to light only when
        // the condition is evaluated.
        throw std::invalid_argument("unknown condition " + c.what);
    }

    std::string describe() const {
        const Player& hero = world_.player;
        std::ostringstream out;
        out << "after " << ticks_ << " ticks: hero at (" << hero.x << ", " << hero.y << "), cell (" << (hero.x >> 8)
            << ", " << (hero.y >> 8) << "), state " << hero.state.id << ", ammo " << hero.ammo << "; outcome "
            << world_.outcome << ", score " << world_.score << ", lives " << world_.lives << "\n";
        for (const Enemy& e : world_.objects) {
            // Lists the objects that conditions can see: inactive ones are left out, as in
            // holds(), and so are entries whose kind is 0.
            if (e.kind == 0 || !e.active) continue;
            out << "  kind " << e.kind << " at (" << e.x << ", " << e.y << "), state " << e.state.id << ", hit points "
                << e.hit_points << "\n";
        }
        return out.str();
    }

    // Must stay declared before world_. Members are initialized in this order, and the initializer
    // of levels_ is what installs the tables that the World's hero needs.
    std::vector<gw2::Level> levels_;
    World world_;
    int ticks_ = 0;
};

std::vector<std::string> script_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(play_folder())) {
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    }
    // The order of a directory iterator is unspecified; sorting gives the tests the same order on
    // every machine.
    std::sort(names.begin(), names.end());
    return names;
}

class SamplePlay : public ::testing::TestWithParam<std::string> {};

TEST_P(SamplePlay, ScriptPlaysOutAsExpected) {
    std::ifstream script(play_folder() / (GetParam() + ".txt"));
    // Stops here if the file cannot be opened; an unreadable stream would otherwise yield no lines
    // and pass as an empty script.
    ASSERT_TRUE(script) << GetParam();
    Scenario scenario;
    const std::string failure = scenario.run(script);
    EXPECT_TRUE(failure.empty()) << failure;
}

// GoogleTest allows only letters, digits and underscores in parameter names, so hyphens in file
// names are replaced. The results must stay distinct: a-b.txt and a_b.txt would both become a_b.
INSTANTIATE_TEST_SUITE_P(Scripts, SamplePlay, ::testing::ValuesIn(script_names()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace keld::testing
