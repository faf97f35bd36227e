/*
 * Maps the item names "trans0" to "trans14" onto slots of a fixed table of strings and back, and
 * answers item lookups from the stored values.
 */
#include "remote/ResultServer.h"

namespace qrt {

std::optional<int> ResultServer::ItemIndex(std::string_view item) {
    constexpr std::string_view kPrefix = "trans";
    // The length check allows a suffix of one or two characters only, so "trans" alone and
    // "trans123" fail before any digit is read.
    if (item.size() <= kPrefix.size() || item.size() > kPrefix.size() + 2 ||
        item.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    const std::string_view digits = item.substr(kPrefix.size());
    // Rejects a leading zero on two digits: "trans05" fails, while "trans0" passes.
    if (digits.size() == 2 && digits[0] == '0')
        return std::nullopt;
    int index = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        index = index * 10 + (c - '0');
    }
    // Two digits can reach 99; "trans15", for example, parses to 15 and is refused here.
    if (index >= kTransferItemCount)
        return std::nullopt;
    return index;
}

std::string ResultServer::ItemName(int index) {
    return "trans" + std::to_string(index);
}

std::optional<std::string> ResultServer::Value(std::string_view item) const {
    const auto index = ItemIndex(item);
    if (!index)
        return std::nullopt;
    return items_[static_cast<std::size_t>(*index)];
}

bool ResultServer::Store(int index, std::string_view value) {
    if (index < 0 || index >= kTransferItemCount)
        return false;
    items_[static_cast<std::size_t>(index)] = std::string(value);
    return true;
}

} // namespace qrt
