#include "settings/SettingsPresenter.h"

#include "services/login/LaunchAtLoginController.h"
#include "services/login/LoginItemService.h"
#include "services/updates/UpdateCenter.h"
#include "panels/PanelShortcutController.h"
#include "preferences/AppPreferences.h"
#include "preferences/SettingsFields.h"
#include "preferences/SettingsModel.h"
#include "preferences/SettingsServices.h"
#include "settings/AIUsagePresenter.h"
#include "settings/PatientAppsPicker.h"
#include "settings/SettingsRoute.h"
#include "settings/ShortcutsPresenter.h"

#include <QColor>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QTimer>

namespace brenlux {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("SettingsPresenter", text);
}

template <typename E>
QVariantList choices(const std::vector<E>& cases)
{
    QVariantList list;
    for (const E value : cases) {
        list.append(QVariantMap {{QStringLiteral("value"), toText(value)}, {QStringLiteral("title"), title(value)}});
    }
    return list;
}

QVariantMap widgetRow(const WidgetSettings& widgets, SettingsWidget widget)
{
    return {
        {QStringLiteral("id"), toText(widget)},
        {QStringLiteral("title"), title(widget)},
        {QStringLiteral("summary"), summary(widget)},
        {QStringLiteral("comingSoon"), SettingsWidgets::isComingSoon(widget)},
        {QStringLiteral("shown"), widgets.shown.count(widget) > 0},
    };
}

QString colorText(const std::optional<std::vector<double>>& components)
{
    if (!components || components->size() != 3) {
        return {};
    }
    const auto channel = [](double c) { return std::clamp(c, 0.0, 1.0); };
    return QColor::fromRgbF(static_cast<float>(channel((*components)[0])), static_cast<float>(channel((*components)[1])),
                            static_cast<float>(channel((*components)[2])))
        .name();
}

// What "How to Allow" explains for each permission on this system.
QString permissionSteps(SystemPermission permission)
{
    switch (permission) {
    case SystemPermission::accessibility:
        return tr("Brenlux reads other apps' windows and tabs through the desktop's accessibility service (AT-SPI). "
                  "The first press turns it on. If it stays off, turn on assistive technologies in your desktop's "
                  "accessibility settings, then sign out and in again.");
    case SystemPermission::calendar:
        return tr("Brenlux reads your calendars from a folder with one subfolder of .ics files per calendar, as "
                  "CalDAV sync tools write it. Choose that folder to allow access; choose again to use another one.");
    case SystemPermission::automation:
        return tr("Browser tabs come from the Brenlux browser extension, which you add to each browser yourself as "
                  "described below. Once it runs, the browser shows here as allowed. The tabs of other apps need the "
                  "accessibility service.");
    case SystemPermission::notifications:
        return {};
    }
    return {};
}

QString statusSymbol(PermissionStatus status)
{
    switch (status) {
    case PermissionStatus::allowed:
        return QStringLiteral("checkmark.circle.fill");
    case PermissionStatus::notAllowed:
        return QStringLiteral("x.circle.fill");
    case PermissionStatus::notChecked:
    case PermissionStatus::notRequested:
        return QStringLiteral("questionmark.circle.fill");
    case PermissionStatus::notNeeded:
    case PermissionStatus::notUsed:
        return QStringLiteral("minus.circle.fill");
    }
    return {};
}

} // namespace

SettingsPresenter::SettingsPresenter(SettingsModel& model, SettingsServices* services, QObject* parent)
    : QObject(parent)
    , m_model(&model)
    , m_services(services)
    , m_patientApps(nullptr)
    , m_shortcuts(nullptr)
    , m_aiUsage(new AIUsagePresenter(model, this))
{
    if (services != nullptr) {
        m_patientApps = new PatientAppsPicker(services->preferences(), this);
        m_shortcuts = new ShortcutsPresenter(services->preferences(), services->shortcutRecorder(), this);
        AppPreferences* preferences = &services->preferences();
        m_subscriptions << Subscription(connect(preferences, &AppPreferences::screenEdgesChanged, this, &SettingsPresenter::publish));
        m_subscriptions << Subscription(connect(preferences, &AppPreferences::reduceMotionChanged, this, &SettingsPresenter::publish));
    }
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    watchModel();
}

SettingsPresenter::~SettingsPresenter() = default;

SettingsModel* SettingsPresenter::model() const
{
    return m_model.data();
}

QObject* SettingsPresenter::aiUsage() const
{
    return m_aiUsage;
}

SettingsServices* SettingsPresenter::services() const
{
    return m_services.data();
}

void SettingsPresenter::watchModel()
{
    SettingsModel* model = m_model.data();
    const auto watch = [this, model](auto signal) {
        m_subscriptions << Subscription(connect(model, signal, this, &SettingsPresenter::publish));
    };
    watch(&SettingsModel::generalChanged);
    watch(&SettingsModel::appearanceChanged);
    watch(&SettingsModel::shortcutsChanged);
    watch(&SettingsModel::widgetsChanged);
    watch(&SettingsModel::aiUsageChanged);
    watch(&SettingsModel::activityChanged);
    watch(&SettingsModel::calendarChanged);
    watch(&SettingsModel::appsPermissionsChanged);
    watch(&SettingsModel::ringWindowsChanged);
    watch(&SettingsModel::isDemoChanged);
    watch(&SettingsModel::savesSettingsChanged);
    watch(&SettingsModel::selectedPageChanged);
    watch(&SettingsModel::showsCalendarListChanged);
    watch(&SettingsModel::calendarGroupsChanged);
    watch(&SettingsModel::aiUsageDetailChanged);
    watch(&SettingsModel::unavailableDetailChanged);
    watch(&SettingsModel::showsClaudeCodeChanged);
    if (UpdateCenter* center = model->updateCenter.data()) {
        m_subscriptions << Subscription(connect(center, &UpdateCenter::changed, this, &SettingsPresenter::publish));
    }
}

void SettingsPresenter::publish()
{
    Q_EMIT changed();
}

void SettingsPresenter::setShortcutController(PanelShortcutController* controller)
{
    if (m_shortcuts != nullptr) {
        m_shortcuts->setController(controller);
    }
}


// Navigation.

QString SettingsPresenter::selectedPage() const
{
    return m_model ? toText(m_model->selectedPage()) : QString();
}

QString SettingsPresenter::routeView() const
{
    return m_model ? settingsRouteView(settingsRoute(*m_model)) : QString();
}

QStringList SettingsPresenter::pages() const
{
    QStringList pages;
    for (const SettingsPage page : settingsSidebarPages()) {
        pages.append(toText(page));
    }
    return pages;
}

bool SettingsPresenter::savesSettings() const
{
    return m_model && m_model->canEdit();
}

void SettingsPresenter::selectPage(const QString& page)
{
    if (const auto chosen = fromText<SettingsPage>(page); chosen && m_model) {
        selectSettingsPage(*m_model, *chosen);
    }
}

void SettingsPresenter::showCalendarList(bool shown)
{
    if (m_model) {
        m_model->setShowsCalendarList(shown);
    }
}

QVariantList SettingsPresenter::options(const QString& popUp) const
{
    if (popUp == QLatin1String("defaultSection")) {
        return choices(allCases<DefaultPanelSection>());
    }
    if (popUp == QLatin1String("screenEdge")) {
        return choices(allCases<ScreenEdgeChoice>());
    }
    if (popUp == QLatin1String("showPanelOn")) {
        return choices(allCases<DisplayChoice>());
    }
    if (popUp == QLatin1String("timeFormat")) {
        return choices(allCases<CalendarTimeFormat>());
    }
    if (popUp == QLatin1String("history")) {
        return choices(allCases<ActivityHistoryRange>());
    }
    if (popUp == QLatin1String("openEventsIn")) {
        return {QVariantMap {{QStringLiteral("value"), toText(CalendarEventDestination::defaultCalendarApp)},
                             {QStringLiteral("title"), tr("Default Calendar App")}}};
    }
    if (popUp == QLatin1String("eventCount")) {
        QVariantList list;
        const QLocale locale;
        for (const qint64 count : CalendarSettings::eventCountChoices) {
            list.append(QVariantMap {{QStringLiteral("value"), QString::number(count)},
                                     {QStringLiteral("title"), locale.toString(count)}});
        }
        return list;
    }
    return {};
}

// General and screen edges.

QVariantMap SettingsPresenter::general() const
{
    if (!m_model) {
        return {};
    }
    const GeneralSettings& general = m_model->general();
    return {
        {QStringLiteral("showMenuBarIcon"), general.showMenuBarIcon},
        {QStringLiteral("defaultSection"), toText(general.defaultSection)},
        {QStringLiteral("canQuit"), static_cast<bool>(m_model->quitApp)},
    };
}

void SettingsPresenter::setShowMenuBarIcon(bool shown)
{
    if (!m_model || !m_model->canEdit()) {
        return;
    }
    GeneralSettings general = m_model->general();
    general.showMenuBarIcon = shown;
    m_model->setGeneral(general);
}

void SettingsPresenter::setDefaultSection(const QString& section)
{
    const auto chosen = fromText<DefaultPanelSection>(section);
    if (!chosen || !m_model || !m_model->canEdit()) {
        return;
    }
    GeneralSettings general = m_model->general();
    general.defaultSection = *chosen;
    m_model->setGeneral(general);
}

void SettingsPresenter::quitApp()
{
    if (m_model && m_model->quitApp) {
        m_model->quitApp();
    }
}

void SettingsPresenter::openStartupFolder()
{
    const QString folder = XdgAutostartLoginItemService::standardAutostartDir();
    if (openUrl && QFileInfo(folder).isDir()) {
        openUrl(QUrl::fromLocalFile(folder));
    }
}

QObject* SettingsPresenter::launchAtLogin() const
{
    return m_services ? m_services->launchAtLogin() : nullptr;
}

QObject* SettingsPresenter::patientApps() const
{
    return m_patientApps;
}

QVariantMap SettingsPresenter::screenEdges() const
{
    if (!m_services) {
        return {};
    }
    const ScreenEdgePreferences& edges = m_services->preferences().screenEdges();
    return {
        {QStringLiteral("enabled"), edges.enabled},
        {QStringLiteral("edge"), toText(edges.edge)},
        {QStringLiteral("activationDelay"), edges.activationDelay},
        {QStringLiteral("closeWhenCursorLeaves"), edges.closeWhenCursorLeaves},
        {QStringLiteral("closeDelay"), edges.closeDelay},
        {QStringLiteral("showPanelOn"), toText(edges.showPanelOn)},
        // Which rows respond.
        {QStringLiteral("edgeRowsEditable"), edges.enabled},
        {QStringLiteral("closeDelayEditable"), edges.enabled && edges.closeWhenCursorLeaves},
    };
}

void SettingsPresenter::setScreenEdge(const QString& field, const QVariant& value)
{
    if (!m_services) {
        return;
    }
    AppPreferences& preferences = m_services->preferences();
    ScreenEdgePreferences edges = preferences.screenEdges();
    if (field == QLatin1String("enabled")) {
        edges.enabled = value.toBool();
    } else if (field == QLatin1String("closeWhenCursorLeaves")) {
        edges.closeWhenCursorLeaves = value.toBool();
    } else if (field == QLatin1String("edge")) {
        const auto edge = fromText<ScreenEdgeChoice>(value.toString());
        if (!edge) {
            return;
        }
        edges.edge = *edge;
    } else if (field == QLatin1String("showPanelOn")) {
        const auto display = fromText<DisplayChoice>(value.toString());
        if (!display) {
            return;
        }
        edges.showPanelOn = *display;
    } else if (field == QLatin1String("activationDelay") || field == QLatin1String("closeDelay")) {
        const auto delay = pageWholeNumber(value);
        if (!delay) {
            return;
        }
        (field == QLatin1String("closeDelay") ? edges.closeDelay : edges.activationDelay) = *delay;
    } else {
        return;
    }
    preferences.updateScreenEdges(edges);
}

// Appearance.

QVariantMap SettingsPresenter::appearance() const
{
    if (!m_model) {
        return {};
    }
    return shownFields(appearanceFields(), m_model->appearance());
}

void SettingsPresenter::setTransparency(double value)
{
    if (!m_model || !m_model->canEdit()) {
        return;
    }
    AppearanceSettings appearance = m_model->appearance();
    if (setField(appearanceFields(), QStringLiteral("transparency"), value, appearance)) {
        m_model->setAppearance(appearance);
    }
}

void SettingsPresenter::setAnimationSpeed(double value)
{
    if (!m_model || !m_model->canEdit()) {
        return;
    }
    AppearanceSettings appearance = m_model->appearance();
    if (setField(appearanceFields(), QStringLiteral("animationSpeed"), value, appearance)) {
        m_model->setAppearance(appearance);
    }
}

bool SettingsPresenter::reduceMotionPreference() const
{
    return m_services && m_services->preferences().reduceMotion();
}

void SettingsPresenter::setReduceMotionPreference(bool on)
{
    if (m_services) {
        m_services->preferences().setReduceMotion(on);
    }
}

QObject* SettingsPresenter::shortcuts() const
{
    return m_shortcuts;
}

QVariantMap SettingsPresenter::shortcutSettings() const
{
    if (!m_model) {
        return {};
    }
    return shownFields(shortcutFields(), m_model->shortcuts());
}

void SettingsPresenter::setShortcutSetting(const QString& field, bool on)
{
    if (!m_model || !m_model->canEdit()) {
        return;
    }
    ShortcutSettings shortcuts = m_model->shortcuts();
    if (setField(shortcutFields(), field, on, shortcuts)) {
        m_model->setShortcuts(shortcuts);
    }
}

// Widgets.

QVariantMap SettingsPresenter::widgets() const
{
    if (!m_model) {
        return {};
    }
    const WidgetSettings& widgets = m_model->widgets();
    QVariantList visible;
    for (const SettingsWidget widget : widgets.visibleWidgets()) {
        visible.append(widgetRow(widgets, widget));
    }
    QVariantList available;
    for (const SettingsWidget widget : widgets.availableWidgets()) {
        available.append(widgetRow(widgets, widget));
    }
    return {
        {QStringLiteral("visible"), visible},
        {QStringLiteral("available"), available},
        {QStringLiteral("hasCustomOrder"), widgets.hasCustomOrder()},
    };
}

void SettingsPresenter::setWidgetShown(const QString& widget, bool shown)
{
    const auto chosen = fromText<SettingsWidget>(widget);
    if (!chosen || !m_model || !m_model->canEdit() || SettingsWidgets::isComingSoon(*chosen)) {
        return;
    }
    WidgetSettings widgets = m_model->widgets();
    if (shown) {
        widgets.shown.insert(*chosen);
    } else {
        widgets.shown.erase(*chosen);
    }
    m_model->setWidgets(widgets);
}

void SettingsPresenter::moveVisibleWidget(const QString& widget, int index)
{
    const auto chosen = fromText<SettingsWidget>(widget);
    if (!chosen || !m_model || !m_model->canEdit()) {
        return;
    }
    WidgetSettings widgets = m_model->widgets();
    widgets.moveVisibleWidget(*chosen, index);
    m_model->setWidgets(widgets);
}

void SettingsPresenter::resetWidgetOrder()
{
    if (!m_model || !m_model->canEdit()) {
        return;
    }
    WidgetSettings widgets = m_model->widgets();
    widgets.order = {SettingsWidgets::renderable.begin(), SettingsWidgets::renderable.end()};
    m_model->setWidgets(widgets);
}

// Calendar.

QVariantMap SettingsPresenter::calendar() const
{
    if (!m_model) {
        return {};
    }
    const CalendarSettings& calendar = m_model->calendar();
    QVariantMap shown = shownFields(calendarFields(), calendar);
    shown.insert(QVariantMap {
        {QStringLiteral("openEventsIn"), toText(CalendarEventDestination::defaultCalendarApp)},
        {QStringLiteral("accessStatus"), toText(calendar.accessStatus)},
        {QStringLiteral("accessTitle"), title(calendar.accessStatus)},
        {QStringLiteral("grantsAccess"), grantsAccess(calendar.accessStatus)},
        {QStringLiteral("canRequestAccess"), static_cast<bool>(m_model->requestCalendarAccess)},
        {QStringLiteral("canOpenPrivacySettings"), static_cast<bool>(m_model->openCalendarPrivacySettings)},
    });
    return shown;
}

QVariantList SettingsPresenter::calendarGroups() const
{
    if (!m_model) {
        return {};
    }
    const QStringList& excluded = m_model->calendar().excludedCalendarIDs;
    QVariantList groups;
    for (const CalendarAccountGroup& group : m_model->calendarGroups()) {
        QVariantList calendars;
        for (const CalendarListEntry& entry : group.calendars) {
            calendars.append(QVariantMap {
                {QStringLiteral("id"), entry.id},
                {QStringLiteral("title"), entry.title},
                {QStringLiteral("color"), colorText(entry.color)},
                {QStringLiteral("included"), !excluded.contains(entry.id)},
            });
        }
        groups.append(QVariantMap {
            {QStringLiteral("id"), group.id},
            {QStringLiteral("title"), group.title},
            {QStringLiteral("calendars"), calendars},
        });
    }
    return groups;
}

void SettingsPresenter::setCalendarValue(const QString& field, const QVariant& value)
{
    if (!m_model || !m_model->canEdit()) {
        return;
    }
    CalendarSettings calendar = m_model->calendar();
    if (!setField(calendarFields(), field, value, calendar)) {
        return;
    }
    m_model->setCalendar(calendar);
}

void SettingsPresenter::setCalendarIncluded(const QString& calendarID, bool included)
{
    if (m_model && m_model->canEdit()) {
        m_model->setCalendarIncluded(calendarID, included);
    }
}

void SettingsPresenter::requestCalendarAccess()
{
    if (m_model && m_model->requestCalendarAccess) {
        m_model->requestCalendarAccess();
    }
}

void SettingsPresenter::openCalendarPrivacySettings()
{
    if (m_model && m_model->openCalendarPrivacySettings) {
        m_model->openCalendarPrivacySettings();
    }
}

// Activity.

QVariantMap SettingsPresenter::activity() const
{
    if (!m_model) {
        return {};
    }
    return shownFields(activityFields(), m_model->activity());
}

void SettingsPresenter::setActivityValue(const QString& field, const QVariant& value)
{
    if (!m_model || !m_model->canEdit()) {
        return;
    }
    ActivitySettings activity = m_model->activity();
    if (!setField(activityFields(), field, value, activity)) {
        return;
    }
    if (activity == m_model->activity()) {
        return;
    }
    m_model->setActivity(activity);
}

bool SettingsPresenter::canResetActivity() const
{
    return m_model && static_cast<bool>(m_model->resetActivityHistory);
}

void SettingsPresenter::resetActivityHistory()
{
    if (!canResetActivity()) {
        return;
    }
    const bool deleted = m_model->resetActivityHistory();
    m_activityResetError = deleted ? QString()
                                   : tr("Couldn't delete the activity history: its database could not be written. "
                                        "Your recorded days are still there.");
    publish();
}

// Apps and permissions.

QVariantList SettingsPresenter::appAccess() const
{
    if (!m_model) {
        return {};
    }
    QVariantList rows;
    for (const AppAccessRow& row : m_model->appsPermissions().appAccess) {
        rows.append(QVariantMap {
            {QStringLiteral("id"), row.id},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("description"), row.description},
            {QStringLiteral("icon"), row.iconName},
            {QStringLiteral("status"), toText(row.status)},
            {QStringLiteral("statusTitle"), title(row.status)},
        });
    }
    return rows;
}

QVariantList SettingsPresenter::permissionRows() const
{
    if (!m_model) {
        return {};
    }
    const auto& statuses = m_model->appsPermissions().permissionStatuses;
    const bool canOpen = static_cast<bool>(m_model->openPermissionSettings);
    QVariantList rows;
    for (const SystemPermission permission : allCases<SystemPermission>()) {
        const auto found = statuses.find(permission);
        const PermissionStatus status = found == statuses.end() ? PermissionStatus::notChecked : found->second;
        if (status == PermissionStatus::notUsed) {
            continue;
        }
        QString description = summary(permission);
        bool hasAction = permission == SystemPermission::calendar || permission == SystemPermission::automation;
        if (permission == SystemPermission::accessibility) {
            const bool asked = status == PermissionStatus::allowed || status == PermissionStatus::notAllowed
                || status == PermissionStatus::notRequested;
            description = asked ? accessibilityTabsText() : accessibilityUnavailableText();
            hasAction = asked;
        }
        rows.append(QVariantMap {
            {QStringLiteral("permission"), toText(permission)},
            {QStringLiteral("title"), title(permission)},
            {QStringLiteral("description"), description},
            {QStringLiteral("status"), toText(status)},
            {QStringLiteral("statusTitle"), title(status)},
            {QStringLiteral("statusSymbol"), statusSymbol(status)},
            {QStringLiteral("neutral"), isNeutral(status)},
            {QStringLiteral("canOpen"), hasAction && canOpen},
            {QStringLiteral("steps"), permissionSteps(permission)},
        });
    }
    return rows;
}

void SettingsPresenter::openPermissionSettings(const QString& permission)
{
    const auto chosen = fromText<SystemPermission>(permission);
    if (chosen && m_model && m_model->openPermissionSettings) {
        m_model->openPermissionSettings(*chosen);
    }
}

// About.

QVariantMap SettingsPresenter::about() const
{
    const AppVersionInfo version = AppVersionInfo::current();
    UpdateCenter* center = m_model ? m_model->updateCenter.data() : nullptr;
    QVariantMap about {
        {QStringLiteral("versionText"), version.displayText().value_or(QString())},
        {QStringLiteral("hasUpdates"), center != nullptr},
    };
    if (center != nullptr) {
        const UpdateCenter::Phase::Kind phase = center->phase().kind;
        const bool busy = phase == UpdateCenter::Phase::Kind::checking || phase == UpdateCenter::Phase::Kind::downloading
            || phase == UpdateCenter::Phase::Kind::installing;
        about.insert(QStringLiteral("canCheck"), static_cast<bool>(center->checkNow) && !busy);
        about.insert(QStringLiteral("statusText"), center->statusTextOrEmpty());
    } else {
        about.insert(QStringLiteral("canCheck"), false);
        about.insert(QStringLiteral("statusText"), QString());
    }
    QVariantList links;
    for (const AboutLink link : kAboutLinks) {
        QString name;
        QString title;
        QString description;
        switch (link) {
        case AboutLink::website:
            name = QStringLiteral("website");
            title = tr("Website");
            description = tr("Visit the official website for product information, updates, support, and downloads.");
            break;
        case AboutLink::followOnX:
            name = QStringLiteral("followOnX");
            title = tr("Follow on X");
            description = tr("Follow the developer on X for product updates, new features, and announcements.");
            break;
        case AboutLink::feedback:
            name = QStringLiteral("feedback");
            title = tr("Send Feedback");
            description = tr("Share ideas, suggestions, or general feedback to help improve the app.");
            break;
        case AboutLink::bugReport:
            name = QStringLiteral("bugReport");
            title = tr("Report a Bug");
            description = tr("Report a problem or unexpected behavior so it can be investigated and fixed.");
            break;
        }
        links.append(QVariantMap {{QStringLiteral("link"), name},
                                  {QStringLiteral("title"), title},
                                  {QStringLiteral("description"), description},
                                  {QStringLiteral("hint"), aboutLinkSubtitle(link)}});
    }
    about.insert(QStringLiteral("links"), links);
    return about;
}

void SettingsPresenter::checkForUpdates()
{
    UpdateCenter* center = m_model ? m_model->updateCenter.data() : nullptr;
    if (center != nullptr && about().value(QStringLiteral("canCheck")).toBool()) {
        center->checkNow();
    }
}

QUrl SettingsPresenter::aboutLinkUrl(const QString& link) const
{
    static const std::map<QString, AboutLink> names {
        {QStringLiteral("website"), AboutLink::website},
        {QStringLiteral("followOnX"), AboutLink::followOnX},
        {QStringLiteral("feedback"), AboutLink::feedback},
        {QStringLiteral("bugReport"), AboutLink::bugReport},
    };
    const auto found = names.find(link);
    if (found == names.end()) {
        return {};
    }
    return brenlux::aboutLinkUrl(found->second, AppVersionInfo::current(), QSysInfo::prettyProductName());
}

void SettingsPresenter::openAboutLink(const QString& link)
{
    const QUrl url = aboutLinkUrl(link);
    if (url.isValid() && !url.isEmpty() && openUrl) {
        openUrl(url);
    }
}

} // namespace brenlux
