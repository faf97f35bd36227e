#pragma once
// The server side of one partner's connection, without the socket: each received line gives the
// reply to send and whether the connection is to be closed. The server keeps one per partner and
// asks it which items the partner is advised on.

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>

#include "remote/LinkTransport.h"

namespace qrt::link {

class LinkServerSession {
public:
    explicit LinkServerSession(const ItemSource& items) : items_(items) {}

    struct Outcome {
        QByteArray Reply; // nothing to send when empty
        bool Close = false;
    };

    // One line as received, without its end. Blank lines are ignored.
    Outcome HandleLine(QByteArrayView line);
    // The partner sent a line over the limit.
    static Outcome LineTooLong();

    bool Connected() const { return connected_; }
    bool IsAdvised(const QString& item) const { return advised_.contains(item); }
    qsizetype AdviseCount() const { return advised_.size(); }

private:
    std::optional<QString> ValueOf(const QString& item) const;

    const ItemSource& items_;
    bool connected_ = false;
    QSet<QString> advised_;
};

} // namespace qrt::link
