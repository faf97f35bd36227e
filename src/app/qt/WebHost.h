#pragma once
// The live scoreboard beside the program: its settings from the settings store and the command line,
// the server subscribed to the program's live feed, the token and "Anzeige im Netz" written to the
// settings file as soon as they change (they survive leaving without saving the configuration), and
// the address said through `say`: the console shows it to the operator in full; the window, whose
// standard error may end up in a log, says it without the token (the window shows the full address).
//
//     WebHost web(host, commandLine, say, WebHost::FullAddress);
//     host.StartLater(commandLine, [&](auto&) { web.Start(); });

#include <functional>
#include <memory>
#include <string>

#include "web/qt/WebService.h"

namespace qrt {

class ProgramHost;

class WebHost {
public:
    enum AddressForm { FullAddress, WithoutToken };
    using Say = std::function<void(const std::string&)>;
    WebHost(ProgramHost& host, const std::string& commandLine, Say say, AddressForm form);
    // Once the start-up is done: today's journal is known and the feed has its first picture.
    void Start();
    web::WebService& Service() { return *service_; }

private:
    ProgramHost& host_;
    std::unique_ptr<web::WebService> service_;
};

} // namespace qrt
