#include "sound/ListNavigation.h"

#include <algorithm>

namespace qrt {

std::optional<ListView> NavigateList(ListKey key, ListView view, int entryCount, int scrollMaximum) {
    if (entryCount <= 0) {
        return std::nullopt;
    }
    const int last = entryCount - 1;
    const int maxTop = std::max(scrollMaximum, 0);
    int s = view.Selected;
    int t = view.Top;
    switch (key) {
    case ListKey::Down:
        if (s >= last) {
            return std::nullopt;
        }
        if (s > t + 5) {
            ++t;
        }
        ++s;
        break;
    case ListKey::Up:
        if (s <= 0) {
            return std::nullopt;
        }
        if (s < t + 1) {
            --t;
        }
        --s;
        break;
    case ListKey::PageDown:
        s = std::min(s + 7, last);
        t = s - 6;
        break;
    case ListKey::PageUp:
        s = std::max(s - 7, 0);
        t = s;
        break;
    case ListKey::Home:
        s = 0;
        t = 0;
        break;
    case ListKey::End:
        s = last;
        t = maxTop;
        break;
    }
    // A scroll bar cannot hold a value outside its range; short lists (fewer than seven
    // entries) thus keep the view at 0.
    return ListView{std::clamp(s, 0, last), std::clamp(t, 0, maxTop)};
}

} // namespace qrt
