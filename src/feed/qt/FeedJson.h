#pragma once
// The JSON form of the live feed, shared by every network output (the browser scoreboard's
// messages and the broker's payloads), so a consumer reads the same fields wherever it meets them.
// Every object carries "type"; times are hundredths of a second as numbers, plus the text the
// program shows. The field list is documented with the outputs (docs/).

#include <QByteArray>
#include <QJsonObject>

#include "feed/LiveFeed.h"

namespace qrt::feedjson {

// {"type":"time", "phase", "digits", "runTime", "format", "running", "colour", "status", "text",
//  "modules"}
QJsonObject Refresh(const FeedRefresh& refresh);
// {"type":"state", "from", "to", "runTime"}
QJsonObject StateChange(const FeedStateChange& change);
// {"type":"result", "kind", "run", "id", "at", "saved", "text", "endTime", "endTimeText", "splits",
//  "splitTexts", "speed", "points"}; "speed" and "points" are null when their frame is off.
QJsonObject Result(const FeedResult& result);
// {"type":"snapshot", "time": Refresh, "result": Result or null}
QJsonObject Snapshot(const FeedSnapshot& snapshot);

// One compact line of JSON (UTF-8, no line end).
QByteArray Compact(const QJsonObject& object);

} // namespace qrt::feedjson
