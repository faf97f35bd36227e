/*
 * Rebuilds the module text as UTF-8 labels from frame content. A marker byte sets a pending sign,
 * each other byte is decoded through the codec with that sign written after it, and every sixth
 * character moves the current label into the next Label5 slot.
 */
#include "display/ModulePreview.h"

#include "display/ModuleContent.h"
#include "protocol/WireBytes.h"

namespace qrt {

ModulePreview PreviewModules(std::span<const std::uint8_t> content, Cp1252Codec& codec) {
    ModulePreview preview;
    PreviewLabel current;
    char sign = 0;
    int count = 0;
    for (const std::uint8_t b : content) {
        if (preview.Groups == kPreviewLabelCount)
            break;
        if (b == wire::kMarkerPoint) {
            sign = '.';
            continue;
        }
        if (b == wire::kMarkerColon) {
            sign = ':';
            continue;
        }
        // Room is certain: six characters of at most three bytes plus six signs.
        current.Size += codec.DecodeByte(b, std::span<char>(current.Bytes).subspan(current.Size));
        if (sign != 0) {
            current.Bytes[current.Size++] = sign;
            sign = 0;
        }
        // A partly filled label at the end of the content is never stored.
        if (++count == kModulePositions) {
            preview.Label5[static_cast<std::size_t>(preview.Groups++)] = current;
            current = PreviewLabel{};
            count = 0;
        }
    }
    return preview;
}

} // namespace qrt
