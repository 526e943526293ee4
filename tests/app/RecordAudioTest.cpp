// The headless program records the desktop's mix: a death in the first level with music on, as
// a player hears it, must never reach full scale (the master bus limits it), and the level's
// music plays on, turned down, under the game menu.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::uint32_t u32(const std::vector<char>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

TEST(RecordAudio, ADeathInTheFirstLevelWithMusicNeverClips) {
    const fs::path dir = fs::temp_directory_path() / ("tamberlo-audio-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << R"({"pref_music_enabled": 1, "pref_sound_enabled": 1})";
    const std::string wav = (dir / "la1.wav").string();
    const std::string cmd =
        std::string("'") + TAMBERLO_SIM_EXE + "' --scene LA1 --frames 1500 --prefs '" +
        (dir / "prefs.json").string() + "' --record-audio '" + wav + "' >/dev/null 2>&1";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;

    std::ifstream in(wav, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
    fs::remove_all(dir);
    ASSERT_GE(b.size(), 44u);
    ASSERT_EQ(std::string(b.data(), 4), "RIFF");
    ASSERT_EQ(std::string(b.data() + 8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(b, 24), 44100u);             // sample rate
    EXPECT_EQ(u32(b, 32) & 0xffffu, 2u);       // block: one 16-bit sample
    EXPECT_EQ(u32(b, 40), 44100u * 25u * 2u);  // 1500 frames of 1/60 s
    std::vector<std::int16_t> s((b.size() - 44) / 2);
    std::memcpy(s.data(), b.data() + 44, s.size() * 2);

    int full = 0;
    for (std::int16_t v : s) full += v >= 32767 || v <= -32767;
    EXPECT_EQ(full, 0) << "samples at full scale";
    // The runners die at about nine seconds, the death's tune takes four, then the game menu.
    auto peak = [&](std::size_t from, std::size_t to) {
        int p = 0;
        for (std::size_t i = from * 44100; i < std::min(s.size(), to * 44100); ++i)
            p = std::max(p, std::abs(static_cast<int>(s[i])));
        return p;
    };
    EXPECT_GT(peak(0, 9), 3000) << "the level's music and jumps are heard";
    EXPECT_GT(peak(10, 14), 3000) << "the death is heard";
    const int menu = peak(17, 25);
    EXPECT_GT(menu, 2000) << "the level's music plays on under the game menu";
    EXPECT_LT(menu, peak(2, 9) * 6 / 10) << "turned down";
}

}  // namespace
