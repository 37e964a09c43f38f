#include "ai_usage/CLIUsageSetup.h"

#include "ai_usage/CLITool.h"
#include "ai_usage/GoogleSignIn.h"
#include "core/Clock.h"

#include <QUuid>

namespace brenlux {

CLIUsageControllers makeCLIUsageControllers(PreferenceStore& store, const Clock& clock, Scheduler& scheduler,
                                            std::function<void(const QUrl&)> openURL, QObject* parent,
                                            const CLIUsageEndpoints& endpoints)
{
    auto files = std::make_shared<LocalCLIFiles>();
    auto runner = std::make_shared<LoginShellProcessRunner>(std::chrono::seconds(600), endpoints.loginShell,
                                                            endpoints.toolFolders);
    const auto findClient = [folders = endpoints.toolFolders] {
        LocalCLIFiles files;
        return findGeminiCLIOAuthClient(folders.value_or(userToolFolders()), files);
    };

    GoogleBrowserSignIn::Services googleServices;
    googleServices.client = findClient;
    googleServices.loopback = std::make_shared<LocalLoopback>();
    googleServices.http = std::make_shared<NetworkCLIUsageHTTP>();
    googleServices.writer = std::make_shared<GeminiCredentialsFile>();
    googleServices.openURL = openURL;
    googleServices.makeState = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); };
    googleServices.authorizationEndpoint = endpoints.googleAuthorization;
    googleServices.tokenEndpoint = endpoints.gemini.token;
    auto google = std::make_shared<GoogleBrowserSignIn>(googleServices, clock, scheduler,
                                                        GoogleBrowserSignIn::kTimeLimit);

    const std::pair<AIService, std::shared_ptr<CLIUsageProvider>> tools[] = {
        {AIService::grok, std::make_shared<GrokUsageProvider>(GrokUsageProvider::defaultHome(), files,
                                                              std::make_shared<NetworkCLIUsageHTTP>(),
                                                              endpoints.grokHost)},
        {AIService::gemini,
         std::make_shared<GeminiUsageProvider>(GeminiUsageProvider::defaultCredentialsPath(), files,
                                               std::make_shared<NetworkCLIUsageHTTP>(), findClient,
                                               std::make_shared<GeminiTokenCache>(), endpoints.gemini)},
        {AIService::kimi, std::make_shared<KimiUsageProvider>(KimiUsageProvider::defaultHome(), files,
                                                              std::make_shared<NetworkCLIUsageHTTP>(),
                                                              endpoints.kimiHost)},
    };

    CLIUsageControllers result;
    result.google = google;
    for (const auto& [service, provider] : tools) {
        auto flag = std::make_shared<CLIConnectedFlag>(store, service);
        CLIUsageController::Services services;
        services.isEnabled = [flag] { return flag->isEnabled(); };
        services.setEnabled = [flag](bool enabled) { flag->setEnabled(enabled); };
        services.provider = provider;
        services.runner = runner;
        if (const auto tool = cliTool(service); tool && tool->signIn.method.kind == CLISignIn::Method::Kind::google) {
            services.google = google;
        }
        services.openURL = openURL;
        result.controllers[service] = new CLIUsageController(service, services, clock, parent);
    }
    return result;
}

} // namespace brenlux
