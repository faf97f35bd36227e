// What a request gets before anything is read: the fixed paths, GET only, and with a token
// required, 403 for any request without the right one, whatever its path.

#include "web/WebAccess.h"

#include <gtest/gtest.h>

namespace qrt::web {
namespace {

// The expected token that is passed to Decide in every case.
const std::string kToken = "0123456789abcdef0123456789abcdef";

// One request: its method and path, the token it carries (nullopt when it sends none), whether a
// token is required, and the verdict expected.
struct AccessCase {
    const char* method;
    const char* path;
    std::optional<std::string> token;
    bool required;
    WebVerdict verdict;
};

// The rows show the order of the checks. When a token is required, a missing, wrong or empty token
// is Forbidden whatever the method or path. Next, a method other than GET is refused even on an
// unknown path (DELETE /nothing). Only then is the path looked up.
TEST(WebAccess, DecidesByTokenThenMethodThenPath) {
    const AccessCase cases[] = {
        {"GET", "/", std::nullopt, false, WebVerdict::Serve},
        {"GET", "/overlay", std::nullopt, false, WebVerdict::Serve},
        {"GET", "/api/status", std::nullopt, false, WebVerdict::Serve},
        {"GET", "/api/live", std::nullopt, false, WebVerdict::Serve},
        {"GET", "/nothing", std::nullopt, false, WebVerdict::NotFound},
        {"GET", "/../etc/passwd", std::nullopt, false, WebVerdict::NotFound},
        {"GET", "/index.html", std::nullopt, false, WebVerdict::NotFound},
        {"GET", "/api/", std::nullopt, false, WebVerdict::NotFound},
        {"POST", "/api/status", std::nullopt, false, WebVerdict::MethodNotAllowed},
        {"DELETE", "/nothing", std::nullopt, false, WebVerdict::MethodNotAllowed},
        // On the network: the token first, so a stranger learns nothing, not even the paths.
        {"GET", "/", std::nullopt, true, WebVerdict::Forbidden},
        {"GET", "/", std::string("wrong"), true, WebVerdict::Forbidden},
        {"GET", "/nothing", std::nullopt, true, WebVerdict::Forbidden},
        {"POST", "/", std::nullopt, true, WebVerdict::Forbidden},
        {"GET", "/", std::string(""), true, WebVerdict::Forbidden},
        {"GET", "/", kToken, true, WebVerdict::Serve},
        {"GET", "/api/live", kToken, true, WebVerdict::Serve},
        {"GET", "/nothing", kToken, true, WebVerdict::NotFound},
        {"POST", "/", kToken, true, WebVerdict::MethodNotAllowed},
    };
    for (const AccessCase& c : cases) {
        // The view points into the case's own string, which outlives the call to Decide.
        const std::optional<std::string_view> token =
            c.token ? std::optional<std::string_view>(*c.token) : std::nullopt;
        // The failure message names the row's method, path, token and requirement.
        EXPECT_EQ(Decide(c.method, c.path, token, c.required, kToken), c.verdict)
            << c.method << " " << c.path << " token " << (c.token ? *c.token : "-") << " required " << c.required;
    }
}

TEST(WebAccess, EveryPageAndAssetNamesAResourceFileAndAType) {
    for (const WebResource& r : WebResources()) {
        // The pointer comparison shows that looking up a resource's own path returns that very
        // entry.
        EXPECT_EQ(FindWebResource(r.Path), &r);
        EXPECT_FALSE(r.MimeType.empty()) << r.Path;
        const bool file = r.Content == WebContent::Page || r.Content == WebContent::Asset;
        // A file name is required exactly for pages and assets, and only for them.
        EXPECT_EQ(!r.File.empty(), file) << r.Path;
    }
}

} // namespace
} // namespace qrt::web
