/*
 * Checks that the file readers and the atomic writer accept regular files and refuse folders,
 * FIFOs and devices with an exact message, and that the readers also refuse files over a size cap.
 * One test crosses a table of bad kinds with a table of loaders: each kind is planted at the path
 * a loader will open, the loader runs, and the path is cleared for the next pair. The others call
 * the text reader and the writer directly, with links, a file exactly at the cap and an existing
 * target. Each test works in its own temporary folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "../FifoUnblocker.h"
#include "platform/Simulation.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Files.h"
#include "platform/storage/Localization.h"

namespace fs = std::filesystem;

namespace {

// A data folder in which every file the readers look for is the same bad path.
class FilesTest : public ::testing::Test {
  protected:
    // mkdtemp fills in the X's in place, so the name has to be a writable array and dir is set
    // from it afterwards.
    void SetUp() override {
        char name[] = "/tmp/tamberlo-files-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        for (const char* sub : {"scenes", "templates", "taps"}) fs::create_directories(dir / sub);
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failure there and not by a filesystem exception
        // out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

enum class Bad { Directory, Fifo, DevZero, Oversized };

const char* name(Bad b) {
    switch (b) {
        case Bad::Directory:
            return "Directory";
        case Bad::Fifo:
            return "Fifo";
        case Bad::DevZero:
            return "DevZero";
        case Bad::Oversized:
            return "Oversized";
    }
    return "";
}

// Makes path the bad kind of file; the message a reader must give for it.
std::string makeBad(Bad b, const fs::path& path) {
    // Each case returns the text the reader must put after "path: ". Opening a FIFO to read
    // normally waits for a writer, and /dev/zero has no end, so a reader that does not check the
    // type first would hang or keep reading.
    switch (b) {
        case Bad::Directory:
            fs::create_directories(path / "inside");
            return "is a directory";
        case Bad::Fifo:
            EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
            return "is not a regular file";
        case Bad::DevZero:
            fs::create_symlink("/dev/zero", path);
            return "is not a regular file";
        case Bad::Oversized: {
            // Sparse: no disk is used.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
            // One byte over the cap is the smallest size that must be refused; the next test
            // covers the cap itself.
            EXPECT_EQ(::ftruncate(fd, engine::kMaxDataFileBytes + 1), 0);
            ::close(fd);
            return "is larger than " + std::to_string(engine::kMaxDataFileBytes) + " bytes";
        }
    }
    return "";
}

// One loader under test. The path in file must be the one that read ends up opening, because the
// test plants the bad file there.
struct Reader {
    const char* what;
    const char* file;  // below the data folder
    std::function<bool(const fs::path& dir, std::string& error)> read;
};

const Reader kReaders[] = {
    {"scene", "scenes/Bad.json",
     [](const fs::path& dir, std::string& error) {
         engine::BuiltObjects built;
         return engine::buildScene(dir.string(), "Bad", built, error);
     }},
    {"template", "templates/Bad.json",
     [](const fs::path& dir, std::string& error) {
         engine::BuiltObjects built;
         return engine::buildTemplate(dir.string(), "Bad", built, error);
     }},
    {"taps", "taps/Bad.taps",
     [](const fs::path& dir, std::string& error) {
         std::vector<engine::TapEvent> taps;
         return engine::loadTaps((dir / "taps/Bad.taps").string(), taps, error);
     }},
    {"data table", "en.json",
     [](const fs::path& dir, std::string& error) {
         engine::Localization table;
         return table.load((dir / "en.json").string(), error);
     }},
};

}  // namespace

TEST_F(FilesTest, ReadersTakeOnlyRegularFilesOfAReasonableSize) {
    for (const Bad bad : {Bad::Directory, Bad::Fifo, Bad::DevZero, Bad::Oversized}) {
        for (const Reader& r : kReaders) {
            SCOPED_TRACE(std::string(r.what) + " that is " + name(bad));
            const fs::path path = dir / r.file;
            const std::string message = makeBad(bad, path);
            std::string error;
            {
                // The inner scope ends the helper before its path is removed below.
                FifoUnblocker unblock(path);
                EXPECT_FALSE(r.read(dir, error));
            }
            EXPECT_EQ(error, path.string() + ": " + message);
            // Every kind uses the same path again, and mkfifo or create_symlink would fail on an
            // existing entry. For a link this removes the link, not /dev/zero.
            fs::remove_all(path);
        }
    }
}

TEST_F(FilesTest, ReadsARegularFileThroughALinkAndAFileOfExactlyTheCap) {
    const fs::path file = dir / "plain.txt";
    std::ofstream(file) << "1 0 10 10 began\n";
    fs::create_symlink(file, dir / "link.txt");
    std::string text;
    std::string error;
    ASSERT_TRUE(engine::readTextFile((dir / "link.txt").string(), text, error)) << error;
    EXPECT_EQ(text, "1 0 10 10 began\n");

    const int fd = ::open((dir / "full.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(::ftruncate(fd, engine::kMaxDataFileBytes), 0);
    ::close(fd);
    ASSERT_TRUE(engine::readTextFile((dir / "full.txt").string(), text, error)) << error;
    // The size also shows that text was replaced: appending to the 16 bytes read before would give
    // the cap plus 16.
    EXPECT_EQ(text.size(), engine::kMaxDataFileBytes);

    EXPECT_FALSE(engine::readTextFile((dir / "absent.txt").string(), text, error));
    EXPECT_EQ(error, (dir / "absent.txt").string() + ": cannot be read");
}

TEST_F(FilesTest, TheAtomicWriterReplacesOnlyRegularFilesAndFollowsOnlyTheTargetsLink) {
    // The length is given because the bytes hold a NUL; without it the string would end after
    // "PNG".
    const std::string bytes("PNG\0\x01\xff", 6);
    std::string error;
    // Anything that is not a regular file stays what it is.
    const fs::path fifo = dir / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/null", dir / "null.png");
    fs::create_directory(dir / "folder.png");
    fs::create_symlink(dir / "nowhere", dir / "dangling.png");
    const std::pair<const char*, const char*> refused[] = {
        {"fifo.png", "is not a regular file"},
        {"null.png", "is not a regular file"},
        {"folder.png", "is a directory"},
        {"dangling.png", "cannot be written: it is a link to nothing that exists"},
    };
    for (const auto& [name, why] : refused) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        // symlink_status looks at the link itself, so a link replaced by a regular file would show
        // as a changed type.
        const auto type = fs::symlink_status(path).type();
        EXPECT_FALSE(engine::writeFileAtomically(path, bytes, error));
        EXPECT_EQ(error, path + ": " + why);
        EXPECT_EQ(fs::symlink_status(path).type(), type);
    }
    // Opening the dangling link for writing with O_CREAT would have created its target.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));

    // A link planted at the name the old writer used leads nowhere now.
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "precious";
    // A writer that opened this name would follow the link and overwrite the victim.
    fs::create_symlink(victim, dir / "shot.png.partial");
    ASSERT_TRUE(engine::writeFileAtomically((dir / "shot.png").string(), bytes, error)) << error;
    std::string text;
    ASSERT_TRUE(engine::readTextFile((dir / "shot.png").string(), text, error));
    EXPECT_EQ(text, bytes);
    ASSERT_TRUE(engine::readTextFile(victim.string(), text, error));
    EXPECT_EQ(text, "precious");

    // The user's own link is written through, and the file keeps its mode.
    fs::create_symlink(victim, dir / "mine.png");
    ::chmod(victim.c_str(), 0640);
    ASSERT_TRUE(engine::writeFileAtomically((dir / "mine.png").string(), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "mine.png"));
    ASSERT_TRUE(engine::readTextFile(victim.string(), text, error));
    EXPECT_EQ(text, "new");
    struct stat st {};
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds next to the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("tamberlo-partial"), std::string::npos);
}
