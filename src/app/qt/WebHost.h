#pragma once
// The live scoreboard beside the program: its settings from the settings store and the command line,
// the server subscribed to the program's live feed, the token and "Anzeige im Netz" written to the
// settings file as soon as they change (they survive leaving without saving the configuration), and
// the address said on `out` (standard output of the console, standard error of the window).
//
//     WebHost web(host, commandLine, stdout);
//     host.StartLater(commandLine, [&](auto&) { web.Start(); });

#include <cstdio>
#include <string>

#include "web/qt/WebService.h"

namespace qrt {

class ProgramHost;

class WebHost {
public:
    WebHost(ProgramHost& host, const std::string& commandLine, std::FILE* out);
    // Once the start-up is done: today's journal is known and the feed has its first picture.
    void Start();
    web::WebService& Service() { return *service_; }

private:
    ProgramHost& host_;
    std::unique_ptr<web::WebService> service_;
};

} // namespace qrt
