/*
 * Builds the sample game in memory and writes it out: creates the folder, then writes the packed
 * executable, then each data file in turn, and raises an Error at the first step that fails.
 */
#include "tools/sample_data/sample_data.h"

#include <filesystem>

#include "formats/error.h"
#include "formats/file_names.h"
#include "tools/encoders/lzexe_packer.h"
#include "tools/sample_data/data_files.h"
#include "tools/sample_data/load_image.h"

namespace keld::sample {

namespace {

void write_file(const std::filesystem::path& folder, const std::string& name, const gw2::Bytes& bytes) {
    const std::filesystem::path path = folder / name;
    if (!gw2::write_file_replacing(path, bytes)) throw gw2::Error("cannot write " + gw2::path_text(path));
}

} // namespace

gw2::Bytes make_velt_exe() { return gw2::enc::lzexe_pack(build_load_image()); }

void write_sample_data(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw gw2::Error("cannot write " + gw2::path_text(folder));
    // Files already written stay in the folder when a later one fails, since nothing here removes
    // them.
    write_file(folder, std::string(gw2::kExecutableName), make_velt_exe());
    for (const auto& [name, bytes] : make_data_files()) write_file(folder, name, bytes);
}

} // namespace keld::sample
