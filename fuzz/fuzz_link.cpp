// The link protocol from a partner's side: any bytes, cut into lines, go through a server's
// session and the message reader. No crash; every reply is one message on one line that reads back;
// after a closing reply nothing more is handled.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "remote/LineFramer.h"
#include "remote/qt/LinkServerSession.h"
#include "remote/qt/LinkWire.h"

namespace {

void Require(bool ok) {
    if (!ok)
        std::abort();
}

struct Items : qrt::ItemSource {
    std::string_view Topic() const override { return "source"; }
    std::optional<std::string> Value(std::string_view item) const override {
        if (item == "trans13")
            return std::string("run");
        if (item == "trans0")
            return std::string("M\xc3\xbcller");
        return std::nullopt;
    }
};

void CheckReply(const QByteArray& reply) {
    if (reply.isEmpty())
        return;
    Require(reply.endsWith('\n') && reply.count('\n') == 1);
    Require(qrt::link::Decode(QByteArrayView(reply).chopped(1)).Msg.has_value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Items items;
    qrt::link::LinkServerSession session(items);
    // Small limit, so that the fuzzer reaches the overflow with short inputs.
    qrt::LineFramer framer(512);
    // The first byte decides how the stream is cut into chunks.
    const std::size_t step = size == 0 ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 64;
    for (std::size_t at = 0; at < size; at += step) {
        framer.Append(bytes.substr(at, step));
        while (auto line = framer.NextLine()) {
            Require(line->size() <= 512);
            const QByteArrayView view(line->data(), static_cast<qsizetype>(line->size()));
            (void)qrt::link::Decode(view); // the client side reads the same way
            const auto outcome = session.HandleLine(view);
            CheckReply(outcome.Reply);
            if (outcome.Close)
                return 0;
        }
        if (framer.Overflowed()) {
            CheckReply(qrt::link::LinkServerSession::LineTooLong().Reply);
            return 0;
        }
    }
    Require(!session.Connected() || session.AdviseCount() <= 2);
    return 0;
}
