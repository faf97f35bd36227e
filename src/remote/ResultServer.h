#pragma once
// The result server's items: topic "source" with trans0 to trans14, the transfer items of the run
// context, as other programs read them over the link protocol. The table holds what partners were
// last sent, so that a whole-table update sends only what changed.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "remote/LinkTransport.h"

namespace qrt {

inline constexpr int kTransferItemCount = 15;
using TransferItems = std::array<std::string, kTransferItemCount>;

class ResultServer final : public ItemSource {
public:
    static constexpr std::string_view kTopic = "source";

    std::string_view Topic() const override { return kTopic; }
    std::optional<std::string> Value(std::string_view item) const override;

    // "trans0".."trans14" -> 0..14; anything else (also "trans01", "Trans1") gives nothing.
    static std::optional<int> ItemIndex(std::string_view item);
    static std::string ItemName(int index);

    // Stores an item's value; false for an index outside 0..14.
    bool Store(int index, std::string_view value);
    const std::string& Stored(int index) const { return items_.at(static_cast<std::size_t>(index)); }

private:
    TransferItems items_{};
};

} // namespace qrt
