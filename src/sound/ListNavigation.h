#pragma once
// Keyboard movement in the two lists of the sound panel (the event table and the sound files).
// Moving down, the selection stays on the seventh visible row while the view scrolls; moving
// up, it stays on the first.

#include <optional>

namespace qrt {

enum class ListKey { Down, Up, PageDown, PageUp, Home, End };

struct ListView {
    int Selected = 0; // selected entry
    int Top = 0;      // scroll bar value: entry shown on the first visible row

    bool operator==(const ListView&) const = default;
};

// The view after `key` on a list of `entryCount` entries whose scroll bar goes up to
// `scrollMaximum`; nothing when the key does nothing (an empty list, Down on the last entry,
// Up on the first). The view never leaves 0..scrollMaximum: where stepping it would pass the
// maximum (Down near the end of a list that is already scrolled fully), it stays at the maximum.
std::optional<ListView> NavigateList(ListKey key, ListView view, int entryCount, int scrollMaximum);

// Scroll bar maximum for a list of `entryCount` entries seen through `visibleRows` rows.
constexpr int ScrollMaximumFor(int entryCount, int visibleRows) {
    return entryCount > visibleRows ? entryCount - visibleRows : 0;
}

} // namespace qrt
