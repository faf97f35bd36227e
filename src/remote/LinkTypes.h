#pragma once
// Names shared by the remote links: which link, its address, and the limits of the link protocol.

#include <cstddef>
#include <string>

namespace qrt {

// The three client links, in the order the timer paces them (the engine's link numbers).
enum class RemoteLink : int { Text = 0, Display = 1, Distance = 2 };
inline constexpr int kRemoteLinkCount = 3;

// Application, topic and item of a hot link.
struct LinkAddress {
    std::string App;
    std::string Topic;
    std::string Item;
    bool operator==(const LinkAddress&) const = default;
};

// Limits of the link protocol, the same for servers and clients.
inline constexpr std::size_t kMaxLinkLineBytes = 64 * 1024; // one message line, without its end
inline constexpr int kMaxLinkConnections = 64;              // partners of one server at a time
inline constexpr int kLinkConnectTimeoutMs = 5000; // a partner that has not connected by then is dropped
inline constexpr std::size_t kMaxUnreadLinkOutput =
    1024 * 1024; // a partner that lets more pile up is dropped

} // namespace qrt
