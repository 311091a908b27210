// SPDX-License-Identifier: MIT
// The module's entries, shodovac_check and shodovac_assignment, and the byte
// source over the worker's files: the bytes are asked of JavaScript
// (Module.shodovacSources, set by worker.js or node-check.js), a piece at a
// time, into the engine's own buffer.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "web/engine/WebAssignment.h"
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

/// The settings of the assignment read last, over which the checks' settings
/// are given, as a window's hidden ones are; the defaults when it has none.
TCheckSettings gAssignmentSettings;

/// Text as the module hands it back: malloc'd, for shodovac_free.
char* Handed(const nlohmann::json& Json) {
    const std::string text = Json.dump();
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

extern "C" {

/// Checks the request (JSON, UTF-8) and returns the report (JSON, UTF-8), to
/// be given back to shodovac_free.
EMSCRIPTEN_KEEPALIVE char* shodovac_check(const char* Request) {
    const nlohmann::json request = nlohmann::json::parse(Request, nullptr, false);
    const nlohmann::json report = CheckRequest(
        request,
        [](int source, int* error) -> std::unique_ptr<TByteSource> {
            if (const int e = shodovac_js_open(source); e != 0) {
                *error = EIO;
                return nullptr;
            }
            return std::make_unique<TJsSource>(source);
        },
        gAssignmentSettings);
    return Handed(report);
}

/// An assignment's request (JSON, UTF-8), answered in JSON (web/engine/README.md):
/// {"op": "read", "path", "shown"} reads the one at path in the module's file
/// system, whose settings the checks then take as their base; {"op": "forget"}
/// goes back to the defaults; {"op": "write", "path", "draft"} writes one for
/// the teacher's page; {"op": "options"} gives the option table.
EMSCRIPTEN_KEEPALIVE char* shodovac_assignment(const char* Request) {
    const nlohmann::json request = nlohmann::json::parse(Request, nullptr, false);
    const std::string op = request.is_object() ? request.value("op", "") : "";
    try {
        if (op == "read") {
            TCheckSettings settings;
            nlohmann::json read =
                AssignmentJson(request.value("path", ""), request.value("shown", ""), settings);
            gAssignmentSettings = settings;
            return Handed(read);
        }
        if (op == "forget") {
            gAssignmentSettings = TCheckSettings{};
            return Handed({{"ok", true}});
        }
        if (op == "write")
            return Handed(WriteAssignmentJson(request.value("draft", nlohmann::json::object()),
                                              request.value("path", "")));
        if (op == "options") return Handed({{"ok", true}, {"options", OptionTableJson()}});
    } catch (const std::exception& e) {
        return Handed({{"ok", false}, {"error", e.what()}});
    }
    return Handed({{"ok", false}, {"error", "unknown request"}});
}

EMSCRIPTEN_KEEPALIVE void shodovac_free(char* Report) {
    std::free(Report);
}
}
