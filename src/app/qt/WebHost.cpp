/*
 * Builds the web service from the stored web settings and the command line, passes the
 * configuration's messages and the service's later announcements to `say`, and on Start hands the
 * service the program's journal path.
 */
#include "app/qt/WebHost.h"

#include <QRegularExpression>

#include "app/qt/ProgramHost.h"

namespace qrt {

WebHost::WebHost(ProgramHost& host, const std::string& commandLine, Say say, AddressForm form)
    : host_(host) {
    SettingsStore& store = host.Store();
    const web::WebCommandLine options = web::ScanWebCommandLine(commandLine);
    web::WebConfig config = web::ResolveWebConfig(store.Get(web::kWebPortKey), store.Get(web::kWebLanKey),
                                                  store.Get(web::kWebTokenKey), options);
    for (const auto& m : config.Messages)
        say(m);
    service_ = std::make_unique<web::WebService>(
        host.Prog().Feed(), std::move(config), [&store](std::string_view key, std::string_view value) {
            store.Set(key, value);
            store.Flush();
        });
    QObject::connect(service_.get(), &web::WebService::Announce, service_.get(), [say, form](QString line) {
        if (form == WithoutToken)
            line.replace(QRegularExpression(QStringLiteral("token=[0-9a-f]+")), QStringLiteral("token=..."));
        say(line.toStdString());
    });
}

void WebHost::Start() {
    service_->Start(host_.Prog().JournalPath());
}

} // namespace qrt
