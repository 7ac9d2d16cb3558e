#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace karvo::test {

// A fresh folder for the running test under KARVO_TEST_TMP. ctest runs every
// test case as its own process in parallel, so each case gets its own name.
inline std::filesystem::path freshTestDir() {
    const char* base = std::getenv("KARVO_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace karvo::test
