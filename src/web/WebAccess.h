#pragma once
// What the scoreboard server answers to a request, before anything is read or sent: the fixed table
// of paths it serves (pages compiled into the program, the JSON snapshots, the live socket) and the
// access rule. Nothing else exists: no file from disk, no directory, no request that changes state.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qrt::web {

enum class WebContent : std::uint8_t {
    Page,       // an HTML page of the resources; the access token is put into its links
    Asset,      // a style sheet or script of the resources
    Status,     // /api/status: the snapshot as JSON
    Results,    // /api/results: today's results as JSON
    Live,       // /api/live: the WebSocket
};

struct WebResource {
    std::string_view Path;     // the request path
    WebContent Content;
    std::string_view File;     // the resource file under the pages' prefix (pages and assets)
    std::string_view MimeType; // of the answer
};

// Every path the server answers; the rest is 404.
std::span<const WebResource> WebResources();
const WebResource* FindWebResource(std::string_view path);

enum class WebVerdict : std::uint8_t {
    Serve,
    Forbidden,        // 403: the token is required and missing or wrong
    NotFound,         // 404
    MethodNotAllowed, // 405: only GET reads
};

// With a token required, a request without the right one is refused before its path is looked at,
// so a stranger learns nothing, not even which paths exist. `token` is the request's "token" query
// value (nothing when absent).
WebVerdict Decide(std::string_view method, std::string_view path, std::optional<std::string_view> token,
                  bool tokenRequired, std::string_view expectedToken);

} // namespace qrt::web
