#pragma once
// A throw-away data folder for tests that load scenes by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class SceneDir {
  public:
    SceneDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("tamberlo_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "scenes");
        std::filesystem::create_directories(path_ / "templates");
    }
    ~SceneDir() { std::filesystem::remove_all(path_); }
    SceneDir(const SceneDir&) = delete;
    SceneDir& operator=(const SceneDir&) = delete;

    // A scene holding one object named "Scene" + name, so a test can tell which scene is up.
    void addMarkerScene(const std::string& name) {
        addScene(name, R"({"objects": [{"name": "Scene)" + name + R"("}]})");
    }
    void addScene(const std::string& name, const std::string& json) {
        std::ofstream(path_ / "scenes" / (name + ".json")) << json;
    }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};
