#pragma once

#include <filesystem>
#include <string>

namespace keld {

// The program of that name in the folder beside (its full path), else on PATH (the name
// alone, as a player would type it), else an empty path.
std::filesystem::path find_program(const std::string& name, const std::filesystem::path& beside);

// True where the system can open a folder in its file manager for us.
bool can_open_folders();

// The file:// URL of an absolute path, with every byte outside the unreserved set
// percent-encoded, so that blanks, '#' and non-ASCII names survive.
std::string file_url(const std::filesystem::path& path);

// The text as one word of a POSIX shell: unchanged when it holds only characters the shell
// leaves alone, else in single quotes.
std::string shell_word(const std::string& text);

} // namespace keld
