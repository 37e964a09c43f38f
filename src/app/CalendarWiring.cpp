#include "app/CalendarWiring.h"

#include "app/RightPanelWiring.h"
#include "core/Clock.h"
#include "core/DayChangeWatcher.h"
#include "core/Scheduler.h"
#include "io/calendar/VdirCalendarSource.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "io/xdg/MimeAppsList.h"
#include "panels/PanelGeometry.h"
#include "preferences/PreferenceStore.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"
#include "services/LiveCalendar.h"
#include "system/AppOpeners.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace brenlux {

namespace {

CalendarAccessStatus accessStatus(CalendarAuthorization authorization)
{
    switch (authorization) {
    case CalendarAuthorization::notDetermined: return CalendarAccessStatus::notRequested;
    case CalendarAuthorization::allowed: return CalendarAccessStatus::allowed;
    case CalendarAuthorization::denied: return CalendarAccessStatus::denied;
    case CalendarAuthorization::restricted: return CalendarAccessStatus::restricted;
    case CalendarAuthorization::writeOnly: return CalendarAccessStatus::writeOnly;
    }
    return CalendarAccessStatus::denied;
}

} // namespace

CalendarWiring::CalendarWiring(PreferenceStore& store, FolderChooser chooseFolder, const Clock& clock,
                               Scheduler& scheduler, std::function<UserCalendar()> calendar)
    : m_store(store)
    , m_clock(clock)
    , m_scheduler(scheduler)
{
    VdirCalendarSource::Access access;
    PreferenceStore* preferences = &store;
    access.folder = [preferences]() -> std::optional<QString> {
        const QVariant value = preferences->object(QString::fromLatin1(kFolderKey));
        if (value.typeId() != QMetaType::QString || value.toString().isEmpty()) {
            return std::nullopt;
        }
        return value.toString();
    };
    access.storeFolder = [preferences](const QString& folder) {
        preferences->setObject(QString::fromLatin1(kFolderKey), folder);
    };
    access.ownerAddresses = [preferences] {
        QStringList addresses;
        const QVariant value = preferences->object(QString::fromLatin1(kOwnerAddressesKey));
        if (value.typeId() == QMetaType::QVariantList) {
            for (const QVariant& item : value.toList()) {
                if (item.typeId() == QMetaType::QString) {
                    addresses << item.toString();
                }
            }
        }
        return addresses;
    };
    access.chooseFolder = std::move(chooseFolder);
    m_source = std::make_shared<VdirCalendarSource>(std::move(access));
    const Clock* clockPointer = &clock;
    m_live = std::make_unique<LiveCalendar>(*m_source, [clockPointer] { return clockPointer->now(); },
                                            std::move(calendar));
}

CalendarWiring::~CalendarWiring() = default;

QPoint CalendarWiring::besideWindow(const QRect& owner, const QRect& area, const QSize& size)
{
    // The wider side of the area beside the owner.
    QRect side = area;
    if (area.right() - owner.right() >= owner.left() - area.left()) {
        side.setLeft(std::min(owner.right() + 1, area.right()));
    } else {
        side.setRight(std::max(owner.left() - 1, area.left()));
    }
    QRectF placed(QPointF(0, 0), QSizeF(size));
    placed.moveCenter(QRectF(side).center());
    // Inside the side where it fits, else inside the area.
    const QRectF bounds = placed.width() <= side.width() ? QRectF(side) : QRectF(area);
    return fitFrameWithinBounds(placed, bounds).frame.topLeft().toPoint();
}

CalendarWiring::FolderChooser CalendarWiring::folderDialog(std::function<QWindow*()> parent)
{
    return [parent](const QString& start, std::function<void(std::optional<QString>)> answer) {
        auto* dialog = new QFileDialog(nullptr, QCoreApplication::translate("Calendar", "Choose Your Calendar Folder"),
                                       start);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        if (QWindow* owner = parent ? parent() : nullptr) {
            // Made now, so that its window can name the owner before it maps.
            dialog->winId();
            if (QWindow* own = dialog->windowHandle()) {
                own->setTransientParent(owner);
            }
            // A window manager centres a dialog on its owner; over an always-on-top panel (the
            // onboarding's) that puts half of it under the panel. It stands beside it instead.
            if (owner->flags().testFlag(Qt::WindowStaysOnTopHint) && owner->screen() != nullptr) {
                dialog->adjustSize();
                dialog->move(besideWindow(owner->frameGeometry(), owner->screen()->availableGeometry(),
                                          dialog->frameGeometry().size()));
            }
        }
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
            const QStringList chosen = dialog->selectedFiles();
            answer(result == QDialog::Accepted && !chosen.isEmpty() ? std::optional(chosen.first()) : std::nullopt);
        });
        dialog->open();
    };
}

void CalendarWiring::wire(SettingsModel& settings, RightPanelWiring* rightPanel)
{
    LiveCalendar* live = m_live.get();
    QPointer<SettingsModel> settingsGuard(&settings);
    QPointer<LiveCalendar> liveGuard(live);
    settings.requestCalendarAccess = [liveGuard] {
        if (liveGuard) {
            liveGuard->requestAccess();
        }
    };
    // Another folder can be chosen at any time, also after a refusal.
    std::weak_ptr<VdirCalendarSource> source = m_source;
    settings.openCalendarPrivacySettings = [source, liveGuard] {
        if (const auto folders = source.lock()) {
            folders->requestAccess([liveGuard](bool) {
                if (liveGuard) {
                    liveGuard->refresh();
                }
            });
        }
    };
    RightPanelModel* panel = rightPanel != nullptr ? rightPanel->model() : nullptr;
    QPointer<RightPanelModel> panelGuard(panel);
    if (panel != nullptr) {
        panel->calendarCreator = m_source;
        // Meeting links come from other people's invitations: web addresses only.
        panel->openMeeting = [](const QUrl& url) {
            if (isOpenableMeetingURL(url)) {
                QDesktopServices::openUrl(url);
            }
        };
        Q_EMIT panel->changed();
    }
    auto pushSummary = [live, panelGuard] {
        if (panelGuard) {
            panelGuard->setLiveCalendar(live->summary());
        }
    };
    auto pushAuthorization = [settingsGuard, rightPanel](CalendarAuthorization authorization) {
        if (settingsGuard && settingsGuard->calendar().accessStatus != accessStatus(authorization)) {
            CalendarSettings calendar = settingsGuard->calendar();
            calendar.accessStatus = accessStatus(authorization);
            settingsGuard->setCalendar(calendar);
        }
        if (rightPanel != nullptr) {
            rightPanel->setCalendarAuthorization(authorization);
        }
    };
    auto pushGroups = [live, settingsGuard] {
        if (settingsGuard) {
            settingsGuard->setCalendarGroups(live->calendarGroups());
        }
    };
    pushSummary();
    pushAuthorization(live->authorization());
    pushGroups();
    m_subscriptions << Subscription(QObject::connect(live, &LiveCalendar::summaryChanged, live, pushSummary));
    m_subscriptions << Subscription(QObject::connect(live, &LiveCalendar::authorizationChanged, live, pushAuthorization));
    m_subscriptions << Subscription(QObject::connect(live, &LiveCalendar::calendarGroupsChanged, live, pushGroups));

    // Refreshes: day changes, clock and zone changes, activation, and once a minute.
    m_dayChanges = std::make_unique<DayChangeWatcher>(m_clock, m_scheduler);
    m_dayChanges->onDayChange = [live] { live->refresh(); };
    m_dayChanges->start();
    m_lastWallMs = m_clock.now().toMSecsSinceEpoch();
    m_lastUptime = m_clock.uptimeNanoseconds();
    m_lastZone = QTimeZone::systemTimeZoneId();
    m_subscriptions << m_scheduler.scheduleRepeating(kClockCheckInterval, [this] { checkClock(); });
    if (qGuiApp != nullptr) {
        m_subscriptions << Subscription(QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, live,
                                                         [live](Qt::ApplicationState state) {
                                                             if (state == Qt::ApplicationActive) {
                                                                 live->refresh();
                                                             }
                                                         }));
    }
    m_subscriptions << m_scheduler.scheduleRepeating(kRefreshInterval, [live] { live->refresh(); });
}

void CalendarWiring::checkClock()
{
    const qint64 wall = m_clock.now().toMSecsSinceEpoch();
    const std::uint64_t uptime = m_clock.uptimeNanoseconds();
    const qint64 wallDelta = wall - m_lastWallMs;
    const qint64 uptimeDelta = static_cast<qint64>((uptime - m_lastUptime) / 1'000'000ULL);
    m_lastWallMs = wall;
    m_lastUptime = uptime;
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    const bool zoneChanged = zone != m_lastZone;
    m_lastZone = zone;
    const qint64 tolerance = std::chrono::milliseconds(kClockJumpTolerance).count();
    if (zoneChanged || std::llabs(wallDelta - uptimeDelta) > tolerance) {
        m_live->refresh();
    }
}

void CalendarWiring::followSettings(SettingsModel& settings)
{
    LiveCalendar* live = m_live.get();
    auto apply = [live](const CalendarSettings& calendar) {
        live->setIncludesDeclined(calendar.showDeclinedEvents);
        live->setExcludedCalendarIDs(std::set<QString>(calendar.excludedCalendarIDs.cbegin(),
                                                        calendar.excludedCalendarIDs.cend()));
    };
    apply(settings.calendar());
    m_subscriptions << Subscription(QObject::connect(&settings, &SettingsModel::calendarChanged, live, apply));
    // The stored settings came in since the calendar was wired; their access status is replaced
    // by the one of now.
    live->refresh();
}

void CalendarWiring::wireCalendarApp(RightPanelWiring* rightPanel, const DesktopEntryIndex& index,
                                     std::function<RunningAppInstancePtr(const QString&)> runningInstance,
                                     std::shared_ptr<AppLaunching> launcher, QStringList listFiles)
{
    RightPanelModel* panel = rightPanel != nullptr ? rightPanel->model() : nullptr;
    if (panel == nullptr) {
        return;
    }
    auto opener = std::make_shared<PinnedAppOpener>(std::move(runningInstance), std::move(launcher));
    QPointer<const DesktopEntryIndex> indexGuard(&index);
    const auto calendarApp = [indexGuard, listFiles = std::move(listFiles)]() -> std::optional<QString> {
        if (!indexGuard) {
            return std::nullopt;
        }
        return preferredApplication(QStringLiteral("text/calendar"), *indexGuard, listFiles);
    };
    const std::function<void()> open = [opener, calendarApp] {
        if (const auto app = calendarApp()) {
            opener->open(*app);
        }
    };
    // The action is offered only while an app takes calendar files, so that the card dims the
    // button otherwise; apps installed or removed later are seen through the index.
    QPointer<RightPanelModel> panelGuard(panel);
    const auto offer = [panelGuard, calendarApp, open] {
        if (!panelGuard) {
            return;
        }
        const bool available = calendarApp().has_value();
        const bool changed = available != static_cast<bool>(panelGuard->openCalendarApp);
        panelGuard->openCalendarApp = available ? open : std::function<void()>();
        if (changed) {
            Q_EMIT panelGuard->changed();
        }
    };
    offer();
    QObject::connect(&index, &DesktopEntryIndex::changed, panel, offer);
}

} // namespace brenlux
