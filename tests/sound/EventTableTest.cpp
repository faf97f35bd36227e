/*
 * These tests fix the shape of the event table and the way countdown seconds map to rows. The
 * table has 51 rows, and only the first 42 of them carry a name. A fresh table holds no sounds.
 * The sound column shows a placeholder on named rows and stays blank on unnamed rows. Seconds 0 to
 * 20 map one to one to rows 7 to 27. Seconds 25 to 90, in steps of five, map to rows 28 to 41.
 * Every other second gives row 50.
 */
#include "sound/EventTable.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

TEST(EventTable, HasFiftyOneRowsWithFortyTwoNamedEvents) {
    const EventTable table = MakeEventTable();
    ASSERT_EQ(table.size(), 51U);
    for (int row = 0; row < 51; ++row) {
        const auto& entry = table[static_cast<std::size_t>(row)];
        // Rows 42 to 50 are the ones with an empty name, and no row starts with a sound.
        EXPECT_EQ(entry.Name.empty(), row >= 42) << "row " << row;
        EXPECT_FALSE(entry.HasSound()) << "row " << row;
    }
}

TEST(EventTable, NamesKeepTheirInnerBlanks) {
    const EventTable table = MakeEventTable();
    // Inner runs of blanks such as "Start   LS" are part of the expected name and must not be
    // trimmed.
    const std::pair<int, const char*> expected[] = {
        {0, "Start   LS"}, {1, "ReStart LS"}, {2, "Zw.Zt. LS"},  {3, "Stopp  LS"},  {4, "Freigabe"},
        {5, "Break"},      {6, "Cont."},      {7, "CD-Sec 0"},   {16, "CD-Sec 9"},  {17, "CD-Sec 10"},
        {27, "CD-Sec 20"}, {28, "CD-Sec 25"}, {29, "CD-Sec 30"}, {41, "CD-Sec 90"},
    };
    for (const auto& [row, name] : expected) {
        EXPECT_EQ(table[static_cast<std::size_t>(row)].Name, name) << "row " << row;
    }
}

TEST(EventTable, UnassignedRowsShowKeinInSoundColumn) {
    const EventTable table = MakeEventTable();
    EXPECT_EQ(table[0].SoundFile, "  --- kein ---");
    EXPECT_EQ(table[41].SoundFile, "  --- kein ---");
    EXPECT_EQ(table[41].Volume, "");
    // Row 50 is past the named rows, so its sound column is empty rather than the placeholder.
    EXPECT_EQ(table[50].SoundFile, "");
}

TEST(EventTable, EventNameOutsideTheNamedRowsIsEmpty) {
    EXPECT_EQ(EventName(-1), "");
    EXPECT_EQ(EventName(42), "");
    EXPECT_EQ(EventName(50), "");
    EXPECT_EQ(EventName(999), "");
}

TEST(CountdownEventRow, MapsSecondsToTheirRows) {
    const std::pair<int, int> cases[] = {
        {0, 7},   {1, 8},   {10, 17}, {20, 27}, {21, 50}, {23, 50}, {24, 50}, {25, 28}, {26, 50},
        {30, 29}, {35, 30}, {89, 50}, {90, 41}, {91, 50}, {95, 50}, {99, 50}, {-1, 50}, {100, 50},
    };
    for (const auto& [second, row] : cases) {
        EXPECT_EQ(CountdownEventRow(second), row) << "second " << second;
    }
}

TEST(CountdownEventRow, EveryMappedRowIsNamedForItsSecond) {
    const auto rows = MakeCountdownEventRows();
    ASSERT_EQ(rows.size(), 100U);
    int mapped = 0;
    for (int second = 0; second < 100; ++second) {
        const int row = rows[static_cast<std::size_t>(second)];
        if (row == kNoEventRow) {
            continue;
        }
        ++mapped;
        EXPECT_EQ(EventName(row), "CD-Sec " + std::to_string(second));
    }
    // 21 single seconds (0 to 20) plus 14 five-second steps (25 to 90) give 35 mapped seconds.
    EXPECT_EQ(mapped, 35); // rows 7..41, each reached by exactly one second
}

} // namespace
} // namespace qrt
