// The JSON every network output sends: field names, types and the frames that are off as null.

#include "feed/qt/FeedJson.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace qrt::test_feed {
namespace {

// Refresh is expected to pass Digits and RunTime through unchanged, turn the colour constant into
// a "#rrggbb" string, keep the UTF-8 umlaut in the status, and derive type, format and the running
// flag itself, since none of these is set on the input.
TEST(FeedJson, RefreshCarriesTheShownDigitsAndWhatAClockNeeds) {
    FeedRefresh r;
    r.Phase = RunState::Run;
    r.RunTime = 8340;
    r.Digits = " 1:23.40";
    r.DigitColour = ColourYellow;
    r.Status = "Zeit läuft";
    r.NameText = "ANNA";
    r.Modules = {" 1:23.4"};
    const QJsonObject o = feedjson::Refresh(r);
    EXPECT_EQ(o["type"].toString(), "time");
    EXPECT_EQ(o["phase"].toString(), "run");
    EXPECT_EQ(o["digits"].toString(), " 1:23.40");
    EXPECT_EQ(o["runTime"].toInt(), 8340);
    EXPECT_EQ(o["format"].toString(), "mm:ss.hh");
    EXPECT_TRUE(o["running"].toBool());
    EXPECT_EQ(o["colour"].toString(), "#ffff00");
    EXPECT_EQ(o["status"].toString(), QString::fromUtf8("Zeit läuft"));
    EXPECT_EQ(o["modules"].toArray().size(), 1);
    // Only Phase differs from the first call, so the false running flag follows from the Lap phase
    // alone.
    r.Phase = RunState::Lap; // the display holds the split: no clock runs on the page
    EXPECT_FALSE(feedjson::Refresh(r)["running"].toBool());
}

// The text fields count hundredths of a second: EndTime 6543 becomes "1:05.43", and the splits
// 1200 and 3000 become "12.00" and "30.00". Speed, which is shown, comes out as an object with
// unit and value, while points, which are not shown, come out as null.
TEST(FeedJson, ResultWithAndWithoutItsFrames) {
    FeedResult r;
    r.Kind = FeedResultKind::Saved;
    r.Run = 7;
    r.RecordId = "2024-03-05T14:07:31.123+01:00";
    r.Saved = true;
    r.Text = "ANNA";
    r.EndTime = 6543;
    r.Splits = {1200, 3000};
    r.SpeedShown = true;
    r.Speed = 3600;
    r.SpeedText = "36.00 km/h";
    r.PointsShown = false;
    QJsonObject o = feedjson::Result(r);
    EXPECT_EQ(o["kind"].toString(), "saved");
    EXPECT_EQ(o["run"].toInt(), 7);
    EXPECT_EQ(o["id"].toString(), "2024-03-05T14:07:31.123+01:00");
    EXPECT_EQ(o["endTimeText"].toString(), "1:05.43");
    EXPECT_EQ(o["splitTexts"].toArray(), (QJsonArray{"12.00", "30.00"}));
    EXPECT_EQ(o["speed"].toObject()["unit"].toString(), "km/h");
    EXPECT_EQ(o["speed"].toObject()["value"].toInt(), 3600);
    EXPECT_TRUE(o["points"].isNull());

    // A default snapshot has no LastResult, so its result is null. Compact must then give a single
    // line with no '\n' that parses back to the same result text.
    FeedSnapshot s;
    EXPECT_TRUE(feedjson::Snapshot(s)["result"].isNull());
    s.LastResult = r;
    const auto line = feedjson::Compact(feedjson::Snapshot(s));
    EXPECT_EQ(line.indexOf('\n'), -1);
    EXPECT_EQ(QJsonDocument::fromJson(line).object()["result"].toObject()["text"].toString(), "ANNA");
}

} // namespace
} // namespace qrt::test_feed
