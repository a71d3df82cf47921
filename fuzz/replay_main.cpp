// Runs a fuzz target over saved inputs without libFuzzer, so every target is built and
// run by the ordinary test suite: replay FILE_OR_FOLDER...
// A broken invariant aborts, which fails the test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_named(int argc, char** argv)
{
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        if (!fs::is_directory(path)) {
            files.push_back(path);
            continue;
        }
        for (const auto& entry : fs::directory_iterator(path))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Runs one input from a buffer of exactly its size (never a null pointer, as libFuzzer
// guarantees), so a sanitizer sees any read past its end.
bool replay(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto buffer = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(bytes.size(), 1));
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    LLVMFuzzerTestOneInput(buffer.get(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const auto files = inputs_named(argc, argv);
    if (files.empty()) {
        std::fputs("usage: replay FILE_OR_FOLDER... (no inputs found)\n", stderr);
        return 2;
    }
    for (const auto& file : files)
        if (!replay(file))
            return 1;
    std::printf("%zu inputs ran clean\n", files.size());
    return 0;
}
