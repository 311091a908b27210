// SPDX-License-Identifier: MIT
#pragma once
// A temporary folder for loader tests, removed with its content. Names and
// paths go in and out as UTF-8, the text the core takes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

/// A path from UTF-8 text, and back (on Windows std::string would mean the ANSI code page).
inline std::filesystem::path PathFromUtf8(std::string_view s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}
inline std::string Utf8Of(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return {s.begin(), s.end()};
}

class TTempDir {
public:
    TTempDir() {
#ifdef _WIN32
        // No mkdtemp: a random name, and creating a folder that exists fails.
        std::random_device random;
        for (int tries = 0; path_.empty(); ++tries) {
            if (tries == 100) throw std::runtime_error("no temporary folder");
            const auto p =
                std::filesystem::temp_directory_path() / ("shodovac-" + std::to_string(random()));
            if (std::filesystem::create_directory(p)) path_ = p;
        }
#else
        std::string tmpl = (std::filesystem::temp_directory_path() / "shodovac-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
#endif
    }
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    /// Writes bytes to a file in the folder and returns its path.
    std::string Write(const std::string& name, std::string_view bytes) const {
        const auto p = path_ / PathFromUtf8(name);
        std::ofstream(p, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return Utf8Of(p);
    }

private:
    std::filesystem::path path_;
};
