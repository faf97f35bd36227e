// The broker publisher's readers of outside input: the store of waiting results as it may lie on the
// disk (torn, damaged, edited), the broker address and the command line with our own option.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "mqtt/MqttConfig.h"
#include "mqtt/ResultOutbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const qrt::mqtt::OutboxText read = qrt::mqtt::ParseOutboxText(text);
    for (const auto& [seq, entry] : read.Entries)
        if (seq == 0 || seq != entry.Seq || seq > read.LastSeq || (entry.Acked && !entry.Payload.empty()))
            std::abort();
    if (qrt::mqtt::UnescapeField(qrt::mqtt::EscapeField(text)) != text)
        std::abort();
    if (auto broker = qrt::mqtt::ParseBrokerAddress(text))
        if (broker->Host.empty() || broker->Port < 1 || broker->Port > 65535)
            std::abort();
    std::vector<std::string> args{"qrt701"};
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto blank = text.find(' ', start);
        args.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    const auto own = qrt::mqtt::TakeOwnOptions(static_cast<int>(argv.size()), argv.data());
    for (const auto& a : own.Rest)
        if (a.rfind(qrt::mqtt::kBrokerOption, 0) == 0 && &a != &own.Rest.front())
            std::abort();
    return 0;
}
