#pragma once
// Whole-file reads and writes for tests that set up and inspect files on disk.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_files {

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace test_files
