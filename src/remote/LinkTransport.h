#pragma once
// The port through which the remote links reach other programs: client conversations (one hot
// link per link number) and the result server. The program's implementation speaks the local
// link protocol (remote/qt); tests use a fake.
//
// Contract: every call runs on the UI thread. Events are delivered from the event loop only,
// never from inside Open, Close or any server call, and only for the conversation a link opened
// last: after Close (or a new Open) nothing more arrives from the old one.

#include <optional>
#include <string>
#include <string_view>

#include "remote/LinkTypes.h"

namespace qrt {

// What happens to the client conversations.
class LinkEvents {
public:
    virtual ~LinkEvents() = default;
    // The partner took the topic and the item; the item's current value follows as OnLinkData.
    virtual void OnLinkOpened(int link) = 0;
    // A value of the linked item: the current one right after opening, then every new one.
    virtual void OnLinkData(int link, std::string_view value) = 0;
    // The conversation ended before it was opened: no partner, or the partner hung up at once.
    virtual void OnLinkUnreachable(int link) = 0;
    // The partner ended an opened conversation ("link closed").
    virtual void OnLinkClosed(int link) = 0;
    // The partner answered the connect or the advise with an error, or broke the protocol
    // ("link error"). The conversation is over.
    virtual void OnLinkError(int link) = 0;
};

// The items a server offers, under one topic.
class ItemSource {
public:
    virtual ~ItemSource() = default;
    virtual std::string_view Topic() const = 0;
    // The current value of an item; nothing for an item that does not exist.
    virtual std::optional<std::string> Value(std::string_view item) const = 0;
};

class LinkTransport {
public:
    virtual ~LinkTransport() = default;
    // Where events go; nullptr stops them.
    virtual void SetEvents(LinkEvents* events) = 0;

    // Client side. Open ends the link's old conversation, then connects to the application, asks
    // for the topic and advises the item. False when that fails at once (no partner runs under
    // that application name); everything later arrives as events.
    virtual bool Open(int link, const LinkAddress& address) = 0;
    // Ends the link's conversation, if any. No event follows.
    virtual void Close(int link) = 0;

    // Server side. Offers `items` under the application name until StopServing; the source must
    // outlive that. Gives a message (German, for the operator) when the name cannot be served,
    // for example because another running program serves it.
    virtual std::optional<std::string> Serve(std::string_view application, const ItemSource& items) = 0;
    // An item was written: its value goes to every partner advised on it, changed or not.
    virtual void ItemWritten(std::string_view item, std::string_view value) = 0;
    virtual void StopServing() = 0;
};

} // namespace qrt
