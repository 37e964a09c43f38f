#pragma once

#include "right_panel/RightPanelModel.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brenlux {

// What the right panel's QML reads of the model, as plain QML values, and the calls its rows,
// cards and geometry reports make. It follows the model's changed() and keeps nothing of its
// own. Rows are keyed by widget name ("aiUsage"); `rowWidgets` never changes, so the view makes
// one row per widget for its whole life and a live update only rebinds values.
class RightPanelViewData : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ modelObject WRITE setModelObject NOTIFY modelChanged)
    Q_PROPERTY(QStringList rowWidgets READ rowWidgets CONSTANT)
    Q_PROPERTY(bool hasSections READ hasSections NOTIFY changed)
    Q_PROPERTY(double panelHeight READ panelHeight NOTIFY changed)
    Q_PROPERTY(double stackHeight READ stackHeight NOTIFY changed)
    Q_PROPERTY(QVariantMap rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantMap dropMark READ dropMark NOTIFY dropMarkChanged)
    Q_PROPERTY(QVariantList rings READ rings NOTIFY ringsChanged)
    Q_PROPERTY(int ringCount READ ringCount NOTIFY ringsChanged)
    Q_PROPERTY(double ringSpacing READ ringSpacing NOTIFY changed)
    Q_PROPERTY(bool showsPercentage READ showsPercentage NOTIFY changed)
    Q_PROPERTY(double ringFill READ ringFill NOTIFY changed)
    Q_PROPERTY(QVariantMap heatmap READ heatmap NOTIFY heatmapChanged)
    Q_PROPERTY(QVariantMap dayHost READ dayHost NOTIFY dayHostChanged)
    Q_PROPERTY(QVariantMap calendar READ calendar NOTIFY calendarChanged)
    // Whether a click on the calendar widget opens the agenda, and whether it is open.
    Q_PROPERTY(bool calendarOpensOnClick READ calendarOpensOnClick NOTIFY changed)
    Q_PROPERTY(bool calendarScreenOpen READ calendarScreenOpen NOTIFY changed)
    Q_PROPERTY(QVariantMap music READ music NOTIFY musicChanged)
    Q_PROPERTY(QVariantMap setups READ setups NOTIFY setupsChanged)
    Q_PROPERTY(bool isCustomizing READ isCustomizing NOTIFY changed)
    Q_PROPERTY(bool canCustomize READ canCustomize NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)
    // The layout spring: whether changes animate now, its length and its curve.
    Q_PROPERTY(bool animates READ animates NOTIFY changed)
    Q_PROPERTY(int springDuration READ springDuration NOTIFY changed)
    Q_PROPERTY(QEasingCurve springEasing READ springEasing CONSTANT)
    // The animation of the last change: "none", "layoutSpring", "ringModeSpring", "ringFill", "easeOut".
    Q_PROPERTY(QString animationKind READ animationKind NOTIFY changed)
    Q_PROPERTY(int animationDuration READ animationDuration NOTIFY changed)

public:
    explicit RightPanelViewData(QObject* parent = nullptr);

    RightPanelModel* model() const { return m_model; }
    void setModel(RightPanelModel* model);
    QObject* modelObject() const { return m_model; }
    void setModelObject(QObject* model);

    static QStringList rowWidgets();
    bool hasSections() const;
    double panelHeight() const;
    double stackHeight() const;
    QVariantMap rows() const { return m_rows; }
    QVariantMap dropMark() const { return m_dropMark; }
    QVariantList rings() const { return m_rings; }
    int ringCount() const { return static_cast<int>(m_rings.size()); }
    double ringSpacing() const;
    bool showsPercentage() const;
    double ringFill() const;
    QVariantMap heatmap() const { return m_heatmap; }
    QVariantMap dayHost() const { return m_dayHost; }
    QVariantMap calendar() const { return m_calendar; }
    QVariantMap music() const { return m_music; }
    QVariantMap setups() const { return m_setups; }
    bool calendarOpensOnClick() const;
    bool calendarScreenOpen() const;
    bool isCustomizing() const;
    bool canCustomize() const;
    bool reduceMotion() const;
    bool animates() const;
    int springDuration() const;
    static QEasingCurve springEasing();
    QString animationKind() const;
    int animationDuration() const;

    // Footer and set-up cards.
    Q_INVOKABLE void toggleCustomizing();
    Q_INVOKABLE void endCustomizing();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openLibrary();
    Q_INVOKABLE void performSetup(const QString& widget);
    // Media card.
    Q_INVOKABLE void musicCommand(const QString& command);
    Q_INVOKABLE void musicSeek(double fraction);
    Q_INVOKABLE void musicOutput();
    Q_INVOKABLE void musicAllowControl();
    // Rings and the activity day.
    Q_INVOKABLE void ringHover(const QString& id, bool inside);
    Q_INVOKABLE void ringFocus(const QString& id, bool focused);
    Q_INVOKABLE void ringArc(const QString& id, double drawnEnd);
    Q_INVOKABLE void dayFocus(bool focused);
    Q_INVOKABLE void dayAction();
    Q_INVOKABLE bool stepDay(int days);
    // The pointer over the heatmap at a window point (or gone from it): picks the day under it and
    // tells whether it rests on the day's cell.
    Q_INVOKABLE void activityPointer(double x, double y, bool inside);
    // The calendar widget's host: its focus, and opening or closing the agenda.
    Q_INVOKABLE void calendarFocus(bool focused);
    Q_INVOKABLE void calendarAction();
    // The heatmap's cell width and each month's leading offset and width over a grid `width` wide.
    Q_INVOKABLE QVariantMap gridMetrics(double width) const;
    Q_INVOKABLE void moveSelected(const QString& widget, int offset);
    // Geometry in window coordinates (origin top left): the sections' viewport, the stack, the
    // ring row, each row's drawn top (every animation frame) and the heatmap's drawn inset.
    Q_INVOKABLE void reportViewport(const QRectF& frame);
    Q_INVOKABLE void reportContainer(const QRectF& frame);
    Q_INVOKABLE void reportUsageRow(const QRectF& frame);
    Q_INVOKABLE void reportPlacement(const QString& widget, double drawnTop);
    Q_INVOKABLE void reportGridInset(double inset);

signals:
    void modelChanged();
    // The plain values (heights, flags, the animation); each group below has its own signal, so
    // that a change of the track does not touch the rows, rings or heatmap.
    void changed();
    void rowsChanged();
    void dropMarkChanged();
    void ringsChanged();
    void heatmapChanged();
    void dayHostChanged();
    void calendarChanged();
    void musicChanged();
    void setupsChanged();

private:
    void refresh();
    void refreshDayHost();
    QVariantMap computeRows() const;
    QVariantMap computeDropMark() const;
    QVariantList computeRings() const;
    QVariantMap computeHeatmap() const;
    QVariantMap computeDayHost() const;
    QVariantMap computeCalendar() const;
    QVariantMap computeMusic() const;
    QVariantMap computeSetups() const;
    QVariantList scalars() const;

    std::optional<SettingsWidget> widgetNamed(const QString& name) const;
    // The model's sections, none as an empty list.
    const std::vector<RightPanelSection>& shownSections() const;
    const RightPanelSection* sectionOf(SettingsWidget widget, const std::vector<RightPanelSection>& sections) const;

    QPointer<RightPanelModel> m_model;
    QMetaObject::Connection m_connection;
    QVariantMap m_rows;
    QVariantMap m_dropMark;
    QVariantList m_rings;
    QVariantMap m_heatmap;
    QVariantMap m_dayHost;
    QVariantMap m_calendar;
    QVariantMap m_music;
    QVariantMap m_setups;
    QVariantList m_scalars;
};

} // namespace brenlux
