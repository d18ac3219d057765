#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "formats/crc32.h"
#include "formats/file_io.h"
#include "tests/support/test_folders.h"

namespace keld::test {

// An Assets folder that passes its check although a level in it does not load: the
// level cut short and its manifest line made to agree.
inline void damage_level_and_its_manifest_line(const std::filesystem::path& assets) {
    const std::filesystem::path level = assets / "LEVEL04.GW2";
    gw2::Bytes bytes = gw2::read_whole_file(level);
    bytes.resize(100);
    gw2::test::write_bytes(level, bytes);
    std::string manifest = gw2::test::read_text(assets / "MANIFEST.TXT");
    const std::size_t line = manifest.find("LEVEL04.GW2 ");
    char entry[64];
    std::snprintf(entry, sizeof entry, "LEVEL04.GW2 100 %08x", static_cast<unsigned>(gw2::crc32(bytes)));
    manifest.replace(line, manifest.find('\n', line) - line, entry);
    gw2::test::write_text(assets / "MANIFEST.TXT", manifest);
}

} // namespace keld::test
