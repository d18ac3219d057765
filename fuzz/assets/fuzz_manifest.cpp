// The Assets folder's manifest as the check at start reads it: the input is MANIFEST.TXT
// in a folder that holds the sample game's real extraction, so that entries can name
// files that exist, with their right or wrong sizes and checksums.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/extract.h"
#include "formats/file_io.h"
#include "fuzz/formats/fuzz_check.h"
#include "fuzz/formats/fuzz_folder.h"
#include "tools/sample_data/sample_data.h"

namespace {

// The sample game and its extraction.
struct Fixture {
    FuzzFolder folder{"fuzz_manifest"};
    std::string assets = folder / "Assets";
    Fixture() {
        keld::sample::write_sample_data(folder / "Game");
        gw2::extract_assets(folder / "Game", assets, nullptr);
    }
};

Fixture& fixture() {
    static Fixture made;
    return made;
}

bool known_message(const std::string& message) {
    if (message == "Assets ready." || message == "Assets have not been extracted yet." ||
        message == "Assets are incomplete; extract again.") {
        return true;
    }
    return message.starts_with("Asset ") &&
           (message.ends_with(" is missing; extract again.") || message.ends_with(" has changed; extract again."));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string manifest = (std::filesystem::path(fixture().assets) / "MANIFEST.TXT").string();
    FUZZ_CHECK(gw2::write_file_replacing(manifest, data, size));
    const gw2::CheckResult result = gw2::check_assets(fixture().assets);
    FUZZ_CHECK(known_message(result.message));
    FUZZ_CHECK(result.ok == (result.message == "Assets ready."));
    return 0;
}
