#include "assets/extract.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <sstream>

#include "dosexe/lzexe.h"
#include "formats/crc32.h"
#include "formats/error.h"

namespace gw2 {

namespace {

constexpr const char* kManifestName = "MANIFEST.TXT";
constexpr const char* kManifestHeader = "KeldPort assets 1";
constexpr std::string_view kManifestRelease = "1.12";
// The unpacked image stands in the Assets folder for the executable.
constexpr std::size_t kManifestEntryCount = kGameFileCount;
// Held while one process extracts, in the Assets folder it guards; removed afterwards.
constexpr const char* kLockName = ".extraction.lock";

// Calling an empty std::function throws, so the test lets a caller without interest in progress
// pass {}.
void report(const ProgressFn& progress, const std::string& text) {
    if (progress) progress(text);
}

void create_assets_folder(const std::filesystem::path& assets_folder) {
    if (assets_folder.empty()) return; // the current folder
    std::error_code error;
    std::filesystem::create_directories(assets_folder, error);
    if (error) throw Error("cannot create the Assets folder: " + error.message());
}

void remove_manifest(const std::filesystem::path& assets_folder) {
    std::error_code ignored;
    std::filesystem::remove(assets_folder / kManifestName, ignored);
}

void write_manifest(const std::filesystem::path& assets_folder, const std::string& manifest) {
    // Text mode: the platform's own line ends; the reader accepts both.
    if (!write_file_replacing(assets_folder / kManifestName, manifest.data(), manifest.size(), true)) {
        throw Error("cannot write MANIFEST.TXT");
    }
}

// A manifest name must stay inside the Assets folder: no separators, no drive, no "." or "..".
bool is_plain_file_name(const std::string& name) {
    return name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

bool parse_decimal(const std::string& text, std::uint64_t& value) {
    if (text.empty()) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Refuses a digit before it can overflow. 18446744073709551615 passes: at its last digit
        // (max - 5) / 10 is 1844674407370955161, just the value read so far. With a last digit of
        // 6 the limit is one lower, and the text is refused.
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return true;
}

bool parse_hex32(const std::string& text, std::uint32_t& value) {
    if (text.empty()) return false;
    value = 0;
    for (const char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else return false;
        // The shift would push out the top four bits if they were in use. FFFFFFFF passes, as the
        // value is 0FFFFFFF before its eighth digit; a ninth digit after it is refused.
        if (value > 0x0FFFFFFFu) return false;
        value = (value << 4) | digit;
    }
    return true;
}

struct ManifestEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

// Name, size and checksum separated by white space; anything after them is ignored.
bool parse_entry(const std::string& line, ManifestEntry& entry) {
    std::istringstream fields(line);
    std::string size_text;
    std::string crc_text;
    if (!(fields >> entry.name >> size_text >> crc_text)) return false;
    return is_plain_file_name(entry.name) && parse_decimal(size_text, entry.size) && parse_hex32(crc_text, entry.crc);
}

// The message for a listed file, or "" when it matches its entry.
std::string verify_entry(const std::filesystem::path& folder, const ManifestEntry& entry) {
    Bytes bytes;
    try {
        bytes = read_whole_file(folder / entry.name);
    } catch (const std::exception&) {
        return "Asset " + entry.name + " is missing; extract again.";
    }
    if (bytes.size() != entry.size || crc32(bytes) != entry.crc) {
        return "Asset " + entry.name + " has changed; extract again.";
    }
    return "";
}

// Read whole first, so that a manifest that is no regular file cannot block the check.
std::istringstream open_manifest(const std::filesystem::path& folder) {
    try {
        const Bytes bytes = read_whole_file(folder / kManifestName);
        return std::istringstream(std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception&) {
        std::istringstream none;
        none.setstate(std::ios::failbit);
        return none;
    }
}

} // namespace

CheckResult check_assets(const std::filesystem::path& folder) {
    std::istringstream manifest = open_manifest(folder);
    std::string line;
    if (!manifest || !std::getline(manifest, line) || !line.starts_with(kManifestHeader)) {
        return {false, "Assets have not been extracted yet."};
    }
    int verified = 0;
    while (std::getline(manifest, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.starts_with("source ")) continue;
        ManifestEntry entry;
        if (!parse_entry(line, entry)) continue;
        const std::string problem = verify_entry(folder, entry);
        if (!problem.empty()) return {false, problem};
        ++verified;
    }
    if (verified != static_cast<int>(kManifestEntryCount)) return {false, "Assets are incomplete; extract again."};
    return {true, "Assets ready."};
}

void write_asset(const std::filesystem::path& assets_folder, const std::string& name, const Bytes& bytes,
                 std::string& manifest) {
    const std::filesystem::path path = assets_folder / name;
    if (!write_file_replacing(path, bytes)) {
        throw Error("cannot write " + path_text(path));
    }
    char entry[64];
    std::snprintf(entry, sizeof entry, " %zu %08x\n", bytes.size(), static_cast<unsigned>(crc32(bytes)));
    manifest += name;
    manifest += entry;
}

void extract_assets(const std::filesystem::path& game_folder, const std::filesystem::path& assets_folder,
                    const ProgressFn& progress) {
    report(progress, "Checking the game files...");
    const CheckResult game = check_game_files(game_folder);
    if (!game.ok) throw Error(game.message);
    extract_checked_assets(game_folder, assets_folder, progress);
}

void extract_checked_assets(const std::filesystem::path& game_folder, const std::filesystem::path& assets_folder,
                            const ProgressFn& progress) {
    create_assets_folder(assets_folder);
    // Two programs started at once (a double-click too many) extract one after the other;
    // the one that waited finds the other's extraction ready and plays from it.
    const ProcessLock lock(assets_folder / kLockName);
    if (lock.waited() && check_assets(assets_folder).ok) {
        report(progress, "Assets extracted.");
        return;
    }
    // Without a manifest an interrupted extraction is never taken for a finished one.
    remove_manifest(assets_folder);

    const std::string executable(kExecutableName);
    std::string manifest =
        std::string(kManifestHeader) + "\nsource " + executable + " " + std::string(kManifestRelease) + "\n";
    report(progress, "Unpacking " + executable + "...");
    const Bytes image = lzexe_unpack(read_whole_file(find_game_file(game_folder, executable)));
    write_asset(assets_folder, std::string(kUnpackedImageName), image, manifest);
    for (const std::string_view view : kDataFileNames) {
        const std::string name(view);
        report(progress, "Copying " + name + "...");
        write_asset(assets_folder, name, read_whole_file(find_game_file(game_folder, name)), manifest);
    }
    write_manifest(assets_folder, manifest);

    const CheckResult assets = check_assets(assets_folder);
    if (!assets.ok) throw Error(assets.message);
    report(progress, "Assets extracted.");
}

} // namespace gw2
