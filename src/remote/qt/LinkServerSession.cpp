/*
 * Turns each received line of one partner into a reply, keeping whether the topic was accepted and
 * which items the partner is advised on.
 */
#include "remote/qt/LinkServerSession.h"

#include "remote/qt/LinkWire.h"

namespace qrt::link {

std::optional<QString> LinkServerSession::ValueOf(const QString& item) const {
    const auto value = items_.Value(item.toStdString());
    if (!value)
        return std::nullopt;
    return QString::fromStdString(*value);
}

LinkServerSession::Outcome LinkServerSession::LineTooLong() {
    return {ErrorLine(kLineTooLong), true};
}

LinkServerSession::Outcome LinkServerSession::HandleLine(QByteArrayView line) {
    if (line.trimmed().isEmpty())
        return {};
    const Decoded decoded = Decode(line);
    if (!decoded.Msg)
        return {ErrorLine(decoded.Error), true};
    const Message& m = *decoded.Msg;
    switch (m.Kind) {
    case Op::Connect: {
        // A connect to a wrong topic also ends an accepted one: the flag and the advises are
        // cleared, but the connection stays open with only an error reply.
        if (m.Topic.toStdString() != items_.Topic()) {
            connected_ = false;
            advised_.clear();
            return {ErrorLine(kNoTopic)};
        }
        connected_ = true;
        Message reply;
        reply.Kind = Op::Connected;
        reply.Topic = m.Topic;
        return {Encode(reply)};
    }
    case Op::Request:
    case Op::Advise: {
        if (!connected_)
            return {ErrorLine(kNoTopic)};
        const auto value = ValueOf(m.Item);
        if (!value)
            return {ErrorLine(kNoItem, m.Item)};
        // Advise answers with the current value at once, like request; the set ignores repeated
        // advises of one item.
        if (m.Kind == Op::Advise)
            advised_.insert(m.Item);
        return {DataLine(m.Item, *value)};
    }
    case Op::Unadvise:
        // Unadvise needs no accepted topic and sends no reply, even for an item that was never
        // advised.
        advised_.remove(m.Item);
        return {};
    case Op::Connected:
    case Op::Data:
    case Op::Error:
        // These fall through to the unknown-op error, which closes the connection.
        break; // a partner's replies, not requests to a server
    }
    return {ErrorLine(kUnknownOp), true};
}

} // namespace qrt::link
