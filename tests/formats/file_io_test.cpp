/*
 * Checks how files are read and replaced, how paths turn into text, how a lock between processes
 * behaves and how little-endian numbers are read. The file tests work on real files in a temporary
 * folder. Those that need symbolic links, modes, FIFOs, process numbers or fork are built only off
 * Windows. Failures of the readers are compared by message text, while a failed save or lock is
 * reported through a boolean.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "formats/error.h"
#include "formats/file_io.h"
#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"

namespace gw2 {
namespace {

using test::message_of;

// GoogleTest builds a new fixture for each test, so each starts with its own empty folder.
class FileIoTest : public ::testing::Test {
protected:
    // Creates a file in the test's folder and returns its full path. The stream is a temporary,
    // destroyed at the end of its statement, so the contents are flushed and closed before the
    // path is handed out. A parent folder in the name must already exist.
    std::filesystem::path write(const std::filesystem::path& name, const std::string& contents) {
        const std::filesystem::path path = folder_.file(name);
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    test::TempFolder folder_;
};

TEST_F(FileIoTest, ReadsWholeFilesIncludingEmptyOnesAndNonAsciiNames) {
    // The length 3 is given because a string built from the bare literal would stop at the zero
    // byte.
    EXPECT_EQ(read_whole_file(write("a.bin", std::string("\x01\x00\xff", 3))), (Bytes{1, 0, 255}));
    EXPECT_TRUE(read_whole_file(write("empty.bin", "")).empty());
    EXPECT_EQ(read_whole_file(write(path_from_host("\xc3\xa9t\xc3\xa9 \xe2\x82\xac.bin"), "x")), (Bytes{'x'}));
#ifndef _WIN32
    EXPECT_EQ(read_whole_file(write("\xc4rger.bin", "y")), (Bytes{'y'})); // Latin-1, not UTF-8
#endif

    // Large enough to show up a reader that stops after its first block.
    const std::string big(200000, 'q');
    EXPECT_EQ(read_whole_file(write("big.bin", big)).size(), big.size());
}

TEST_F(FileIoTest, MissingFileNamesThePath) {
    // Off Windows the backslash is an ordinary character within one name, and the message has to
    // show it unchanged.
    const std::filesystem::path path = folder_.path() / "sub\\dir" / "NOPE.GW2";
    EXPECT_EQ(message_of([&] { read_whole_file(path); }), "cannot open " + path_text(path));
    EXPECT_THROW(read_whole_file(path), Error);
}

TEST(PathText, ValidTextRoundTripsAndOtherBytesShowAsReplacementCharacters) {
    for (const std::string text :
         {"", "Game", "C:\\Spiele\\Gr\xc3\xbcn", "/home/\xe6\x97\xa5\xe6\x9c\xac/\xf0\x9f\x8e\xae"}) {
        // The samples cover empty text, a backslash path and UTF-8 sequences of two, three and
        // four bytes.
        EXPECT_EQ(path_text(path_from_host(text)), text);
    }
#ifndef _WIN32
    // clang-format off
    const struct { std::string bytes, text; } cases[] = {
        {"spiele-\xe4", "spiele-\xef\xbf\xbd"},   // Latin-1
        {"a\xc3", "a\xef\xbf\xbd"},               // cut short
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},   // overlong
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // surrogate
    };
    // clang-format on
    for (const auto& [bytes, text] : cases) {
        const std::filesystem::path path = path_from_host(bytes);
        EXPECT_EQ(path.native(), bytes); // the name itself is kept byte for byte
        // A cut-off sequence becomes one replacement character as a whole. In the overlong and
        // surrogate cases no byte can continue the one before it, so each byte gets its own: two
        // and three.
        EXPECT_EQ(path_text(path), text);
    }
#endif
}

#ifndef _WIN32
TEST_F(FileIoTest, ASaveWritesThroughALinkAndLeavesAFileThePlayerMadeReadOnly) {
    namespace fs = std::filesystem;
    // The player keeps the file in a synchronised folder and links it in.
    fs::create_directory(folder_.file("synced"));
    const fs::path linked = write("synced/keld.ini", "old");
    // The link's target is relative, so it is resolved from the folder holding the link, not from
    // the working directory.
    fs::create_symlink(fs::path("synced") / "keld.ini", folder_.file("keld.ini"));
    // Owner-only access differs from what a new file commonly gets, so a replacement that did not
    // carry the mode over would show.
    fs::permissions(linked, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(write_file_replacing(folder_.file("keld.ini"), Bytes{'n', 'e', 'w'}));
    // Renaming the new file onto the link itself would turn the link into a plain file and leave
    // the synced one old.
    EXPECT_TRUE(fs::is_symlink(folder_.file("keld.ini")));
    EXPECT_EQ(read_whole_file(linked), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(fs::status(linked).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    const fs::path read_only = write("CTLPANEL.GW2", "mine");
    fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // A rename asks for write permission on the folder, not on the file, so a read-only target is
    // refused only if its own mode is looked at.
    EXPECT_FALSE(write_file_replacing(read_only, Bytes{'x'}));
    EXPECT_EQ(read_whole_file(read_only), (Bytes{'m', 'i', 'n', 'e'}));
    EXPECT_EQ(fs::status(read_only).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(FileIoTest, EachProcessWritesItsOwnTemporaryAndClearsWhatADeadOneLeft) {
    const std::filesystem::path target = folder_.file("keld.ini");
    // The process number in the name keeps two processes that save the same target from writing
    // into one temporary.
    EXPECT_EQ(temporary_path_for(target).filename(), "keld.ini." + std::to_string(getpid()) + ".part");
    // 999999999 is above every pid_max, so no process has it; process 1 always lives.
    const std::filesystem::path dead = write("keld.ini.999999999.part", "torn");
    const std::filesystem::path alive = write("keld.ini.1.part", "being written");
    // The middle part is no process number, so the file is not taken for a temporary.
    const std::filesystem::path other = write("keld.ini.notes.part", "not ours");
    // The save itself does the clearing, so the three files have to exist before it.
    ASSERT_TRUE(write_file_replacing(target, Bytes{'1'}));
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(alive));
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(FileIoTest, AFifoOrADeviceIsCannotOpenWithoutWaitingForAWriter) {
    const std::filesystem::path fifo = folder_.file("EGATILES.GW2");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, so the read gets its own
    // thread and this one can time it.
    auto reading = std::async(std::launch::async, [&] { return message_of([&] { read_whole_file(fifo); }); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Set the blocked reader free, so that the test ends and fails instead of hanging.
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing fails when nobody is reading, hence the test. Closing
        // the descriptor then gives the reader end of file.
        if (writer >= 0) close(writer);
        ADD_FAILURE() << "reading a FIFO waited for a writer";
    }
    EXPECT_EQ(reading.get(), "cannot open " + fifo.string());
    // This device never runs out of bytes, so a reader that accepted it would not return.
    EXPECT_EQ(message_of([] { read_whole_file("/dev/zero"); }), "cannot open /dev/zero");
}

// A child process takes the lock and reports through a pipe, then the parent asks for the same
// lock and must be kept waiting.
TEST(ProcessLock, ASecondHolderWaitsForTheFirst) {
    const test::TempFolder folder;
    const std::filesystem::path lock_file = folder.file("lock");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const ProcessLock lock(lock_file);
        const char held = lock.held() ? '1' : '0';
        (void)!write(ready[1], &held, 1);
        usleep(300000);
        // Leaves without running destructors or exit handlers, so the child does not delete the
        // folder the parent still uses. The lock goes with the process.
        _exit(0);
    }
    char held = 0;
    // Blocks until the child has reported, so the parent cannot get to the lock first.
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, '1');
    const auto asked = std::chrono::steady_clock::now();
    const ProcessLock lock(lock_file);
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(lock.waited());
    // The child sleeps 300 ms after reporting. Asking for only 100 leaves 200 ms for a parent that
    // is scheduled late.
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(100));
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);

    // The folder does not exist, so the lock file cannot be created; that shows in held() and not
    // as an exception.
    const ProcessLock unwritable(folder.file("nowhere") / "lock");
    EXPECT_FALSE(unwritable.held());
}
#endif

TEST(LittleEndianReads, RangeTestedAtTheEnds) {
    const Bytes bytes{0x34, 0x12, 0x78, 0x56, 0x9a};
    EXPECT_EQ(read_u16(bytes, 0), 0x1234);
    // The last two bytes, 0x56 and 0x9a, with the later one as the high byte: a read may end
    // exactly at the end of the data.
    EXPECT_EQ(read_u16(bytes, 3), 0x9a56);
    EXPECT_EQ(read_u32(bytes, 0), 0x56781234u);
    EXPECT_EQ(read_u32(bytes, 1), 0x9a567812u);
    EXPECT_EQ(message_of([&] { read_u32(bytes, 2); }), "unexpected end of data");
    EXPECT_EQ(message_of([&] { read_u16(bytes, 4); }), "unexpected end of data");
    // Adding 2 to this offset wraps round to 1, so a range test written as offset + 2 <= size
    // would let it through.
    EXPECT_EQ(message_of([&] { read_u16(bytes, SIZE_MAX); }), "unexpected end of data");
    EXPECT_EQ(message_of([&] { read_u32(Bytes{}, 0); }), "unexpected end of data");
}

} // namespace
} // namespace gw2
