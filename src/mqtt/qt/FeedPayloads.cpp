/*
 * Builds the broker's three JSON payloads: the scoreboard's result and snapshot objects with seq,
 * station and id added, and a small online object, each serialized compactly into a std::string.
 */
#include "mqtt/qt/FeedPayloads.h"

#include "feed/qt/FeedJson.h"

namespace qrt::mqtt {

namespace {

QString Str(std::string_view s) {
    // The size is passed explicitly, so views without a terminating null convert correctly.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string Bytes(const QJsonObject& object) {
    return feedjson::Compact(object).toStdString();
}

} // namespace

std::string ResultPayload(const FeedResult& result, std::uint64_t seq, std::string_view station,
                          std::string_view id) {
    QJsonObject o = feedjson::Result(result);
    // QJsonObject::insert replaces a key of the same name, so these fields win over any the
    // scoreboard object already has.
    o.insert(QStringLiteral("seq"), static_cast<qint64>(seq));
    o.insert(QStringLiteral("station"), Str(station));
    o.insert(QStringLiteral("id"), Str(id));
    return Bytes(o);
}

std::string StatusPayload(const FeedRefresh& refresh, const std::optional<FeedResult>& lastResult,
                          std::string_view station) {
    QJsonObject o = feedjson::Snapshot(FeedSnapshot{refresh, lastResult});
    o.insert(QStringLiteral("station"), Str(station));
    return Bytes(o);
}

std::string OnlinePayload(std::string_view station, bool online) {
    return Bytes(QJsonObject{{"type", "online"}, {"station", Str(station)}, {"online", online}});
}

} // namespace qrt::mqtt
