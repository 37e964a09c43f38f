#include "settings/PatientAppsPicker.h"

#include "core/FoldForSearch.h"
#include "preferences/AppPreferences.h"
#include "preferences/StoredValues.h"

#include <algorithm>

namespace brenlux {

QStringList mergePatientApps(const QStringList& picked, const QStringList& current, const QString& ownIdentifier)
{
    QStringList merged = current;
    for (const QString& id : picked) {
        if (!isStorableBundleIdentifier(id) || (!ownIdentifier.isEmpty() && id == ownIdentifier) || merged.contains(id)) {
            continue;
        }
        merged.append(id);
    }
    if (merged.size() > kMaxPatientApps) {
        merged = merged.mid(0, kMaxPatientApps);
    }
    return merged;
}

PatientAppsPicker::PatientAppsPicker(AppPreferences& preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    connect(&preferences, &AppPreferences::screenEdgesChanged, this, &PatientAppsPicker::changed);
}

void PatientAppsPicker::setListing(std::shared_ptr<const InstalledAppsListing> listing)
{
    m_listing = std::move(listing);
    Q_EMIT changed();
    Q_EMIT pickerChanged();
}

QString PatientAppsPicker::displayName(const QString& id) const
{
    if (m_listing) {
        if (const auto app = m_listing->installedApp(id); app && !app->name.isEmpty()) {
            return app->name;
        }
    }
    return id;
}

QVariantList PatientAppsPicker::apps() const
{
    QVariantList apps;
    for (const QString& id : m_preferences.screenEdges().patientApps) {
        const std::optional<InstalledAppChoice> app = m_listing ? m_listing->installedApp(id) : std::nullopt;
        apps.append(QVariantMap {
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), app && !app->name.isEmpty() ? app->name : id},
            {QStringLiteral("icon"), app ? app->icon : QString()},
            {QStringLiteral("installed"), app.has_value()},
        });
    }
    return apps;
}

void PatientAppsPicker::setQuery(const QString& query)
{
    if (query == m_query) {
        return;
    }
    m_query = query;
    Q_EMIT pickerChanged();
}

QVariantList PatientAppsPicker::choices() const
{
    if (!m_listing || !m_isOpen) {
        return {};
    }
    std::vector<InstalledAppChoice> installed = m_listing->installedApps();
    std::sort(installed.begin(), installed.end(), [](const InstalledAppChoice& a, const InstalledAppChoice& b) {
        const int order = QString::localeAwareCompare(a.name, b.name);
        return order != 0 ? order < 0 : a.id < b.id;
    });
    const QString needle = foldForSearch(m_query.trimmed());
    const QStringList& listed = m_preferences.screenEdges().patientApps;
    QVariantList choices;
    for (const InstalledAppChoice& app : installed) {
        if (app.id == ownIdentifier) {
            continue;
        }
        if (!needle.isEmpty() && !foldForSearch(app.name).contains(needle) && !foldForSearch(app.id).contains(needle)) {
            continue;
        }
        choices.append(QVariantMap {
            {QStringLiteral("id"), app.id},
            {QStringLiteral("name"), app.name.isEmpty() ? app.id : app.name},
            {QStringLiteral("icon"), app.icon},
            {QStringLiteral("selected"), m_selected.contains(app.id)},
            {QStringLiteral("listed"), listed.contains(app.id)},
        });
    }
    return choices;
}

void PatientAppsPicker::open()
{
    m_isOpen = true;
    m_query.clear();
    m_selected.clear();
    Q_EMIT pickerChanged();
}

void PatientAppsPicker::cancel()
{
    m_isOpen = false;
    m_selected.clear();
    Q_EMIT pickerChanged();
}

void PatientAppsPicker::toggle(const QString& id)
{
    if (!m_selected.removeOne(id)) {
        m_selected.append(id);
    }
    Q_EMIT pickerChanged();
}

void PatientAppsPicker::add()
{
    const QStringList picked = m_selected;
    cancel();
    ScreenEdgePreferences edges = m_preferences.screenEdges();
    const QStringList merged = mergePatientApps(picked, edges.patientApps, ownIdentifier);
    if (merged == edges.patientApps) {
        return;
    }
    edges.patientApps = merged;
    m_preferences.updateScreenEdges(edges);
}

void PatientAppsPicker::remove(const QString& id)
{
    ScreenEdgePreferences edges = m_preferences.screenEdges();
    edges.patientApps.removeAll(id);
    m_preferences.updateScreenEdges(edges);
}

} // namespace brenlux
