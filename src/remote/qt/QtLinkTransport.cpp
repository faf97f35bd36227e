/*
 * Implements the transport with one LinkConversation per link and at most one LinkServer. Open
 * starts a conversation and connects its four signals to lambdas that capture that conversation's
 * pointer, then opens the topic and advises the item. Each lambda first checks IsCurrent, so a
 * signal from a replaced or finished conversation is dropped. Every path that reports an error or
 * a close calls Finish before the event, so the listener already sees the link free and may reopen
 * it. Serve, ItemWritten and StopServing pass through to the server.
 */
#include "remote/qt/QtLinkTransport.h"

#include "remote/qt/LinkConversation.h"
#include "remote/qt/LinkServer.h"

namespace qrt::link {

QtLinkTransport::QtLinkTransport(QObject* parent) : QObject(parent) {}

QtLinkTransport::~QtLinkTransport() {
    // Cleared first so that the Close calls below, and anything they set off, send no event to a
    // listener that may already be gone.
    events_ = nullptr;
    for (int link = 0; link < kRemoteLinkCount; ++link)
        Close(link);
    StopServing();
}

bool QtLinkTransport::IsCurrent(int link, const LinkConversation* conversation) const {
    return clients_[static_cast<std::size_t>(link)].Conversation == conversation;
}

bool QtLinkTransport::Open(int link, const LinkAddress& address) {
    if (link < 0 || link >= kRemoteLinkCount)
        return false;
    // Replaces any conversation still on this link, whose later signals then fail IsCurrent.
    Close(link);
    auto* conversation = new LinkConversation(this);
    auto& client = clients_[static_cast<std::size_t>(link)];
    client = Client{conversation, QString::fromStdString(address.Item), false};

    connect(conversation, &LinkConversation::dataReceived, this,
            [this, link, conversation](const QString& item, const QString& value) {
                auto& c = clients_[static_cast<std::size_t>(link)];
                if (!IsCurrent(link, conversation) || item != c.Item || events_ == nullptr)
                    return;
                // The first data for the advised item is what marks the link opened, so
                // OnLinkOpened always comes before the first OnLinkData.
                if (!c.Opened) {
                    c.Opened = true;
                    events_->OnLinkOpened(link);
                    // The open callback may close or reopen this link, or clear the events, so the
                    // check is repeated before the value goes out.
                    if (!IsCurrent(link, conversation) || events_ == nullptr)
                        return;
                }
                events_->OnLinkData(link, value.toStdString());
            });
    connect(conversation, &LinkConversation::errorReceived, this, [this, link, conversation] {
        if (!IsCurrent(link, conversation))
            return;
        Finish(link);
        if (events_ != nullptr)
            events_->OnLinkError(link);
    });
    connect(conversation, &LinkConversation::protocolViolated, this, [this, link, conversation] {
        if (!IsCurrent(link, conversation))
            return;
        Finish(link);
        if (events_ != nullptr)
            events_->OnLinkError(link);
    });
    connect(conversation, &LinkConversation::closedByPartner, this, [this, link, conversation] {
        if (!IsCurrent(link, conversation))
            return;
        // Read before Finish resets the slot. A conversation that ends before any data arrived is
        // reported as unreachable, not closed.
        const bool opened = clients_[static_cast<std::size_t>(link)].Opened;
        Finish(link);
        if (events_ == nullptr)
            return;
        if (opened)
            events_->OnLinkClosed(link);
        else
            events_->OnLinkUnreachable(link);
    });

    if (!conversation->Open(QString::fromStdString(address.App), QString::fromStdString(address.Topic))) {
        // Finish is called here rather than Close because the link is already known to be in
        // range.
        Finish(link);
        return false;
    }
    conversation->Advise(client.Item);
    return true;
}

void QtLinkTransport::Finish(int link) {
    auto& client = clients_[static_cast<std::size_t>(link)];
    if (client.Conversation == nullptr)
        return;
    LinkConversation* conversation = std::exchange(client.Conversation, nullptr);
    client = Client{};
    conversation->disconnect(this);
    conversation->Close();
    conversation->deleteLater(); // it may be signalling right now
}

void QtLinkTransport::Close(int link) {
    if (link < 0 || link >= kRemoteLinkCount)
        return;
    Finish(link);
}

std::optional<std::string> QtLinkTransport::Serve(std::string_view application, const ItemSource& items) {
    // Only one server exists at a time. The previous one is closed before the new one listens, so
    // after a listen error nothing is serving.
    StopServing();
    auto server = std::make_unique<LinkServer>(items);
    if (auto error = server->Listen(QString::fromUtf8(application.data(), qsizetype(application.size()))))
        return error->toStdString();
    server_ = std::move(server);
    return std::nullopt;
}

void QtLinkTransport::ItemWritten(std::string_view item, std::string_view value) {
    if (server_ == nullptr)
        return;
    server_->Publish(QString::fromUtf8(item.data(), qsizetype(item.size())),
                     QString::fromUtf8(value.data(), qsizetype(value.size())));
}

void QtLinkTransport::StopServing() {
    if (server_ != nullptr)
        server_->Close();
    server_.reset();
}

} // namespace qrt::link
