/*
 * Turns the live feed's refresh, state change, result and snapshot values into Qt JSON objects,
 * each tagged with "type", and serialises one object as a compact byte line. Strings pass through
 * as UTF-8, run phases as their RunStateCode text, the time format as its pattern name and the
 * colour as a hex string. A result carries every time twice: as raw hundredths and as ShownTime
 * text in the result's own format. A snapshot nests a refresh object and the last result, or null
 * when there is none.
 */
#include "feed/qt/FeedJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "feed/ShownTime.h"

namespace qrt::feedjson {

namespace {

QString Str(const std::string& s) {
    // The length is passed explicitly, so the whole std::string is converted, including any
    // embedded zero bytes.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString Code(RunState state) {
    const auto code = RunStateCode(state);
    return QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
}

QString FormatName(int timeFormat) {
    // Any value other than kTimeFormatSeconds is named as the minutes pattern.
    return timeFormat == kTimeFormatSeconds ? QStringLiteral("ssss.hh") : QStringLiteral("mm:ss.hh");
}

// "#rrggbb" from a colour held as blue x 65536 + green x 256 + red.
QString Hex(Colour c) {
    // Each part is padded to two lowercase hex digits: red 255, green 0 and blue 16 give
    // "#ff0010".
    return QStringLiteral("#%1%2%3")
        .arg(ColourRedPart(c), 2, 16, QLatin1Char('0'))
        .arg(ColourGreenPart(c), 2, 16, QLatin1Char('0'))
        .arg(ColourBluePart(c), 2, 16, QLatin1Char('0'));
}

} // namespace

QJsonObject Refresh(const FeedRefresh& r) {
    QJsonArray modules;
    for (const auto& m : r.Modules)
        modules.append(Str(m));
    return QJsonObject{
        {"type", "time"},
        {"phase", Code(r.Phase)},
        {"digits", Str(r.Digits)},
        {"runTime", r.RunTime},
        {"format", FormatName(r.TimeFormat)},
        {"running", r.Phase == RunState::Run},
        {"colour", Hex(r.DigitColour)},
        {"status", Str(r.Status)},
        {"text", Str(r.NameText)},
        {"modules", modules},
    };
}

QJsonObject StateChange(const FeedStateChange& c) {
    return QJsonObject{{"type", "state"}, {"from", Code(c.From)}, {"to", Code(c.To)}, {"runTime", c.RunTime}};
}

QJsonObject Result(const FeedResult& r) {
    QJsonArray splits;
    QJsonArray splitTexts;
    for (const std::int32_t s : r.Splits) {
        splits.append(s);
        splitTexts.append(Str(ShownTime(s, r.TimeFormat)));
    }
    // Speed and points stay JSON null while their frame is off, so a consumer never mistakes a
    // zero for a measurement.
    QJsonValue speed = QJsonValue::Null;
    if (r.SpeedShown)
        speed = QJsonObject{
            {"value", r.Speed}, {"unit", r.SpeedInMps ? "m/s" : "km/h"}, {"text", Str(r.SpeedText)}};
    QJsonValue points = QJsonValue::Null;
    if (r.PointsShown)
        points = QJsonObject{{"value", r.Points}, {"text", QString::number(r.Points)}};
    return QJsonObject{
        {"type", "result"},
        {"kind", r.Kind == FeedResultKind::Saved ? "saved" : "updated"},
        {"run", static_cast<qint64>(r.Run)},
        {"id", Str(r.RecordId)},
        {"at", Str(r.Time)},
        {"saved", r.Saved},
        {"text", Str(r.Text)},
        {"endTime", r.EndTime},
        {"endTimeText", Str(ShownTime(r.EndTime, r.TimeFormat))},
        {"format", FormatName(r.TimeFormat)},
        {"splits", splits},
        {"splitTexts", splitTexts},
        {"speed", speed},
        {"points", points},
    };
}

QJsonObject Snapshot(const FeedSnapshot& s) {
    return QJsonObject{
        {"type", "snapshot"},
        {"time", Refresh(s.Refresh)},
        {"result", s.LastResult ? QJsonValue(Result(*s.LastResult)) : QJsonValue(QJsonValue::Null)},
    };
}

QByteArray Compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace qrt::feedjson
