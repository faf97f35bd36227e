/*
 * Holds the fixed table of served paths and judges each request by it. FindWebResource looks a
 * path up in the table. Decide applies the token check first, then the method, then the path. The
 * server's plain answers and its WebSocket handshakes both go through Decide.
 */
#include "web/WebAccess.h"

#include <algorithm>
#include <array>

#include "web/WebSettings.h"

namespace qrt::web {

namespace {

constexpr std::string_view kHtml = "text/html; charset=utf-8";
constexpr std::string_view kCss = "text/css; charset=utf-8";
constexpr std::string_view kJs = "text/javascript; charset=utf-8";
constexpr std::string_view kJson = "application/json";

// Paths match the request path exactly, without its query. A page's or asset's File is read under
// the server's resource prefix; the API entries have no file.
constexpr std::array<WebResource, 13> kResources = {{
    {"/", WebContent::Page, "scoreboard.html", kHtml},
    {"/overlay", WebContent::Page, "overlay.html", kHtml},
    {"/results", WebContent::Page, "results.html", kHtml},
    {"/scoreboard.css", WebContent::Asset, "scoreboard.css", kCss},
    {"/overlay.css", WebContent::Asset, "overlay.css", kCss},
    {"/results.css", WebContent::Asset, "results.css", kCss},
    {"/time.js", WebContent::Asset, "time.js", kJs},
    {"/live.js", WebContent::Asset, "live.js", kJs},
    {"/scoreboard.js", WebContent::Asset, "scoreboard.js", kJs},
    {"/results.js", WebContent::Asset, "results.js", kJs},
    {"/api/status", WebContent::Status, "", kJson},
    {"/api/results", WebContent::Results, "", kJson},
    {"/api/live", WebContent::Live, "", kJson},
}};

} // namespace

std::span<const WebResource> WebResources() {
    return kResources;
}

// Linear search with exact comparison, so "/results/" or "/Results" finds nothing and gets 404.
const WebResource* FindWebResource(std::string_view path) {
    const auto it = std::find_if(kResources.begin(), kResources.end(),
                                 [path](const WebResource& r) { return r.Path == path; });
    return it == kResources.end() ? nullptr : &*it;
}

WebVerdict Decide(std::string_view method, std::string_view path, std::optional<std::string_view> token,
                  bool tokenRequired, std::string_view expectedToken) {
    // With tokenRequired false the token is not looked at. Example with a token required: HEAD /
    // with the right token gives 405, GET /missing with it gives 404, and either one without it
    // gives 403.
    if (tokenRequired && !(token && TokensEqual(*token, expectedToken)))
        return WebVerdict::Forbidden;
    if (method != "GET")
        return WebVerdict::MethodNotAllowed;
    return FindWebResource(path) ? WebVerdict::Serve : WebVerdict::NotFound;
}

} // namespace qrt::web
