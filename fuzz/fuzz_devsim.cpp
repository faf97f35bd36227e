// The simulator reads what a PC program sends and what a person types: both must be taken apart
// without a crash or a hang, whatever arrives, and nothing may stay half decoded after a flush.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "lib/FrameView.h"
#include "lib/PcDecoder.h"
#include "lib/ScriptCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qrt::devsim;
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> bytes(data, size);
    for (auto role : {PortRole::Device, PortRole::Display}) {
        PcDecoder decoder(role);
        std::vector<PcEvent> events;
        // Feed in uneven chunks, as reads deliver them.
        std::size_t at = 0;
        while (at < size) {
            const std::size_t n = std::min<std::size_t>(size - at, 1 + data[at] % 7);
            decoder.Feed(bytes.subspan(at, n), events);
            at += n;
        }
        decoder.Flush(events);
        if (!decoder.Idle())
            std::abort();
        for (const auto& e : events) {
            (void)DescribePcEvent(e);
            if (e.Kind == PcEventKind::Frame)
                (void)ViewFrame(e.Bytes).Text();
        }
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto nl = text.find('\n', start);
        const auto line =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        (void)ParseScriptLine(line);
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return 0;
}
