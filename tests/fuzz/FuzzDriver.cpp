// Runs a fuzz target without libFuzzer: every seed once, then a fixed number of mutations of the
// seeds from a fixed random seed, so the test suite gives the same inputs on every machine.
// Builds with clang's libFuzzer (scripts/test --sanitize) use libFuzzer's own main instead.
//   usage: <target> [--runs N] SEED_DIR_OR_FILE...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::string> ReadSeeds(const std::vector<std::string>& places) {
    namespace fs = std::filesystem;
    std::vector<std::string> seeds;
    auto add = [&](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const auto& place : places) {
        if (fs::is_directory(place)) {
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(place))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) add(f);
        } else {
            add(place);
        }
    }
    return seeds;
}

// Pieces that break loaders in interesting ways when dropped into a valid document.
const char* const kTokens[] = {"1e400",   "-1e400", "NaN",
                               "null",    "\"",     "{",
                               "}",       "[",      "]",
                               ",",       ":",      "0x10",
                               "1e20",    "-1",     "\xEF\xBB\xBF",
                               "\\u0000", "\n",     "18446744073709551616"};

std::string Mutate(std::string s, std::mt19937& rng) {
    auto pick = [&](size_t n) {
        return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0;
    };
    const int steps = 1 + static_cast<int>(pick(4));
    for (int i = 0; i < steps; ++i) {
        const size_t at = pick(s.size() + 1);
        switch (pick(5)) {
            case 0:
                if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1 << pick(8));
                break;
            case 1: s.insert(at, kTokens[pick(std::size(kTokens))]); break;
            case 2: s.erase(at, pick(16)); break;
            case 3: s.resize(at); break;
            case 4: s.insert(at, s.substr(pick(s.size() + 1), pick(32))); break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 1000;
    std::vector<std::string> places;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::strtol(argv[++i], nullptr, 10);
        else
            places.push_back(a);
    }
    const std::vector<std::string> seeds = ReadSeeds(places);
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds in the given places\n");
        return 2;
    }
    auto run = [](const std::string& input) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    };
    for (const auto& s : seeds) run(s);
    std::mt19937 rng(1);
    for (long i = 0; i < runs; ++i) run(Mutate(seeds[i % seeds.size()], rng));
    std::printf("%zu seeds and %ld mutations ran\n", seeds.size(), runs);
    return 0;
}
