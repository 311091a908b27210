// SPDX-License-Identifier: MIT
// The module's one entry, shodovac_check, and the byte source over the
// worker's files: the bytes are asked of JavaScript (Module.shodovacSources,
// set by worker.js or node-check.js), a piece at a time, into the engine's own
// buffer.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "web/engine/WebCheck.h"

// clang-format off
EM_JS(int, shodovac_js_open, (int source), {
    return Module.shodovacSources.open(source);
});
EM_JS(int, shodovac_js_read, (int source, char* buf, int n), {
    return Module.shodovacSources.read(source, HEAPU8.subarray(buf, buf + n));
});
EM_JS(double, shodovac_js_size, (int source), {
    return Module.shodovacSources.size(source);
});
EM_JS(void, shodovac_js_close, (int source), {
    Module.shodovacSources.close(source);
});
// clang-format on

namespace {

/// One of the worker's files; a read that JavaScript could not do is EIO.
class TJsSource final : public TByteSource {
public:
    explicit TJsSource(int Source) : source_(Source) {}
    ~TJsSource() override {
        if (open_) shodovac_js_close(source_);
    }
    TJsSource(const TJsSource&) = delete;
    TJsSource& operator=(const TJsSource&) = delete;

    std::ptrdiff_t Read(char* buf, std::size_t n) override {
        const int want = n > kMaxRead ? kMaxRead : static_cast<int>(n);
        const int got = shodovac_js_read(source_, buf, want);
        return got < 0 ? -EIO : got;
    }
    int Close() override {
        if (open_) shodovac_js_close(source_);
        open_ = false;
        return 0;
    }
    [[nodiscard]] std::uint64_t SizeHint() const override {
        const double size = shodovac_js_size(source_);
        return size > 0 ? static_cast<std::uint64_t>(size) : 0;
    }

private:
    static constexpr std::size_t kMaxRead = 1 << 30;
    int source_;
    bool open_ = true;
};

}  // namespace

extern "C" {

/// Checks the request (JSON, UTF-8) and returns the report (JSON, UTF-8), to
/// be given back to shodovac_free.
EMSCRIPTEN_KEEPALIVE char* shodovac_check(const char* Request) {
    const nlohmann::json request = nlohmann::json::parse(Request, nullptr, false);
    const nlohmann::json report =
        CheckRequest(request, [](int source, int* error) -> std::unique_ptr<TByteSource> {
            if (const int e = shodovac_js_open(source); e != 0) {
                *error = EIO;
                return nullptr;
            }
            return std::make_unique<TJsSource>(source);
        });
    const std::string text = report.dump();
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

EMSCRIPTEN_KEEPALIVE void shodovac_free(char* Report) {
    std::free(Report);
}
}
