#pragma once
// The program's LinkTransport on the local link protocol: three client conversations (one per
// link number) through LinkConversation and the result server through LinkServer. Non-blocking;
// events come from the event loop and only from a link's current conversation.

#include <array>
#include <memory>

#include <QObject>
#include <QString>

#include "remote/LinkTransport.h"

namespace qrt::link {

class LinkConversation;
class LinkServer;

class QtLinkTransport final : public QObject, public LinkTransport {
    Q_OBJECT
public:
    explicit QtLinkTransport(QObject* parent = nullptr);
    ~QtLinkTransport() override;

    void SetEvents(LinkEvents* events) override { events_ = events; }
    bool Open(int link, const LinkAddress& address) override;
    void Close(int link) override;
    std::optional<std::string> Serve(std::string_view application, const ItemSource& items) override;
    void ItemWritten(std::string_view item, std::string_view value) override;
    void StopServing() override;

    // The server while one is serving, else nullptr (for status and tests).
    LinkServer* Server() const { return server_.get(); }

private:
    struct Client {
        LinkConversation* Conversation = nullptr;
        QString Item;
        bool Opened = false;
    };
    // Ends the link's conversation before its last event goes out.
    void Finish(int link);
    bool IsCurrent(int link, const LinkConversation* conversation) const;

    std::array<Client, kRemoteLinkCount> clients_{};
    std::unique_ptr<LinkServer> server_;
    LinkEvents* events_ = nullptr;
};

} // namespace qrt::link
