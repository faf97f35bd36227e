#pragma once
// The broker's payloads: the scoreboard's JSON (feed/qt/FeedJson.h) with the fields of our own on a
// copy, so a consumer reads the same fields on both. Compact UTF-8 JSON, one object each.
//   result:  FeedJson's "result" + "seq", "station"; "id" is the result's id (RecordId, or the
//            content id while the journal gives none)
//   status:  FeedJson's "snapshot" ({"time": ..., "result": ...}) + "station"
//   online:  {"type":"online","station":...,"online":true|false}
// Reentrant: built on the publisher's thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "feed/LiveFeed.h"

namespace qrt::mqtt {

std::string ResultPayload(const FeedResult& result, std::uint64_t seq, std::string_view station,
                          std::string_view id);
std::string StatusPayload(const FeedRefresh& refresh, const std::optional<FeedResult>& lastResult,
                          std::string_view station);
std::string OnlinePayload(std::string_view station, bool online);

} // namespace qrt::mqtt
