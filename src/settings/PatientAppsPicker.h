#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace brenlux {

class AppPreferences;

// An installed application as the settings pages show it.
struct InstalledAppChoice {
    QString id;   // desktop-file id, the stored identifier
    QString name; // localized name
    QString icon; // theme icon name or absolute path; empty for none
    bool operator==(const InstalledAppChoice&) const = default;
};

// The installed applications (the desktop entries, in the app).
class InstalledAppsListing {
public:
    virtual ~InstalledAppsListing() = default;
    virtual std::vector<InstalledAppChoice> installedApps() const = 0;
    virtual std::optional<InstalledAppChoice> installedApp(const QString& id) const = 0;
};

// The patient apps list: at most this many after an addition.
inline constexpr int kMaxPatientApps = 50;

// Appends the picked identifiers that are new to `current`, skipping empty ones, the app's own
// identifier, ones the stored list could not keep (over 255 characters) and repeats; keeps the
// first 50.
QStringList mergePatientApps(const QStringList& picked, const QStringList& current, const QString& ownIdentifier);

// The "Wait Longer In" row and its picker: the listed apps with names and icons, and a
// searchable multi-select list of the installed apps whose choice is merged into the
// preferences' patient apps.
class PatientAppsPicker : public QObject {
    Q_OBJECT
    // The listed apps: [{id, name, icon, installed}] in stored order.
    Q_PROPERTY(QVariantList apps READ apps NOTIFY changed)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY pickerChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY pickerChanged)
    // The installed apps matching the query, by name: [{id, name, icon, selected, listed}].
    Q_PROPERTY(QVariantList choices READ choices NOTIFY pickerChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY pickerChanged)

public:
    PatientAppsPicker(AppPreferences& preferences, QObject* parent = nullptr);

    void setListing(std::shared_ptr<const InstalledAppsListing> listing);
    // The app's own desktop-file id, never added.
    QString ownIdentifier;

    QVariantList apps() const;
    bool isOpen() const { return m_isOpen; }
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList choices() const;
    int selectedCount() const { return static_cast<int>(m_selected.size()); }

    Q_INVOKABLE void open();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void toggle(const QString& id);
    // Adds the selected apps, in the order they were selected, and closes the picker.
    Q_INVOKABLE void add();
    Q_INVOKABLE void remove(const QString& id);

    // The list as stored, and the listing's name of an id (the id itself when not installed).
    QString displayName(const QString& id) const;

Q_SIGNALS:
    void changed();
    void pickerChanged();

private:
    AppPreferences& m_preferences;
    std::shared_ptr<const InstalledAppsListing> m_listing;
    bool m_isOpen = false;
    QString m_query;
    QStringList m_selected;
};

} // namespace brenlux
